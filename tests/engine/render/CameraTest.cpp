/*
 * Checks how a camera turns world points into viewport fractions and screen pixels, and back into
 * rays and world points. Hand-worked answers come first, then round trips over tilted and
 * orthographic cameras, the matrices, a camera covering part of the screen, and the choice of main
 * camera. Screen size is global state that the projections depend on, so the tests with exact
 * pixel numbers either set it or first assert the default.
 */
#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "engine/render/Render.h"

using namespace engine;
using testing_support::TestEngine;

namespace {
// The tolerance is absolute and applies to each component. A failure is reported at these lines,
// not at the caller's, so looping tests add a SCOPED_TRACE to name the case.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Takes away the part of d that runs along the ray and measures what is left. This needs a
// unit-length direction, and it treats the ray as an endless line, so a point behind the origin
// can also give 0.
float DistanceToRay(const Ray& r, Vector3 p) {
    const Vector3 d = p - r.origin;
    return (d - r.direction * Vector3::Dot(d, r.direction)).magnitude();
}

class CameraFixture : public ::testing::Test {
protected:
    Camera* MakeCamera(const char* name, Vector3 pos, Vector3 euler, bool ortho) {
        auto* go = t.Create(name);
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        auto* c = go->AddComponent<Camera>();
        c->orthographic = ortho;
        return c;
    }
    // Googletest builds a new fixture for each test, so cameras from one test are not in the next
    // one's engine. The pointers from MakeCamera are for use within that test only.
    TestEngine t;
};
}  // namespace

TEST_F(CameraFixture, KnownPerspectiveCameraProjectsAsExpected) {
    Screen::SetResolution(1000, 500);
    Camera* c = MakeCamera("cam", {0, 0, 0}, {0, 0, 0}, false);
    c->fieldOfView = 90.f;  // half height = depth, half width = 2 x depth
    EXPECT_FLOAT_EQ(c->aspect(), 2.f);
    ExpectNear(c->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10});
    ExpectNear(c->WorldToViewportPoint({20, 10, 10}), {1, 1, 10});
    ExpectNear(c->WorldToViewportPoint({-20, -10, 10}), {0, 0, 10});
    // At depth 10 the view reaches 20 to the side and 10 up, so (10, 5) is halfway from the centre
    // to the corner: viewport 0.75, hence pixels 750 and 375.
    ExpectNear(c->WorldToScreenPoint({10, 5, 10}), {750, 375, 10});
    const Ray center = c->ScreenPointToRay({500, 250, 0});
    // Rays start on the near plane, not at the camera's position.
    ExpectNear(center.origin, {0, 0, c->nearClipPlane});
    ExpectNear(center.direction, {0, 0, 1});
}

TEST_F(CameraFixture, WorldToViewportAndScreenPointToRayAreInverse) {
    struct Case {
        const char* name;
        bool ortho;
        Vector3 pos, euler;
    };
    const Case cases[] = {
        {"perspective level", false, {0, 0, 0}, {0, 0, 0}},
        {"perspective from above", false, {3, 12, -8}, {50, 30, 0}},
        {"perspective rolled", false, {-2, 1, -10}, {10, 15, 25}},
        {"orthographic from above", true, {1, 20, 1}, {90, 0, 0}},
        {"orthographic tilted", true, {5, 7, -10}, {35, -20, 0}},
    };
    const Vector3 worldPoints[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 6}, {2, -1, 9}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Camera* c = MakeCamera(k.name, k.pos, k.euler, k.ortho);
        c->orthographicSize = 6.f;
        int checked = 0;
        for (Vector3 w : worldPoints) {
            const Vector3 s = c->WorldToScreenPoint(w);
            // s.z is the depth in front of the camera, in world units.
            if (s.z <= c->nearClipPlane) continue;  // behind the camera: no ray reaches it
            ++checked;
            const Ray r = c->ScreenPointToRay(s);
            EXPECT_NEAR(DistanceToRay(r, w), 0.f, 2e-3f);
            ExpectNear(c->ScreenToWorldPoint(s), w);
            // The point along the ray projects back onto the same screen point.
            const Vector3 back = c->WorldToScreenPoint(r.GetPoint(5.f));
            // These are pixels, not world units, so the tolerance is wider than the one for
            // positions.
            EXPECT_NEAR(back.x, s.x, 0.05f);
            EXPECT_NEAR(back.y, s.y, 0.05f);
            // Viewport rays agree with screen rays.
            const Ray v = c->ViewportPointToRay(c->WorldToViewportPoint(w));
            ExpectNear(v.origin, r.origin);
            ExpectNear(v.direction, r.direction);
        }
        // Keeps the skip above from emptying a case. The level camera sees depths 0, 3, 6 and 9,
        // so it drops the first point and has exactly three left.
        EXPECT_GE(checked, 3);
    }
}

