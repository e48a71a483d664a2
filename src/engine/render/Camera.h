#pragma once
// A camera: where the scene is seen from and how it is projected onto the screen. Game code uses
// it to turn world points into viewport or screen points and screen points into rays.
//
// Conventions: viewport points run 0..1 from the lower-left corner of the camera's rectangle;
// screen points are pixels from the lower-left corner of the screen; the z of a viewport or
// screen point is the distance in front of the camera along its forward axis. The camera looks
// along its transform's +z; scale of the transform is ignored.
#include <cstdint>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Ray.h"
#include "engine/render/Rect.h"

namespace engine {

class Camera final : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    bool orthographic = false;
    float fieldOfView = 60.f;      // vertical, degrees (perspective)
    float orthographicSize = 5.f;  // half of the visible height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Rect rect{0, 0, 1, 1};  // part of the screen drawn to, in fractions of the screen
    float depth = 0.f;      // drawing order among cameras (higher draws later)
    uint32_t cullingMask = LayerMask::Everything;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};

    // Width over height of the camera's pixel rectangle unless set explicitly.
    float aspect() const;
    void SetAspect(float a) { aspectOverride_ = a > 0.f ? a : 0.f; }
    void ResetAspect() { aspectOverride_ = 0.f; }

    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // View matrix in the usual graphics convention (camera looks down -z) and the matching
    // projection with clip z in -1..1, for front-ends that draw the scene.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    // Rays start on the near plane; perspective rays spread from the camera's position,
    // orthographic rays all point along the camera's forward axis. The z of the point is ignored.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // The first enabled camera on an active object tagged "MainCamera", in the order they were
    // enabled; null when there is none.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Half extents of the view at distance 1 (perspective) or in world units (orthographic).
    Vector2 HalfExtents() const;
    float aspectOverride_ = 0.f;
};

}  // namespace engine
