#pragma once
// The stage-progress strip of the stage demo state: one picture per stage, inactive, in progress
// or done.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/ui/UIForm.h"

namespace engine {
class Image;
}  // namespace engine

class StageProgress : public Kelvo::UI::UIForm {
public:
    struct Stage {
        engine::Ref<engine::Image> image;
        std::string inactiveSprite;
        std::string inProgressSprite;
        std::string doneSprite;
    };

    std::vector<Stage> stages;

    void InitInternal() override;
    // Every stage inactive, the first in progress.
    void Reset();
    // Stage `stage` (from 1) is done and the one after it in progress.
    void EndStage(int stage);

private:
    void SetSprite(int index, std::string Stage::*sprite);
};
