#pragma once
// A small main scene for the HUD tests: the save component (loading the given stored text), the
// application controller (no level loader: its first level load only logs), the UI root on an
// overlay canvas of 1080 x 1920 pixels, and the touch controller. Objects added between Begin()
// and End() are woken together, after the test has set their values, as a scene load does.
#include <string>

#include "common/TestEngine.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameC.h"
#include "game/app/InputController.h"
#include "game/app/MenuUI.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"

namespace hud_test {

class HudScene {
public:
    explicit HudScene(testing_support::TestEngine& t) : t_(t) {}

    void Begin(const std::string& record = "") {
        if (!record.empty()) engine::PlayerPrefs::SetString("Data", record);
        engine::Screen::SetResolution(1080, 1920);
        t_.engine().BeginBuild();
        save = t_.Create("SaveLoadSystem")->AddComponent<SaveLoadSystem>();
        canvasObject = t_.Create("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->uiScaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
        menu = canvasObject->AddComponent<MenuUI>();
        input = t_.Create("InputController")->AddComponent<InputController>();
        game = t_.Create("GameC")->AddComponent<GameC>();
    }
    void End() { t_.engine().EndBuild(); }

    // An interface object under the canvas (or under the parent).
    engine::GameObject* Ui(const std::string& name, engine::Transform* parent = nullptr, bool active = true) {
        engine::GameObject* go = t_.Create(name, parent ? parent : canvasObject->transform());
        go->AddComponent<engine::RectTransform>();
        go->SetActive(active);
        return go;
    }
    template <class T>
    T* Form(const std::string& name, bool active = true) {
        return Ui(name, nullptr, active)->AddComponent<T>();
    }
    engine::Text* Label(engine::Component* owner, const std::string& name = "Label") {
        return Ui(name, owner->transform())->AddComponent<engine::Text>();
    }
    GameData& Game() { return SLS::Data().Game; }

    SaveLoadSystem* save = nullptr;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    MenuUI* menu = nullptr;
    InputController* input = nullptr;
    GameC* game = nullptr;

private:
    testing_support::TestEngine& t_;
};

}  // namespace hud_test
