/*
 * Keeps the list of enabled cameras and converts points between world, viewport (0 to 1) and
 * screen (pixel) space. World to viewport rests on the transform and HalfExtents, viewport to
 * screen on pixelRect, and each step has an inverse. In all of these z carries the distance in
 * front of the camera unchanged, and the ray methods build on the same steps.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"

namespace engine {

namespace {
// The cameras that are enabled, in the order they became enabled.
struct CameraRegistry final : EngineSystem {
    explicit CameraRegistry(Engine&) {}
    std::vector<Camera*> cameras;
};
CameraRegistry& Registry() { return Engine::Current().system<CameraRegistry>(); }
}  // namespace

void Camera::OnEnable() { Registry().cameras.push_back(this); }
void Camera::OnDisable() { std::erase(Registry().cameras, this); }

// When several enabled cameras carry the tag, the one enabled first wins. Without an engine the
// answer is null.
Camera* Camera::main() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    for (Camera* c : e->system<CameraRegistry>().cameras)
        if (c->CompareTag(kMainCameraTag)) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() { return Registry().cameras; }

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The viewport rectangle is clipped to the screen, as the drawn area can never leave it.
    const float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
    const float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
    // On a screen 800 wide, a rect from 0.5 to 1.5 is cut to 0.5 to 1 and gives x = 400 and width
    // = 400.
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (aspectOverride_ > 0.f) return aspectOverride_;
    const Rect r = pixelRect();
    // A viewport without height gives 1 instead of a division by zero.
    return r.height > 0.f ? r.width / r.height : 1.f;
}

Vector2 Camera::HalfExtents() const {
    // For a perspective camera this is the half-height at depth 1, which callers multiply by the
    // depth: a field of view of 90 gives tan 45 = 1. An orthographic size holds at every depth.
    const float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    return {halfH * aspect(), halfH};
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Matrix4x4 flipZ;
    // View space looks along negative z: a point 5 ahead of the camera gets z = -5 here, but +5 in
    // WorldToViewportPoint.
    flipZ.at(2, 2) = -1.f;
    // The scale is fixed at one, so a scaled transform does not stretch the view;
    // WorldToViewportPoint ignores scale as well.
    const Matrix4x4 camToWorld = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
    return flipZ * camToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (!orthographic) return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    const Vector2 h = HalfExtents();
    return Matrix4x4::Ortho(-h.x, h.x, -h.y, h.y, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = transform()->rotation().inverse() * (world - transform()->position());
    const Vector2 h = HalfExtents();
    // A perspective point is scaled by its depth; a point on the camera plane has no image.
    const float scale = orthographic ? 1.f : (local.z != 0.f ? local.z : Mathf::Epsilon);
    // Maps -h to h onto 0 to 1: with h.x = 1, a local x of 2 at depth 4 gives (0.5 + 1) * 0.5 =
    // 0.75.
    return {(local.x / (h.x * scale) + 1.f) * 0.5f, (local.y / (h.y * scale) + 1.f) * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Vector2 h = HalfExtents();
    // Undoes the division by depth: 0.75 at depth 4 with h.x = 1 gives 0.5 * 4 = 2. With a
    // perspective camera, z = 0 gives the camera's own position whatever x and y are.
    const float scale = orthographic ? 1.f : v.z;
    const Vector3 local{(v.x * 2.f - 1.f) * h.x * scale, (v.y * 2.f - 1.f) * h.y * scale, v.z};
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect r = pixelRect();
    // An axis on which the viewport has no extent gives 0 instead of dividing by zero.
    return {r.width != 0.f ? (s.x - r.x) / r.width : 0.f, r.height != 0.f ? (s.y - r.y) / r.height : 0.f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
    const Vector3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform()->forward());
    // Perspective rays spread from the camera's position. nearClipPlane must not be 0, or both
    // points coincide and leave no direction.
    return Ray(onNear, onNear - transform()->position());
}

// The z of screen has no effect, as the ray starts at nearClipPlane.
Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine
