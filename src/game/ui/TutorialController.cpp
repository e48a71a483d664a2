/*
 * Ties the tutorial to the level events. Start subscribes to level start and level end and hides
 * the items; each handler drops its own subscription when it first runs, so it acts once. The two
 * listening flags record which subscriptions are still held, and OnDestroy releases just those.
 * Without a game instance at Start, neither event is listened to.
 */
#include "game/ui/TutorialController.h"

#include "game/app/GameC.h"
#include "game/save/SLS.h"
#include "game/util/Extensions.h"

namespace Kelvo::UI {

void TutorialController::Start() {
    if (GameC* game = GameC::Instance()) {
        game->OnLevelStart.Subscribe(this, &TutorialController::ShowTutorial);
        game->OnLevelEnd.Subscribe(this, &TutorialController::Pass);
        listeningStart = listeningEnd = true;
    }
    for (auto& item : tutorialItems) Extensions::SetInactive(item.get());
}

void TutorialController::OnDestroy() {
    GameC* game = GameC::Instance();
    if (!game) return;
    if (listeningStart) game->OnLevelStart.Unsubscribe(this, &TutorialController::ShowTutorial);
    if (listeningEnd) game->OnLevelEnd.Unsubscribe(this, &TutorialController::Pass);
}

// Gives null for a number outside the list as well as for an empty entry, so callers need a single
// check.
TutorialItem* TutorialController::Current() const {
    if (currentTutorialNumber < 0 || currentTutorialNumber >= static_cast<int>(tutorialItems.size())) return nullptr;
    return tutorialItems[static_cast<size_t>(currentTutorialNumber)].get();
}

void TutorialController::ShowTutorial(int /*levelNumber*/) {
    if (GameC* game = GameC::Instance(); game && listeningStart)
        game->OnLevelStart.Unsubscribe(this, &TutorialController::ShowTutorial);
    // Cleared even when the game is gone, so OnDestroy will not try to drop this subscription
    // again.
    listeningStart = false;
    TutorialItem* first = tutorialItems.empty() ? nullptr : tutorialItems.front().get();
    if (!first) {
        engine::Log::Error("TutorialController - no tutorial item to show");
        return;
    }
    first->Play();
}

void TutorialController::HideTutorial() {
    if (TutorialItem* item = Current()) item->Hide();
}

void TutorialController::Pass(LevelResult /*result*/) {
    if (GameC* game = GameC::Instance(); game && listeningEnd)
        game->OnLevelEnd.Unsubscribe(this, &TutorialController::Pass);
    listeningEnd = false;
    // The number is appended before the save so that the written record includes it.
    SLS::Data().TutorialData.Passed.Value().push_back(currentTutorialNumber);
    SLS::Save();
}

}  // namespace Kelvo::UI
