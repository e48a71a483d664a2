#include "engine/physics/detail/ShapeOverlap.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// A segment (a point when both ends meet) swept by a radius: spheres and capsules.
struct Swept {
    btVector3 a, b;
    btScalar radius;
};

Swept SweptOf(const btCollisionShape& s, const btTransform& t) {
    if (s.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const auto& sphere = static_cast<const btSphereShape&>(s);
        return {t.getOrigin(), t.getOrigin(), sphere.getRadius()};
    }
    const auto& cap = static_cast<const btCapsuleShape&>(s);
    const int axis = cap.getUpAxis();
    const btVector3 half = t.getBasis().getColumn(axis) * cap.getHalfHeight();
    return {t.getOrigin() - half, t.getOrigin() + half, cap.getRadius()};
}

btScalar Clamp01(btScalar x) { return std::clamp(x, btScalar(0), btScalar(1)); }

// Squared distance between the closest points of two segments.
btScalar SegmentSegment2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    constexpr btScalar kTiny = btScalar(1e-12);
    btScalar s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) return r.length2();
    if (a <= kTiny) {
        t = Clamp01(f / e);
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kTiny) {
            s = Clamp01(-c / a);
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denom = a * e - b * b;
            s = denom > 0 ? Clamp01((b * f - c * e) / denom) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

// Squared distance from a point in a box's frame to the box of half extents h.
btScalar PointBox2(const btVector3& p, const btVector3& h) {
    btScalar d2 = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar x = p[i];
        const btScalar out = x > h[i] ? x - h[i] : x < -h[i] ? x + h[i] : btScalar(0);
        d2 += out * out;
    }
    return d2;
}

// Squared distance from a segment (p0 + t d, t in 0..1, in the box's frame) to the box of half
// extents h. The squared distance is convex in t and quadratic between the values of t where the
// segment crosses a face plane, so the least of each piece's minimum is the exact answer.
btScalar SegmentBox2(const btVector3& p0, const btVector3& d, const btVector3& h) {
    btScalar cuts[8];
    int n = 0;
    cuts[n++] = 0;
    cuts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (btScalar side : {h[i], -h[i]}) {
            const btScalar t = (side - p0[i]) / d[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight values: insertion sort
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    btScalar best = PointBox2(p0, h);
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar lo = cuts[k], hi = cuts[k + 1];
        if (!(hi > lo)) continue;
        const btVector3 mid = p0 + d * ((lo + hi) * btScalar(0.5));
        btScalar num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            if (mid[i] > h[i]) {
                num += d[i] * (h[i] - p0[i]);
                den += d[i] * d[i];
            } else if (mid[i] < -h[i]) {
                num += d[i] * (-h[i] - p0[i]);
                den += d[i] * d[i];
            }
        }
        const btScalar t = den > 0 ? std::clamp(num / den, lo, hi) : lo;
        best = std::min(best, PointBox2(p0 + d * t, h));
    }
    return std::min(best, PointBox2(p0 + d, h));
}

// Within reach: a distance (from its square) at most `reach`, decided as distance - reach <= 0.
bool Within(btScalar dist2, btScalar reach) { return std::sqrt(dist2) - reach <= 0; }

bool SweptSwept(const Swept& x, const Swept& y) {
    return Within(SegmentSegment2(x.a, x.b, y.a, y.b), x.radius + y.radius);
}

// A sphere against a box, as the narrow phase does it: the centre's distance to the box shrunk by
// its margin, against the radius plus the margin; a centre inside the shrunk box is inside.
bool SphereBox(const btTransform& ts, btScalar radius, const btBoxShape& box, const btTransform& tb) {
    const btVector3& h = box.getHalfExtentsWithoutMargin();
    const btVector3 rel = tb.invXform(ts.getOrigin());
    btVector3 closest = rel;
    for (int i = 0; i < 3; ++i) closest[i] = std::max(-h[i], std::min(h[i], closest[i]));
    const btScalar dist2 = (rel - closest).length2();
    if (dist2 <= SIMD_EPSILON) return true;
    return std::sqrt(dist2) - (radius + box.getMargin()) <= 0;
}

