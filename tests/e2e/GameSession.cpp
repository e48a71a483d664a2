#include "e2e/GameSession.h"

#include "content/MainScene.h"
#include "engine/input/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebRequestSystem.h"
#include "engine/platform/WebTransfer.h"
#include "engine/ui/Text.h"
#include "game/app/GameC.h"
#include "game/app/MenuUI.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/ui/InformationMassage.h"
#include "game/world/GameScene.h"

namespace e2e {

GameSession::GameSession(const std::string& prefs, uint64_t seed, const std::function<void(engine::Engine&)>& prepare,
                         AutoPilot::Options options)
    : test_(seed), pilot_(seed, options), prefs_(prefs) {
    // Web requests (the ads facade's connectivity check) are answered in the frame after they are
    // sent, as a connection error: on the network their answer would come after some wall time,
    // and a test must not depend on how many frames fit in it.
    engine().systemCreated.Subscribe(this, [](engine::EngineSystem& s) {
        if (auto* web = dynamic_cast<engine::WebRequestSystem*>(&s)) web->offline = true;
    });
    engine().system<engine::Preferences>().Open(prefs);
    if (prepare) prepare(engine());
    MainScene::RegisterAll();
    engine().LoadSceneAsync(MainScene::kName, engine::LoadSceneMode::Single);
}

GameSession::~GameSession() { engine::Application::Quit(); }

GameData& GameSession::Game() { return SLS::Data().Game; }

GameScene* GameSession::Scene() {
    GameC* app = GameC::Instance();
    return app ? app->GameScene.get() : nullptr;
}

Player* GameSession::PlayerController() {
    GameScene* s = Scene();
    return s ? s->Player.get() : nullptr;
}

void GameSession::Watch() {
    if (MenuUI* menu = MenuUI::Instance(); menu && menu->InformationMassage) {
        InformationMassage* line = menu->InformationMassage.get();
        const bool shown = line->gameObject()->activeInHierarchy() && line->text;
        const std::string text = shown ? line->text->text : std::string();
        if (shown && text != lastMassage_) massages_.push_back(text);
        lastMassage_ = text;
    }
    if (SaveLoadSystem* save = SaveLoadSystem::Instance(); save && save->HasData()) {
        const int step = Game().TutorialStep.Value();
        if (steps_.empty() || steps_.back() != step) steps_.push_back(step);
    }
}

bool GameSession::PlayUntil(const std::function<bool()>& done, double seconds) {
    const double until = engine().time() + seconds;
    // A run that only sits paused (an advertisement that never closes) still ends.
    const double realUntil = engine().unscaledTime() + seconds * 4.0 + 120.0;
    while (engine().time() < until && engine().unscaledTime() < realUntil) {
        pilot_.Drive();
        Frame();
        if (done()) return true;
    }
    return false;
}

void GameSession::Idle(double seconds) {
    // Hands off the controls: the stick at rest, no finger on the screen.
    pilot_.Release();
    const int frames = static_cast<int>(seconds / testing_support::TestEngine::kFrame + 0.5);
    for (int i = 0; i < frames; ++i) Frame();
}

void GameSession::Frame() {
    if (auto* web = engine().findSystem<engine::WebRequestSystem>())
        web->DeliverWaiting(true, 0, "offline: the request was not sent");
    test_.Frame();
    Watch();
}

void GameSession::SettleSaves() {
    const double window = SaveLoadSystem::Instance() ? SaveLoadSystem::Instance()->saveDelay : 1.0;
    Idle(window + 0.1);
}

bool GameSession::Seen(const std::string& massage) const {
    for (const auto& m : massages_)
        if (m == massage) return true;
    return false;
}

engine::GameObject* GameSession::Named(const std::string& name) {
    for (const auto& scene : engine().scenes())
        for (const auto& obj : scene->objects())
            if (obj->name == name) return obj.get();
    return nullptr;
}

}  // namespace e2e
