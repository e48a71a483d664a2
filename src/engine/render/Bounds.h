/*
 * Keeps a box as centre and half-size and works out its corners when asked. Growing and
 * transforming go through the corners and rebuild the box with MinMax.
 */
#pragma once
// A world- or mesh-space axis-aligned box given by its centre and half-size.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{};
    Vector3 extents{};
    Bounds() = default;
    // Takes the full size and halves it: a size of 4 around 0 reaches from -2 to 2.
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    static Bounds MinMax(Vector3 lo, Vector3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Points on the faces count as inside.
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // The box never shrinks, and a default box already holds the origin, so start from a first
    // real point instead.
    void Encapsulate(Vector3 p) {
        Vector3 lo = min(), hi = max();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        *this = MinMax(lo, hi);
    }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    // The axis-aligned box around this one after a transform (all eight corners).
    Bounds Transformed(const Matrix4x4& m) const {
        Vector3 lo = min(), hi = max();
        // Starts at the first transformed corner, so the origin is not drawn in.
        Bounds out(m.MultiplyPoint3x4(lo), Vector3::zero());
        // Each bit of i picks one axis: i = 5 gives hi.x, lo.y, hi.z.
        for (int i = 1; i < 8; ++i)
            out.Encapsulate(m.MultiplyPoint3x4({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
        return out;
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