bool CapsuleBox(const btCollisionShape& cap, const btTransform& tc, const btBoxShape& box, const btTransform& tb) {
    const Swept s = SweptOf(cap, tc);
    const btVector3 a = tb.invXform(s.a), b = tb.invXform(s.b);
    return Within(SegmentBox2(a, b - a, box.getHalfExtentsWithoutMargin()), s.radius + box.getMargin());
}

// Separating axes of two boxes of half extents ea and eb: the three face normals of each, then
// the nine edge crossings, whose projections get a little slack so nearly parallel edges never
// separate by rounding. True when no axis separates them.
bool BoxesMeet(const btVector3& ea, const btTransform& ta, const btVector3& eb, const btTransform& tb) {
    const btMatrix3x3& A = ta.getBasis();
    const btMatrix3x3& B = tb.getBasis();
    btScalar R[3][3], Q[3][3];
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    btScalar T[3];
    for (int i = 0; i < 3; ++i) {
        const btVector3 ai = A.getColumn(i);
        T[i] = d.dot(ai);
        for (int j = 0; j < 3; ++j) {
            R[i][j] = ai.dot(B.getColumn(j));
            Q[i][j] = std::fabs(R[i][j]);
        }
    }
    for (int i = 0; i < 3; ++i)
        if (std::fabs(T[i]) > ea[i] + eb[0] * Q[i][0] + eb[1] * Q[i][1] + eb[2] * Q[i][2]) return false;
    for (int j = 0; j < 3; ++j)
        if (std::fabs(T[0] * R[0][j] + T[1] * R[1][j] + T[2] * R[2][j]) > ea[0] * Q[0][j] + ea[1] * Q[1][j] + ea[2] * Q[2][j] + eb[j])
            return false;
    constexpr btScalar kSlack = btScalar(1e-5);
    for (auto& row : Q)
        for (btScalar& q : row) q += kSlack;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar proj = std::fabs(T[i2] * R[i1][j] - T[i1] * R[i2][j]);
            const btScalar ra = ea[i1] * Q[i2][j] + ea[i2] * Q[i1][j];
            const btScalar rb = eb[j1] * Q[i][j2] + eb[j2] * Q[i][j1];
            if (proj > ra + rb) return false;
        }
    }
    return true;
}

using Result = ShapeOverlap::Result;

Result Of(bool inside) { return inside ? Result::Inside : Result::Outside; }

Result BoxBox(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
    if (!BoxesMeet(a.getHalfExtentsWithMargin(), ta, b.getHalfExtentsWithMargin(), tb)) return Result::Outside;
    // The shrunk boxes meeting are inside whatever the margins; between the two, only the
    // rounded edges and corners decide.
    if (BoxesMeet(a.getHalfExtentsWithoutMargin(), ta, b.getHalfExtentsWithoutMargin(), tb)) return Result::Inside;
    return Result::Unsure;
}

bool IsBox(const btCollisionShape& s) { return s.getShapeType() == BOX_SHAPE_PROXYTYPE; }
bool IsSphere(const btCollisionShape& s) { return s.getShapeType() == SPHERE_SHAPE_PROXYTYPE; }

}  // namespace

bool ShapeOverlap::Supported(const btCollisionShape& s) {
    const int type = s.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

ShapeOverlap::Result ShapeOverlap::Test(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                                        const btTransform& tb) {
    if (IsBox(a) && IsBox(b))
        return BoxBox(static_cast<const btBoxShape&>(a), ta, static_cast<const btBoxShape&>(b), tb);
    if (IsBox(a) || IsBox(b)) {
        const bool boxFirst = IsBox(a);
        const btCollisionShape& other = boxFirst ? b : a;
        const btTransform& to = boxFirst ? tb : ta;
        const auto& box = static_cast<const btBoxShape&>(boxFirst ? a : b);
        const btTransform& tbox = boxFirst ? ta : tb;
        if (IsSphere(other)) return Of(SphereBox(to, static_cast<const btSphereShape&>(other).getRadius(), box, tbox));
        return Of(CapsuleBox(other, to, box, tbox));
    }
    if (IsSphere(a) && IsSphere(b))
        return Of((ta.getOrigin() - tb.getOrigin()).length() -
                      (static_cast<const btSphereShape&>(a).getRadius() + static_cast<const btSphereShape&>(b).getRadius()) <=
                  0);
    return Of(SweptSwept(SweptOf(a, ta), SweptOf(b, tb)));
}

}  // namespace engine::detail
