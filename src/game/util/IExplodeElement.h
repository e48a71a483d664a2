/*
 * Lets explosion code push an object through one call without knowing its concrete type.
 */
#pragma once
// Something an explosion can throw.
#include "engine/core/Math.h"

class IExplodeElement {
public:
    virtual ~IExplodeElement() = default;
    virtual void Explode(float explosionForce, engine::Vector3 explosionPosition, float explosionRadius,
                         float upwardsModifier) = 0;
};