TEST_F(CameraFixture, MatricesAgreeWithTheViewportMapping) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* c = MakeCamera("m", {2, 5, -6}, {30, 20, 0}, ortho);
        // The view matrix stands on the right because it applies first: world to camera space,
        // then to clip space.
        const Matrix4x4 clip = c->projectionMatrix() * c->worldToCameraMatrix();
        for (Vector3 w : {Vector3{0, 0, 0}, Vector3{3, 1, 4}}) {
            const Vector3 ndc = clip.MultiplyPoint(w);
            const Vector3 vp = c->WorldToViewportPoint(w);
            // Normalised coordinates run from -1 to 1 and viewport ones from 0 to 1, so 0.5
            // becomes 0.75. Depth is not compared, as the viewport's z is a distance.
            EXPECT_NEAR((ndc.x + 1.f) * 0.5f, vp.x, 1e-3f);
            EXPECT_NEAR((ndc.y + 1.f) * 0.5f, vp.y, 1e-3f);
        }
    }
}

TEST_F(CameraFixture, ViewportRectMapsToItsPartOfTheScreen) {
    Camera* c = MakeCamera("half", {0, 0, 0}, {0, 0, 0}, false);
    // The pixel numbers below hold only for the default 1080 x 1920, so a size set by another test
    // must not carry over.
    EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
    EXPECT_EQ(Screen::height(), Screen::kDefaultHeight);
    c->rect = Rect(0.5f, 0.f, 0.5f, 1.f);
    EXPECT_EQ(c->pixelWidth(), 540);
    EXPECT_EQ(c->pixelHeight(), 1920);
    // The camera covers x from 540 to 1080, so its middle is 540 + 270 = 810. Depth passes through
    // unchanged.
    ExpectNear(c->ViewportToScreenPoint({0.5f, 0.5f, 3}), {810, 960, 3});
    ExpectNear(c->ScreenToViewportPoint({540, 0, 0}), {0, 0, 0});
    c->SetAspect(1.f);
    EXPECT_EQ(c->aspect(), 1.f);
    // Drops the fixed aspect, which is then worked out from the camera's own pixel rectangle
    // again, not from the whole screen.
    c->ResetAspect();
    EXPECT_FLOAT_EQ(c->aspect(), 540.f / 1920.f);
    // Zero and negative sizes are raised to 1, which keeps width over height defined.
    Screen::SetResolution(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
}

TEST_F(CameraFixture, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera("ui", {}, {}, true);
    Camera* a = MakeCamera("a", {}, {}, false);
    Camera* b = MakeCamera("b", {}, {}, false);
    a->gameObject()->tag = Camera::kMainCameraTag;
    b->gameObject()->tag = Camera::kMainCameraTag;
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a->SetEnabled(true);  // enabled again: now after the untagged one, still the only main one
    EXPECT_EQ(Camera::main(), a);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    Destroy(a->gameObject());
    // The camera lists are read only after a frame has run, by which time the destroyed object's
    // camera has left them. b still exists, but its inactive object keeps it out.
    t.Frame();
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});
}
