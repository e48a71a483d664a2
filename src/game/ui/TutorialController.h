#pragma once
// Shows the first tutorial hint when the first level after start-up begins, and records that the
// tutorial was passed when that level ends (won, lost or restarted), once per start-up. The list
// of passed tutorials in the saved record is appended to on every start-up without looking at
// what it already holds.
#include <vector>

#include "engine/core/Core.h"
#include "game/save/GameTypes.h"
#include "game/ui/TutorialItem.h"
#include "game/ui/UIForm.h"

namespace Kelvo::UI {

class TutorialController : public UIForm {
public:
    std::vector<engine::Ref<TutorialItem>> tutorialItems;
    int currentTutorialNumber = 0;

    void Start() override;
    void OnDestroy() override;

    void ShowTutorial(int levelNumber);
    void HideTutorial();
    void Pass(LevelResult result);

private:
    TutorialItem* Current() const;
    bool listeningStart = false;
    bool listeningEnd = false;
};

}  // namespace Kelvo::UI
