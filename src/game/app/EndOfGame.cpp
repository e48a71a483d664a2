/*
 * Ends a level as a chain of callbacks. OnStart reports the result to GameC and shows the splash,
 * the splash's onFadeFinish calls OnSplashOpaque, and that unloads the level and schedules
 * StartNewGame.
 */
#include "game/app/EndOfGame.h"

#include <any>

#include "game/app/GameC.h"
#include "game/app/LevelManager.h"
#include "game/app/MenuUI.h"
#include "game/app/StartNewGame.h"
#include "game/ui/ActiveSplashUI.h"
#include "game/util/CoroutineTemplate.h"

namespace {
constexpr float kNextLevelDelay = 0.1f;
Kelvo::UI::ActiveSplashUI* Splash() {
    MenuUI* m = MenuUI::Instance();
    return m ? m->activeSlashUI.get() : nullptr;
}
}  // namespace

void EndOfGame::SetParametrs(const Params& stateParams) {
    auto it = stateParams.find("LevelResult");
    if (it == stateParams.end()) {
        win = LevelResult::Lose;
        return;
    }
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a wrong
    // entry ends as a loss.
    if (const auto* r = std::any_cast<LevelResult>(&it->second)) {
        win = *r;
    } else {
        engine::Log::Error("EndOfGame - \"LevelResult\" does not hold a LevelResult; the level counts as lost");
        win = LevelResult::Lose;
    }
}

void EndOfGame::OnStart() {
    if (GameC* c = GameC::Instance()) c->LevelEnd(win);
    if (Kelvo::UI::ActiveSplashUI* splash = Splash()) {
        // Subscribed before Show, so the end of the fade cannot be missed.
        splash->onFadeFinish.Subscribe(this, &EndOfGame::OnSplashOpaque);
        splash->Show();
    }
}

void EndOfGame::OnSplashOpaque() {
    // The handler serves one fade only; left subscribed, a later fade would unload a level again.
    if (Kelvo::UI::ActiveSplashUI* splash = Splash()) splash->onFadeFinish.Unsubscribe(this, &EndOfGame::OnSplashOpaque);
    GameC* c = GameC::Instance();
    if (c && c->LevelManager) c->LevelManager->UnloadLevel();
    MenuUI* m = MenuUI::Instance();
    if (!m) return;
    if (Kelvo::UI::UIForm* winForm = m->WinForm()) winForm->Hide();
    // The wait runs on the menu because the level scene has just been unloaded.
    CoroutineTemplate::WaitAndDoCoroutine(m, kNextLevelDelay, [] { State::Start<StartNewGame>(); });
}

void EndOfGame::OnEnd() {
    if (Kelvo::UI::ActiveSplashUI* splash = Splash()) splash->onFadeFinish.Unsubscribe(this, &EndOfGame::OnSplashOpaque);
}
