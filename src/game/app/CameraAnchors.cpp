/*
 * Brings the main camera onto an anchor by making it the anchor's child and taking its local
 * placement to zero position and identity rotation. SetCamera checks its input and re-parents,
 * then snaps the camera or leaves the rest to SetCameraCor, a routine run by the owner.
 */
#include "game/app/CameraAnchors.h"

#include <cassert>

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

Transform* CameraAnchors::MainCamera() {
    engine::GameObject* go = engine::GameObject::FindWithTag(kMainCameraTag);
    return go ? go->transform() : nullptr;
}

void CameraAnchors::SetCamera(engine::Component& owner, const std::vector<engine::Ref<Transform>>& positions,
                              int position, float time, Callback callback) {
    assert(position >= 0 && position < static_cast<int>(positions.size()) && "camera position out of range");
    Transform* camera = MainCamera();
    Transform* anchor = positions[static_cast<size_t>(position)].get();
    if (!camera || !anchor) {
        engine::Log::Error("SetCamera - no main camera or no anchor " + std::to_string(position));
        return;
    }
    // Keeping the world placement avoids a visible jump; the offset left in local space is where
    // the glide starts.
    camera->SetParent(anchor, true);
    if (time > 0.f) {
        owner.StartRoutine(SetCameraCor(camera, time, std::move(callback)));
        return;
    }
    camera->SetLocalPosition(Vector3::zero());
    camera->SetLocalRotation(Quaternion::identity());
    if (callback) callback();
}

engine::Routine CameraAnchors::SetCameraCor(engine::Ref<Transform> camera, float time, Callback callback) {
    const Vector3 startPos = camera->localPosition();
    const Quaternion startRot = camera->localRotation();
    const Vector3 endPos = Vector3::zero();
    const Quaternion endRot = Quaternion::identity();
    float t = 0.f;
    while (t < 1.f) {
        // The camera may be gone after any wait, so it is tested before each use; the callback is
        // then not run.
        if (!camera) co_return;
        camera->SetLocalPosition(Vector3::Lerp(startPos, endPos, t));
        camera->SetLocalRotation(Quaternion::Lerp(startRot, endRot, t));
        co_await engine::NextFrame();
        // t is the finished share of the glide: with time 2 and frames of 0.5 s it goes 0, 0.25,
        // 0.5, 0.75 and leaves the loop at 1.
        t += engine::Time::deltaTime() / time;
    }
    if (!camera) co_return;
    camera->SetLocalPosition(endPos);
    camera->SetLocalRotation(endRot);
    if (callback) callback();
}
