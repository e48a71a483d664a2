#include "content/RagdollPose.h"

#include <cstring>

#include "engine/physics/Rigidbody.h"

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
        const Quaternion now = t->localRotation();
        if (std::memcmp(&now, &poses_[i].rotation, sizeof now) != 0) t->SetLocalRotation(poses_[i].rotation);
    }
}
