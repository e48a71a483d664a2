#pragma once
// A bench helper: fires the "Play" trigger of an animator, to try an animation in a scene.
#include "engine/anim/Animator.h"
#include "engine/core/Core.h"

class AnimationTester_Animator : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    void Awake() override { Init(); }
    // Takes the object's own animator when none is set.
    void Init();
    void Play();
};
