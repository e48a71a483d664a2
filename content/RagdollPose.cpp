#include "content/RagdollPose.h"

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
        t->SetLocalRotation(poses_[i].rotation);
    }
}
