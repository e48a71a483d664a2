#pragma once
// A destructible prop in the arena: the monster body's attack breaks it once, its pieces fly, it is
// removed 3 s later, and it may release the heart hidden inside it.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Rigidbody;
}  // namespace engine

class Heart;

class DestroyObject : public engine::Component {
public:
    // The prop's pieces.
    std::vector<engine::Ref<engine::Rigidbody>> parts;
    // A heart hidden inside the prop.
    engine::Ref<Heart> heart;
    // Chance in percent that the heart is released.
    int spawnPercent = 0;
    // The prop has been broken.
    bool isDestroy = false;

    // Breaks the prop; p is the attacker's transform.
    void Destroy(engine::Transform* p);

private:
    void Throw(engine::Rigidbody* rb, engine::Vector3 from);
};
