#pragma once
// Internal to the physics module: a yes-or-no overlap test of two placed collider shapes (box,
// sphere, capsule), for the trigger tests, which need no contact points. Each pair follows the
// geometry the physics library's own narrow phase gives those shapes, so the answers agree with a
// contact test that counts a point at distance <= 0 as inside:
//   sphere-sphere: the centres at most the sum of the radii apart;
//   sphere-box, capsule-box: the sphere's centre or the capsule's segment within radius plus the
//     box's margin of the box shrunk by its margin (a box with corners rounded by the margin);
//   sphere-capsule, capsule-capsule: the centre or the segments within the sum of the radii;
//   box-box: the boxes shrunk by their margins, within the sum of the margins: the full boxes
//     apart on a separating axis are apart, the shrunk boxes sharing a point are inside, and the
//     thin band between (edges and corners, where the margins round the boxes) is left to the
//     library's own test (Unsure).
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class ShapeOverlap {
public:
    // Whether both shapes are of the kinds tested here (a compound is not: test its children).
    static bool Supported(const btCollisionShape& s);
    enum class Result { Outside, Inside, Unsure };
    // Whether the two shapes, placed in the world, share a point. Both must be Supported.
    static Result Test(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb);
};

}  // namespace engine::detail
