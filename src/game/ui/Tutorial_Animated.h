#pragma once
// A hint animated by its animator: the bool parameter "Play" is on while the hint is shown.
#include "engine/anim/Animator.h"
#include "game/ui/TutorialItem.h"

namespace Kelvo::UI {

class Tutorial_Animated : public TutorialItem {
public:
    static constexpr const char* kPlayParameter = "Play";

    engine::Ref<engine::Animator> animator;

    void Play() override;
    void HideInternal() override;
};

}  // namespace Kelvo::UI
