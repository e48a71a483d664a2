#pragma once
// Small helpers the game calls on engine objects.
#include <cstring>
#include <type_traits>

#include "engine/core/Core.h"

class Extensions {
public:
    // Equal to the bit (a zero of the other sign counts as different): what a write of `b` over
    // `a` would leave unchanged, for plain values such as vectors and rotations.
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        static_assert(std::is_trivially_copyable_v<T>);
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    // Deactivates the component's scene object.
    static void SetInactive(engine::Component* component);
    static engine::Color WithAlpha(engine::Color color, float alpha);
    // Places the transform at a world position and rotation, as SetPosition and SetRotation do,
    // leaving untouched what already holds that value to the bit (for a transform with no
    // parent, whose world values are its own): an unchanged placement then costs its children
    // no new world placement.
    static void Place(engine::Transform* t, engine::Vector3 position, engine::Quaternion rotation);
};
