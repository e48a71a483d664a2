#include "content/RagdollPose.h"

#include "engine/physics/Rigidbody.h"
#include "game/util/Extensions.h"

using namespace engine;

void RagdollPose::Awake() {
    poses_.clear();
    for (auto& rb : bodies)
        poses_.push_back(rb ? Pose{rb->transform()->localPosition(), rb->transform()->localRotation()} : Pose{});
}

void RagdollPose::LateUpdate() {
    for (size_t i = 0; i < bodies.size() && i < poses_.size(); ++i) {
        Rigidbody* rb = bodies[i].get();
        if (!rb || !rb->isKinematic) continue;
        Transform* t = rb->transform();
        if (t->localPosition() != poses_[i].position) t->SetLocalPosition(poses_[i].position);
        // A body already in pose keeps it untouched: writing the same rotation would only make
        // its placement be worked out again.
        if (!Extensions::SameBits(t->localRotation(), poses_[i].rotation)) t->SetLocalRotation(poses_[i].rotation);
    }
}
