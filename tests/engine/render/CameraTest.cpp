/*
 * Checks how a camera turns its viewport into pixels, rays, points and matrices, and how a world's
 * cameras are looked up. The fixture's tests share one posed camera and change its public fields
 * before asking for results. Expected values come from the axes of the camera's own transform,
 * from hand-worked numbers, or from a second conversion that has to agree with the first. The
 * lookup test builds its own world and switches objects and cameras on and off between queries.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/World.h"
#include "math/Scalar.h"
#include "render/Camera.h"
#include "render/Screen.h"

namespace shadeon {
namespace {

// Compares each axis on its own, so the tolerance bounds every component rather than the distance
// between the two points.
void expectNear(Vec3 actual, Vec3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A camera on an 800 x 600 screen, turned and moved away from the origin, drawing to a 400 x 300 px
// rectangle off the screen's corner (an offset, non-square viewport shows up mistakes that a
// full-screen one hides).
class CameraTest : public ::testing::Test {
protected:
    CameraTest() : screen(800, 600) {
        world.provide<Screen>(&screen);
        SceneObject& o = world.createObject("Eye");
        o.transform().setPosition({3, 2, -5});
        o.transform().setEuler({20, 130, 10});
        camera = &o.addComponent<Camera>();
        // The viewport is in fractions of the screen: x starts at 0.5 * 800 = 400, y at 0.25 * 600
        // = 150, and the size is 400 x 300 pixels.
        camera->viewport = {0.5f, 0.25f, 0.5f, 0.5f};
    }
    Transform& eye() { return camera->transform(); }

    World world;
    Screen screen;
    // Address of the component added to the Eye object; the fixture never deletes it.
    Camera* camera = nullptr;
};

TEST_F(CameraTest, PixelRectFollowsTheScreenServiceOrTheDefaultSize) {
    EXPECT_EQ(camera->pixelRect(), (Rect{400, 150, 400, 300}));
    EXPECT_FLOAT_EQ(camera->aspect(), 400.0f / 300.0f);

    // With no Screen provided the size falls back to 1920 x 1080, so the right half starts at
    // pixel 960 and is 960 wide.
    World bare;
    Camera& c = bare.createObject().addComponent<Camera>();
    c.viewport = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(c.pixelRect(), (Rect{960, 0, 960, 1080}));
}

TEST_F(CameraTest, RayThroughTheViewportCentreRunsAlongForwardFromTheNearPlane) {
    for (bool ortho : {false, true}) {
        camera->orthographic = ortho;
        const Rect r = camera->pixelRect();
        // The middle of the rectangle is pixel (600, 300), not the screen's centre (400, 300).
        // Leaving out the viewport's offset would tilt the perspective ray and shift the
        // orthographic one.
        const Ray ray = camera->screenPointToRay({r.x + r.width / 2, r.y + r.height / 2, 0});
        expectNear(ray.direction, eye().forward(), 1e-5f, ortho ? "ortho" : "perspective");
        // In both projections the ray starts on the near plane, nearClip ahead of the eye, and not
        // at the eye itself.
        expectNear(ray.origin, eye().position() + eye().forward() * camera->nearClip, 1e-5f, "origin");
    }
}

TEST_F(CameraTest, EdgeAndCornerRaysOpenAtTheFieldOfViewAndAspect) {
    camera->fieldOfView = 50;
    // Half of the vertical angle. One unit ahead, the view reaches tan 25 = 0.466 up and down, and
    // 0.466 * 4/3 = 0.622 to each side.
    const float tanHalf = std::tan(25 * kDeg2Rad);
    const float aspect = camera->aspect();
    const Rect r = camera->pixelRect();
    // Viewport point -> the ray direction in the camera's own axes (right, up, forward).
    const struct {
        float vx, vy;
        Vec3 local;
    } cases[] = {
        {0.5f, 1, {0, tanHalf, 1}},
        {0.5f, 0, {0, -tanHalf, 1}},
        {1, 0.5f, {tanHalf * aspect, 0, 1}},
        {0, 0, {-tanHalf * aspect, -tanHalf, 1}},
        {1, 1, {tanHalf * aspect, tanHalf, 1}},
    };
    for (const auto& c : cases) {
        const Ray ray = camera->screenPointToRay({r.x + c.vx * r.width, r.y + c.vy * r.height, 0});
        // Taking the direction into the camera's own axes removes the pose, so the table can be
        // written as if the camera looked along +z. The table's vectors are longer than one and
        // are normalized before the comparison.
        const Vec3 local = eye().inverseTransformDirection(ray.direction);
        expectNear(local, c.local.normalized(), 1e-5f, "direction");
        expectNear(camera->viewportPointToRay({c.vx, c.vy, 0}).direction, ray.direction, 1e-6f, "viewport ray");
    }
    // The top and bottom edge rays span exactly the vertical field of view.
    const float span = Vec3::angle(camera->viewportPointToRay({0.5f, 0, 0}).direction,
                                   camera->viewportPointToRay({0.5f, 1, 0}).direction);
    EXPECT_NEAR(span, 50, 1e-3f);
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndSpanTheOrthographicSize) {
    camera->orthographic = true;
    camera->orthographicSize = 4;
    const Ray bottomLeft = camera->viewportPointToRay({0, 0, 0});
    const Ray topLeft = camera->viewportPointToRay({0, 1, 0});
    const Ray bottomRight = camera->viewportPointToRay({1, 0, 0});
    for (const Ray& ray : {bottomLeft, topLeft, bottomRight}) expectNear(ray.direction, eye().forward(), 1e-6f, "parallel");
    // orthographicSize is half of the view's height: 4 gives 8 units from bottom to top and 8 *
    // 4/3 = 10.67 units from left to right.
    expectNear(topLeft.origin - bottomLeft.origin, eye().up() * 8, 1e-4f, "height");
    expectNear(bottomRight.origin - bottomLeft.origin, eye().right() * (8 * camera->aspect()), 1e-4f, "width");
}

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWaysAndAgreeWithTheMatrices) {
    const struct {
        bool ortho;
        Vec3 screen;  // pixels and depth
    } cases[] = {
        {false, {600, 300, 10}}, {false, {410, 160, 0.5f}}, {false, {790, 440, 250}}, {false, {100, 50, 3}},
        {true, {600, 300, 10}},  {true, {410, 160, 0.5f}},  {true, {790, 440, 250}},  {true, {100, 50, 3}},
    };
    // Pixel (100, 50) lies outside the rectangle that starts at (400, 150). The conversions must
    // carry on past the edges there, since clamping would break the round trip.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.ortho ? "ortho " : "perspective ") << c.screen.x << "," << c.screen.y
                                        << "," << c.screen.z);
        camera->orthographic = c.ortho;
        // This local hides the fixture's world for the rest of the loop body.
        const Vec3 world = camera->screenToWorldPoint(c.screen);
        // z is the distance along forward, not to the camera.
        EXPECT_NEAR(Vec3::dot(world - eye().position(), eye().forward()), c.screen.z, 1e-3f);
        expectNear(camera->worldToScreenPoint(world), c.screen, 2e-3f, "round trip");
        // The point lies on the ray through the same pixel.
        const Ray ray = camera->screenPointToRay(c.screen);
        // The length of the cross product with a unit direction is the point's distance from the
        // ray's line, so zero means that the point is on it at whatever depth.
        const Vec3 along = world - ray.origin;
        expectNear(Vec3::cross(along, ray.direction), {}, 2e-3f, "on the ray");

        // The projection and view matrices put the point at the same viewport position.
        const Vec3 view = camera->worldToCamera().multiplyPoint3x4(world);
        // Viewport 0 to 1 corresponds to -1 to 1 here. Pixel x 600 is viewport 0.5 and lands on 0;
        // pixel x 100 is viewport -0.75 and lands on -2.5. Depth is compared without a change of
        // sign, so the view matrix and the viewport point must agree on which way it grows.
        const Vec3 ndc = camera->projectionMatrix().multiplyPoint(view);
        const Vec3 viewport = camera->worldToViewportPoint(world);
        EXPECT_NEAR(ndc.x, viewport.x * 2 - 1, 1e-4f);
        EXPECT_NEAR(ndc.y, viewport.y * 2 - 1, 1e-4f);
        EXPECT_NEAR(view.z, viewport.z, 1e-3f);
        expectNear(camera->cameraToWorld().multiplyPoint3x4(view), world, 1e-3f, "camera to world");
    }
}

TEST(CameraLookupTest, MainCameraIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
    World world;
    auto tagged = [&](const char* name, const char* tag) -> Camera& {
        SceneObject& o = world.createObject(name);
        o.setTag(tag);
        return o.addComponent<Camera>();
    };
    Camera& untagged = tagged("Plain", "Untagged");
    Camera& inactive = tagged("Off", "MainCamera");
    // The switched-off candidates are created before Second, so a lookup that ignored either
    // switch would return one of them instead.
    inactive.object().setActive(false);
    Camera& disabled = tagged("Disabled", "MainCamera");
    disabled.setEnabled(false);
    SceneObject& holder = world.createObject("Holder");
    holder.setTag("MainCamera");
    Camera& second = tagged("Second", "MainCamera");
    Camera& child = world.createObject("Child", &holder.transform()).addComponent<Camera>();

    EXPECT_EQ(mainCamera(world), &second) << "a tagged object without a camera and an untagged child do not count";
    second.setEnabled(false);
    // An enabled camera without the tag is no fallback: Plain and Child are still on, yet the
    // result is null.
    EXPECT_EQ(mainCamera(world), nullptr);
    inactive.object().setActive(true);
    EXPECT_EQ(mainCamera(world), &inactive);

    // Three cameras are enabled by now: Plain, Off (active again despite its name) and Child.
    // Depth -1 puts Off first although Plain was created earlier, and Plain and Child tie at 2.
    untagged.depth = 2;
    inactive.depth = -1;
    child.depth = 2;
    EXPECT_EQ(allCameras(world), (std::vector<Camera*>{&inactive, &untagged, &child}))
        << "enabled cameras by depth, equal depths in look-up order";
}

}  // namespace
}  // namespace shadeon
