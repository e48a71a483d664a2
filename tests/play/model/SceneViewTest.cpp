/*
 * Checks how the scene's shapes turn into draw primitives and how a frame of them is gathered for
 * the camera. Primitives converts one shape into unit cubes, spheres and cylinders, each with a
 * model matrix that places it in the world. Collect works on the running scene: it takes the main
 * camera's matrices, leaves out what that camera does not show, and splits the rest into opaque
 * and transparent lists. The tests push known points of the unit primitives through the matrices
 * rather than comparing matrix entries.
 */
#include "model/SceneView.h"

#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "engine/render/Camera.h"
#include "engine/render/Shape.h"
#include "game/monsters/Laser.h"

namespace {

using engine::Shape;
using engine::Vector3;
using play::Primitive;
using play::SceneView;

Vector3 Point(const engine::Matrix4x4& m, Vector3 p) { return m.MultiplyPoint3x4(p); }

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class SceneViewTest : public ::testing::Test {
protected:
    SceneViewTest() {
        cameraObject = t.Create("Main Camera");
        cameraObject->tag = engine::Camera::kMainCameraTag;
        // Ten units back and looking along +z, so shapes placed around the origin are in view and
        // a larger z means farther away.
        cameraObject->transform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
    }
    // The returned shape belongs to its game object in the test engine; callers change it but must
    // not delete it.
    Shape* Add(const std::string& name, Shape::Kind kind, Vector3 at, engine::Color c = engine::Color::white()) {
        engine::GameObject* go = t.Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<Shape>(kind, c);
    }

    testing_support::TestEngine t;
    engine::GameObject* cameraObject;
    engine::Camera* camera;
};

TEST_F(SceneViewTest, PlacesEachShapeAsUnitPrimitivesInTheWorld) {
    Shape* box = Add("Box", Shape::Kind::Box, {2, 0, 0}, {0.2f, 0.4f, 0.6f, 1.f});
    box->size = {1, 2, 3};
    box->center = {0, 1, 0};
    box->transform()->SetLocalScale({2, 1, 1});
    Shape* sphere = Add("Ball", Shape::Kind::Sphere, {0, 5, 0});
    sphere->radius = 1.5f;
    t.Frame();

    // In x the corner 0.5 is sized by 1, offset by 0, scaled by 2 and moved by 2, giving 3. In y
    // it is 0.5 * 2 + 1 = 2, so the offset is not multiplied by the size.
    const auto b = SceneView::Primitives(*box);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].primitive, Primitive::Cube);
    // The unit cube's corner lands on the box's corner: offset, size, then the object's scale.
    ExpectNear(Point(b[0].model, {0.5f, 0.5f, 0.5f}), {2 + 2 * 0.5f, 1 + 1, 1.5f}, "box corner");
    EXPECT_FLOAT_EQ(b[0].color.b, 0.6f);
    const auto s = SceneView::Primitives(*sphere);
    ASSERT_EQ(s.size(), 1u);
    // A unit sphere has radius 0.5, so its surface point lands at 1.5 only if the model scales by
    // the diameter, 3.
    ExpectNear(Point(s[0].model, {0.5f, 0, 0}), {1.5f, 5, 0}, "sphere surface");

    const play::SceneFrame f = SceneView::Collect();
    ASSERT_TRUE(f.hasCamera);
    EXPECT_EQ(f.opaque.size(), 2u);
    EXPECT_TRUE(f.transparent.empty());
    // The frame's matrices are the camera's own.
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(f.view.m[i], camera->worldToCameraMatrix().m[i]);
        EXPECT_FLOAT_EQ(f.projection.m[i], camera->projectionMatrix().m[i]);
    }
}

