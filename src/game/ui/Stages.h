#pragma once
// The stage track (MenuUI::Stages): one icon per wave of the current stage, the stage number, the
// next stage's number and the boss picture. A stage is a run of consecutive waves; the saved
// WaveCounts gives the length of each and the saved CurentWave counts waves over all stages.
// NewStage is set when the current saved wave is the last of its stage; the level scene reads and
// clears it after each wave countdown.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/ui/StageIcon.h"
#include "game/ui/UIForm.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class Stages : public Kelvo::UI::UIForm {
public:
    // Where the current wave stands: the stage index, the waves in it, and the current wave's
    // slot in it (0-based).
    struct Position {
        int stage = 0;
        int waves = 0;
        int slot = 0;
    };

    std::vector<engine::Ref<StageIcon>> icons;
    // Boss pictures (sprite names) and the images that show the current one.
    std::vector<std::string> bosss;
    std::vector<engine::Ref<engine::Image>> boss;
    engine::Ref<engine::Text> curStage;
    std::vector<engine::Ref<engine::Text>> nextLevel;
    std::vector<engine::Ref<engine::GameObject>> iconsEmpty;
    // The current wave is the last of its stage.
    bool NewStage = false;

    void InitInternal() override;
    // Rebuilds the track from the saved CurentWave, WaveCounts and Boss.
    void UpduteStages();

    static Position Locate(const std::vector<int>& waveCounts, int curentWave);

private:
    void ResetIcons();
    void ShowSlot(int j, const Position& at);
    void ShowBoss(int waves, int bossCount);
};
