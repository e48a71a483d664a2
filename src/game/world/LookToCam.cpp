#include "game/world/LookToCam.h"

#include "game/util/Extensions.h"
#include "game/world/CameraMover.h"
#include "game/world/GameScene.h"
#include "game/world/WorldLinks.h"

void LookToCam::Start() {
    GameScene* scene = WorldLinks::Scene();
    if (scene && scene->Camera) cam = scene->Camera->transform();
}

void LookToCam::LateUpdate() {
    engine::Transform* c = cam.get();
    if (!c) return;
    engine::Transform* t = transform();
    // Reading the label's position brings its parent's placement up to date, so the parent's
    // rotation below is a plain read.
    const engine::Vector3 from = t->position(), to = c->position();
    const engine::Vector3 dir = to - from;
    const engine::Transform* parent = t->parent();
    const engine::Quaternion parentRotation = parent ? parent->rotation() : engine::Quaternion::identity();
    // A turn is the look rotation of `dir` taken into the parent's frame: with the same direction,
    // the same parent rotation and the label's own rotation as the last turn left it, turning
    // again would write the very value it holds.
    const bool same = Extensions::SameBits(dir, lastDir_) &&
                      Extensions::SameBits(parentRotation, lastParentRotation_) &&
                      Extensions::SameBits(t->localRotation(), lastLocal_);
    if (turned_ && same) return;
    t->LookAt(to);
    turned_ = true;
    lastDir_ = dir;
    lastParentRotation_ = parentRotation;
    lastLocal_ = t->localRotation();
}
