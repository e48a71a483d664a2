#pragma once
// The resource box's offer (MenuUI::ResouresChestPanel): the picture of the kind and "+<count>",
// opened for an "OpenGate" advertisement. The form stays up until the box opens or the player
// leaves.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/save/GameTypes.h"
#include "game/ui/RewardedPanel.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class ResouresChestPanel : public RewardedPanel {
public:
    engine::Ref<engine::Image> image;
    // Sprite names indexed by ResType value.
    std::vector<std::string> sprites;
    engine::Ref<engine::Text> text;

    void ShowRes(ResType r, int count);
    // The panel's button.
    void StartAds();
};
