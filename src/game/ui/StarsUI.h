#pragma once
// A row of star pictures: the first `count` show the filled star, the rest the empty one.
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "game/ui/UIForm.h"

namespace Kelvo::UI {

class StarsUI : public UIForm {
public:
    std::vector<engine::Ref<engine::Image>> stars;
    std::string starIcon;            // filled star sprite
    std::string starBackgroundIcon;  // empty star sprite

    void SetCount(int count);
    // 3 stars above 90 % of max, 2 above 60 %, else 1.
    void SetCountExt(int value, int max);
};

}  // namespace Kelvo::UI
