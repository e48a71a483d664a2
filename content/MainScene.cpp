/*
 * Assembles the scene that holds the application's long-lived objects and registers the scene
 * builders by name. Build creates the save component, then a canvas whose MenuUI is passed through
 * BuildForms, MainSceneHud and MenuPanels, each working on the same menu. The level loader and
 * joystick follow, and GameC comes last because it is given pointers to both. RegisterAll has to
 * run before a scene can be loaded by its name.
 */
#include "content/MainScene.h"

#include "content/DesignValues.h"
#include "content/MainSceneHud.h"
#include "content/Level1.h"
#include "content/MenuPanels.h"
#include "content/UiKit.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameC.h"
#include "game/app/LevelManager.h"
#include "game/app/MenuUI.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AdsHelper.h"
#include "game/ui/ActiveSplashUI.h"
#include "game/ui/LevelUI.h"
#include "game/ui/Resurses.h"
#include "game/ui/SlowMotionUI.h"
#include "game/ui/SplashUI.h"

#if __has_include("game/app/InputController.h")
#include "game/app/InputController.h"
#endif

using engine::GameObject;
using engine::Scene;

namespace {
// Sets the active state before adding the component, so a form that should start hidden is not
// attached to an active object first.
template <class T>
T* Form(Scene& s, engine::Transform* parent, const char* name, bool active = true) {
    GameObject* go = s.CreateGameObject(name, parent);
    go->SetActive(active);
    return go->AddComponent<T>();
}

// The wave header under the wave panel: "波次 <n>" on its left, the restart button on its right.
void BuildHeader(Scene& s, MenuUI& menu, engine::Transform* canvas) {
    engine::RectTransform* rt =
        UiKit::Place(s, canvas, "LevelUI", {0.5f, 1.f}, {0.5f, 1.f}, MainScene::kHeaderAt, MainScene::kHeaderSize);
    UiKit::Picture(rt->gameObject(), "panel");
    auto* level = rt->gameObject()->AddComponent<Kelvo::UI::LevelUI>();
    level->AutoHideOnInit = true;
    level->levelText = UiKit::Label(s, rt->transform(), "LevelText", "", 44);
    // Pulling the right anchor back to the middle keeps the wave text in the left half, clear of
    // the restart button.
    level->levelText->rectTransform()->SetAnchorMax({0.5f, 1.f});
    // The button's callback holds a Ref instead of the raw pointer and checks it on each press, so
    // a press after the header is gone does nothing.
    engine::Ref<Kelvo::UI::LevelUI> header(level);
    // 540 * 0.25 = 135 is the middle of the right half. A button 250 wide then spans 10 to 260
    // from the centre, inside the panel's edge at 270.
    engine::Button* restart = UiKit::ButtonAt(s, rt->transform(), "Restart", "重来 / Restart", {MainScene::kHeaderSize.x * 0.25f, 0},
                                              [header] {
                                                  if (Kelvo::UI::LevelUI* l = header.get()) l->Restart();
                                              });
    restart->GetComponent<engine::RectTransform>()->SetSizeDelta(MainScene::kHeaderButton);
    restart->GetComponentInChildren<engine::Text>(true)->fontSize = MainScene::kHeaderButtonFont;
    menu.levelUI = level;
}

void BuildForms(Scene& s, MenuUI& menu, engine::Transform* canvas) {
    BuildHeader(s, menu, canvas);

    menu.splashUI = Form<Kelvo::UI::SplashUI>(s, canvas, "SplashUI", false);

    // Unlike the splash and slow motion forms this one starts active, so it can cover the screen
    // from the beginning.
    auto* splash = Form<Kelvo::UI::ActiveSplashUI>(s, canvas, "ActiveSplashUI");
    splash->Image = splash->gameObject()->AddComponent<engine::Image>();
    menu.activeSlashUI = splash;

    auto* slow = Form<Kelvo::UI::SlowMotionUI>(s, canvas, "SlowMotionUI", false);
    slow->Frame = slow->gameObject()->AddComponent<engine::Image>();
    menu.slowUI = slow;

    menu.Resurses = s.CreateGameObject("Resurses", canvas)->AddComponent<Resurses>();
    GameObject* mask = s.CreateGameObject("iPhoneMask", canvas);
    menu.iPhoneMask = mask;
}
}  // namespace

void MainScene::Build(Scene& s) {
    const DesignValues& v = DesignValues::Current();
    s.CreateGameObject("SaveLoadSystem")->AddComponent<SaveLoadSystem>()->saveDelay = v.saveDelay;

    GameObject* canvasObject = s.CreateGameObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    auto* menu = canvasObject->AddComponent<MenuUI>();
    // Must run before MainSceneHud::Build, which attaches the loading label to menu.activeSlashUI
    // and leaves the label out when that is null.
    BuildForms(s, *menu, canvasObject->transform());
    MainSceneHud::Build(s, *menu, canvasObject->transform());
    MenuPanels::Build(s, *menu, canvasObject->transform());

    GameObject* loader = s.CreateGameObject("LevelManager");
    auto* levels = loader->AddComponent<LevelManager>();
    // The same constant bounds the registration loop in RegisterAll, so the loader's limit and the
    // registered level names stay in step.
    levels->MaxLevels = kMaxLevels;
    levels->LevelsRotationMode = LevelsRotationMode::Ring;
    levels->ExludeRepeatLevels = kExcludeRepeatLevels;

    auto* joystick = s.CreateGameObject("Joystick", canvasObject->transform())->AddComponent<engine::Joystick>();

#if __has_include("game/app/InputController.h")
    // Guarded by the same test as the include above, so the scene still builds when that header is
    // absent. Keep both conditions identical.
    s.CreateGameObject("InputController")->AddComponent<InputController>();
#endif
    auto* ads = s.CreateGameObject("AdsHelper")->AddComponent<AdsHelper>();
    ads->interstitialInterval = v.interstitialInterval;
    ads->rewardedInterval = v.rewardedInterval;

    auto* game = s.CreateGameObject("GameC")->AddComponent<GameC>();
    game->Wave = v.startWave;
    game->LevelCount = kLevelCount;
    game->LevelManager = levels;
    game->Joystick = joystick;
}

void MainScene::RegisterAll() {
    engine::SceneManager::Register(kName, &MainScene::Build);
    // Numbering starts at 1, and each name gets the same builder, so raising kMaxLevels adds more
    // names for one layout until other builders are registered here.
    for (int n = 1; n <= kMaxLevels; ++n)
        engine::SceneManager::Register(LevelManager::kLevelPrefix + std::to_string(n), &Level1::Build);
}
