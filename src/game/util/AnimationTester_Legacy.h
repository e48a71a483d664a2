#pragma once
// A bench helper: plays the default clip of a legacy animation component, to try it in a scene.
#include "engine/anim/Animation.h"
#include "engine/core/Core.h"

class AnimationTester_Legacy : public engine::Component {
public:
    engine::Ref<engine::Animation> animation;

    void Awake() override { Init(); }
    // Takes the object's own animation component when none is set.
    void Init();
    void Play();
};
