#pragma once
// What a door's or a machine's opening animation does to the world: while the animator's integer
// parameter holds the open value the barrier's collider and its visual are off, otherwise on.
// The game only drives the parameter; this stand-in moves the leaf in the only way a headless
// level can, by taking it out of the way.
#include <string>

#include "engine/core/Core.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

class AnimatedBarrier : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    std::string parameter = "state";
    int openValue = 1;
    // The leaf: its collider blocks the way, its object shows it.
    engine::Ref<engine::Collider> barrier;
    engine::Ref<engine::GameObject> visual;

    void LateUpdate() override;
    bool IsOpen() const;
};