TEST_F(SceneViewTest, CapsulesAreACylinderBetweenTwoSpheresAlongTheirAxis) {
    struct Case {
        int direction;
        float height;
        Vector3 axis;
    };
    // Direction 0, 1 or 2 selects the x, y or z axis. The last case is shorter than its own
    // diameter.
    const Case cases[] = {{0, 3.f, {1, 0, 0}}, {1, 3.f, {0, 1, 0}}, {2, 3.f, {0, 0, 1}}, {1, 0.6f, {0, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("direction " + std::to_string(c.direction) + ", height " + std::to_string(c.height));
        Shape* cap = Add("Capsule", Shape::Kind::Capsule, {0, 0, 0});
        cap->radius = 0.5f;
        cap->height = c.height;
        cap->direction = c.direction;
        const auto parts = SceneView::Primitives(*cap);
        // The height includes both round ends, so the straight part is the height less one
        // diameter: 3 - 1 = 2. For 0.6 the difference is negative and is held at 0.
        const float body = std::max(0.f, c.height - 1.f);
        if (body > 0.f) {
            ASSERT_EQ(parts.size(), 3u);
            EXPECT_EQ(parts[0].primitive, Primitive::Cylinder);
            // The unit cylinder stands along y from -0.5 to 0.5, so its top has to land on the
            // capsule's axis, half the body from the centre: 1 unit for height 3.
            ExpectNear(Point(parts[0].model, {0, 0.5f, 0}), c.axis * (body * 0.5f), "cylinder end");
            // The cylinder's side stays one diameter across.
            EXPECT_NEAR((Point(parts[0].model, {0.5f, 0, 0}) - Point(parts[0].model, {-0.5f, 0, 0})).magnitude(), 1.f, 1e-4f);
        } else {
            ASSERT_EQ(parts.size(), 2u);  // too short for a body: only the two end spheres
        }
        // The sphere at the positive end comes last, with or without a cylinder. For height 3 its
        // far side is at 1 + 0.5 = 1.5, half the height; for height 0.6 it is at 0.5, so the
        // capsule is never shorter than its diameter.
        const auto& top = parts.back();
        EXPECT_EQ(top.primitive, Primitive::Sphere);
        // The far end of the capsule is the far side of the last sphere.
        ExpectNear(Point(top.model, c.axis * 0.5f), c.axis * (body * 0.5f + 0.5f), "capsule end");
        engine::Destroy(cap->gameObject());
        t.Frame();
    }
}

TEST_F(SceneViewTest, ListsOnlyWhatTheCameraSeesAndSortsSeeThroughShapesFarFirst) {
    Add("Shown", Shape::Kind::Box, {0, 0, 0});
    Add("Hidden", Shape::Kind::Box, {0, 0, 0})->gameObject()->SetActive(false);
    Add("Off", Shape::Kind::Box, {0, 0, 0})->SetEnabled(false);
    Shape* otherLayer = Add("OtherLayer", Shape::Kind::Box, {0, 0, 0});
    otherLayer->gameObject()->layer = 5;
    camera->cullingMask = engine::LayerMask::Everything & ~engine::LayerMask::Bit(5);
    // An alpha below 1 sends a shape to the transparent list. The two alphas differ so that the
    // order can be read from the colour; the near one is added first, so the sort has to swap
    // them.
    Add("GlassNear", Shape::Kind::Sphere, {0, 0, -5}, {1, 1, 1, 0.5f});
    Add("GlassFar", Shape::Kind::Sphere, {0, 0, 20}, {1, 1, 1, 0.25f});
    engine::GameObject* laser = t.Create("Laser");
    laser->AddComponent<Laser>();
    // The beam is a plain red box; it glows because an ancestor carries a Laser, not because of
    // its own settings.
    t.Create("Beam", laser->transform())->AddComponent<Shape>(Shape::Kind::Box, engine::Color::red());
    t.Frame();

    const play::SceneFrame f = SceneView::Collect();
    ASSERT_EQ(f.opaque.size(), 2u);  // "Shown" and the beam
    EXPECT_FALSE(f.opaque[0].emissive);
    EXPECT_TRUE(f.opaque[1].emissive) << "shapes under a laser glow";
    ASSERT_EQ(f.transparent.size(), 2u);
    EXPECT_FLOAT_EQ(f.transparent[0].color.a, 0.25f) << "the far glass first";
    EXPECT_GT(f.transparent[0].depth, f.transparent[1].depth);

    // Without an active main camera the frame is still returned, but flagged and with no opaque
    // shapes, so callers should test hasCamera before using its matrices.
    cameraObject->SetActive(false);
    const play::SceneFrame none = SceneView::Collect();
    EXPECT_FALSE(none.hasCamera);
    EXPECT_TRUE(none.opaque.empty());
}

}  // namespace
