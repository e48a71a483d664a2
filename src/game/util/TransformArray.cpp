#include "game/util/TransformArray.h"

engine::Vector3 TransformArray::GetSegmentPoint(int index) const {
    const engine::Transform* node = transforms[static_cast<size_t>(index)].get();
    if (!node) return engine::Vector3::zero();  // a node destroyed since the line was built
    return worldCoord ? node->position() : node->localPosition();
}
