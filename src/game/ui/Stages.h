#pragma once
// Declared for its callers; behaviour lands with its own module work.
// The stage track: one icon per wave of the current stage. NewStage is set when the current saved
// wave is the last of its stage; the level scene reads and clears it after each wave countdown.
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
    std::vector<engine::Ref<StageIcon>> icons;
    // Boss pictures (sprite names) and the images that show the current one.
    std::vector<std::string> bosss;
    std::vector<engine::Ref<engine::Image>> boss;
    engine::Ref<engine::Text> curStage;
    std::vector<engine::Ref<engine::Text>> nextLevel;
    std::vector<engine::Ref<engine::GameObject>> iconsEmpty;
    // The current wave is the last of its stage.
    bool NewStage = false;

    // Rebuilds the track from the saved CurentWave and WaveCounts.
    void UpduteStages() {}
};
