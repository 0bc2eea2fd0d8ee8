/*
 * Renders small worlds to a 64 x 48 display and checks single pixels and the frame statistics,
 * once for each graphics API. The fixture supplies the camera, and shape() adds a mesh with a
 * material; a test then changes the scene and draws again with the same renderer, which also shows
 * that changes between frames are picked up. Most scenes use unlit materials or black ambient
 * light so that the expected colour can be worked out. Pixels are read after conversion to sRGB,
 * with row 0 at the top.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DrawTestSupport.h"
#include "TempDir.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "render/Camera.h"
#include "render/ImageFile.h"
#include "render/Light.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/ParticleEffect.h"
#include "render/SceneLighting.h"
#include "render/WorldRenderer.h"

namespace shadeon {
namespace {

using testing::Rgb;
using testing::near;
using testing::pixel;

constexpr int kW = 64, kH = 48;

// A world with one camera at the origin looking along +z, and helpers to place shapes in it.
class WorldRendererTest : public ::testing::TestWithParam<GraphicsApi> {
protected:
    WorldRendererTest() {
        Camera& c = world.createObject("Camera").addComponent<Camera>();
        // Colours are given in linear light and read back as sRGB, so this blue of 0.2 appears as
        // 124 in the pixel checks, not 51.
        c.clearColor = {0, 0, 0.2f, 1};
        camera = &c;
    }

    // Places one object and puts its material in slot 0. Each call makes a new material object, so
    // shapes never share one, even when their values are equal. The renderer is returned for tests
    // that go on to change its slots, mesh or layer.
    MeshRenderer& shape(const char* name, Mesh mesh, Vec3 position, Material material, Vec3 scale = {1, 1, 1}) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.transform().setLocalScale(scale);
        o.addComponent<MeshFilter>().setMesh(std::move(mesh));
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.setSharedMaterial(makeMaterial(std::move(material)));
        return r;
    }

    // Reads the pixels straight after drawing, so the image and renderer.stats() describe the same
    // frame.
    Image draw(Display& display, WorldRenderer& renderer) {
        renderer.draw(world);
        return display.readPixels();
    }

    World world;
    Camera* camera = nullptr;
};

// An unlit material shows its colour whatever lights and ambient the scene has, so full red reads
// back as 255, 0, 0.
Material unlit(Color c, std::string texture = "") { return {c, std::move(texture), "Unlit"}; }

TEST_P(WorldRendererTest, MeshBuiltFromArraysDrawsWhereItIsAndClearsAroundIt) {
    SHADEON_OPEN_DISPLAY(display, kW, kH, GetParam());
    WorldRenderer renderer(*display);
    // A triangle filling the lower left half of the view at 2 m (clockwise from the front).
    Mesh tri;
    // The long edge runs from (-3, 3) to (3, -3), through the middle of the view, so the lower
    // left corner is covered and the upper right one is not.
    tri.vertices = {{-3, -3, 0}, {-3, 3, 0}, {3, -3, 0}};
    tri.triangles = {0, 1, 2};
    MeshRenderer& triangle = shape("Triangle", tri, {0, 0, 2}, unlit(Color::red()));
    const Image image = draw(*display, renderer);
    EXPECT_TRUE(near(pixel(image, 4, kH - 4), {255, 0, 0}, 2)) << "lower left: the triangle";
    EXPECT_TRUE(near(pixel(image, kW - 4, 4), {0, 0, 124}, 3)) << "upper right: the camera's clear colour, sRGB";
    EXPECT_EQ(renderer.stats().drawCalls, 2) << "the depth pre-pass and the colour";

    // Seen from behind (wound the other way) it is culled.
    triangle.filter()->mesh().triangles = {0, 2, 1};
    EXPECT_TRUE(near(pixel(draw(*display, renderer), 4, kH - 4), {0, 0, 124}, 3));
}

TEST_P(WorldRendererTest, SubMeshesDrawWithTheirOwnSlotsAndVertexColoursTint) {
    SHADEON_OPEN_DISPLAY(display, kW, kH, GetParam());
    WorldRenderer renderer(*display);
    // Two triangles, left and right of the middle, in two sub-meshes; the right one's vertices
    // are half grey, and slot 1's material is green.
    Mesh m;
    m.vertices = {{-3, -3, 0}, {-3, 3, 0}, {-0.2f, -3, 0}, {0.2f, -3, 0}, {0.2f, 3, 0}, {3, 3, 0}};
    m.colors = {Color::white(), Color::white(), Color::white(), Color::gray(), Color::gray(), Color::gray()};
    m.setSubMeshes({{0, 1, 2}, {3, 4, 5}});
    MeshRenderer& r = shape("Parts", m, {0, 0, 2}, unlit(Color::red()));
    // shape() filled slot 0 only; this call adds slot 1 for the second sub-mesh.
    r.setSharedMaterial(makeMaterial(unlit(Color::green())), 1);
    const Image image = draw(*display, renderer);
    EXPECT_TRUE(near(pixel(image, 4, kH - 4), {255, 0, 0}, 2)) << "lower left: sub-mesh 0, slot 0, white vertices";
    // The vertex colour multiplies the material's green: 1 times 0.5 is 0.5 in linear light, which
    // is 188 in sRGB.
    EXPECT_TRUE(near(pixel(image, kW - 4, 4), {0, 188, 0}, 4)) << "upper right: sub-mesh 1, slot 1, grey vertices (sRGB)";
    // Without a material in slot 1 the second part draws with the default (white, lit)
    // material, not with slot 0's.
    r.setSharedMaterials({makeMaterial(unlit(Color::red()))});
    // Red from slot 0 would read 255 and the earlier tinted green 188, so a limit of 100 rules out
    // both without fixing the exact grey.
    const Rgb plain = pixel(draw(*display, renderer), kW - 4, 4);
    EXPECT_LT(plain.r, 100) << "not slot 0's red";  // a dim lit grey under the default ambient
    EXPECT_LT(plain.g, 100) << "not the old green";
}

TEST_P(WorldRendererTest, TexturesKeepTheirTopUpAndMissingOnesAreACheckerAndOneError) {
    SHADEON_OPEN_DISPLAY(display, kW, kH, GetParam());
    const test::TempDir root("texture");
    std::filesystem::create_directories(root / "assets/textures");
    Image halves(4, 4);  // top rows green, bottom rows white
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = halves.at(x, y);
            // Red and blue are 0 in the top two rows and 255 below, while green and alpha stay at
            // 255. That makes the top half green and the bottom half white, so an upside-down
            // texture would be noticed.
            p[0] = p[2] = y < 2 ? 0 : 255;
            p[1] = p[3] = 255;
        }
    std::string error;
    ASSERT_TRUE(writePngFile((root / "assets/textures/halves.png").string(), halves, error)) << error;
    // Texture names are looked up as assets/textures/<name>.png below this root, so it has to be
    // set before the first draw.
    world.scenes().setContentRoot(root.string());
    WorldRenderer renderer(*display);
    // The quad's edge is 1 m at 1 m: it fills the middle of the view.
    shape("Left", Mesh::quad(), {-0.6f, 0, 1.5f}, unlit(Color::white(), "halves"));
    shape("Right", Mesh::quad(), {0.6f, 0, 1.5f}, unlit(Color::white(), "nosuch"));
    // A second object with the same missing texture, together with the second draw below, gives
    // the renderer several chances to repeat its error; exactly one is expected.
    shape("Right2", Mesh::quad(), {0.6f, -2, 3}, unlit(Color::white(), "nosuch"));
    Image image = draw(*display, renderer);
    renderer.draw(world);
    // Left quad: upper part green, lower part white.
    const int lx = kW / 2 - 13;
    EXPECT_TRUE(near(pixel(image, lx, kH / 2 - 8), {0, 255, 0}, 8)) << "the image's top row is at the top";
    EXPECT_TRUE(near(pixel(image, lx, kH / 2 + 8), {255, 255, 255}, 8));
    // Right quad: the magenta and black stand-in.
    int magenta = 0, black = 0;
    // The window is 16 rows by 13 columns, 208 pixels inside the right quad. Asking for more than
    // 40 of each colour proves that both are there without depending on where the checker's cells
    // fall.
    for (int y = kH / 2 - 8; y < kH / 2 + 8; ++y)
        for (int x = kW / 2 + 7; x < kW / 2 + 20; ++x) {
            const Rgb p = pixel(image, x, y);
            magenta += near(p, {255, 0, 255}, 30) ? 1 : 0;
            black += near(p, {0, 0, 0}, 30) ? 1 : 0;
        }
    EXPECT_GT(magenta, 40);
    EXPECT_GT(black, 40);
    int errors = 0;
    for (const LogEntry& e : world.log().entries())
        if (e.level == LogLevel::Error) {
            ++errors;
            EXPECT_NE(e.text.find("'nosuch'"), std::string::npos) << e.text;
            EXPECT_NE(e.text.find("assets/textures/nosuch.png"), std::string::npos) << e.text;
        }
    EXPECT_EQ(errors, 1) << "one error for the missing file, however often it is drawn";
}

TEST_P(WorldRendererTest, CamerasDrawByDepthIntoTheirViewportsWithTheirClearAndMask) {
    SHADEON_OPEN_DISPLAY(display, kW, kH, GetParam());
    WorldRenderer renderer(*display);
    shape("Wall", Mesh::quad(), {0, 0, 5}, unlit(Color::red()), {20, 20, 1});
    MeshRenderer& hidden = shape("Hidden", Mesh::quad(), {0, 0, 4}, unlit(Color::green()), {20, 20, 1});
    // The green quad is nearer than the wall and just as large, so it would hide the red
    // completely if the main camera did not mask out its layer.
    hidden.object().setLayer(5);
    // The mask has one bit per layer; clearing bit 5 leaves the other layers visible.
    camera->cullingMask = ~(1u << 5);
    // A second camera over the right half that clears only depth and sees only layer 5; it is
    // listed first but draws second because of its depth.
    SceneObject& o = world.createObject("Over");
    Camera& over = o.addComponent<Camera>();
    over.depth = 1;
    // The viewport is given in fractions of the display, so this is x 32 to 64 over the full
    // height.
    over.viewport = {0.5f, 0, 0.5f, 1};
    // Clearing only depth keeps the first camera's colours where this camera draws nothing.
    over.clear = CameraClear::Depth;
    over.cullingMask = 1u << 5;
    camera->depth = 0;
    Image image = draw(*display, renderer);
    EXPECT_TRUE(near(pixel(image, 5, kH / 2), {255, 0, 0}, 2)) << "left: the main camera, layer 5 masked out";
    EXPECT_TRUE(near(pixel(image, kW - 5, kH / 2), {0, 255, 0}, 2)) << "right: the second camera's object on top";
    EXPECT_EQ(renderer.stats().cameras, 2);

    over.clear = CameraClear::Color;
    over.clearColor = Color::white();
    // With an empty mask the camera draws no objects, so whatever appears in its half comes from
    // the clear alone.
    over.cullingMask = 0;
    image = draw(*display, renderer);
    EXPECT_TRUE(near(pixel(image, kW - 5, kH / 2), {255, 255, 255}, 2)) << "a colour clear hides what was below";
    EXPECT_TRUE(near(pixel(image, 5, kH / 2), {255, 0, 0}, 2)) << "only inside its viewport";
}

TEST_P(WorldRendererTest, LightsReachOnlyWithinTheirRangeAndConeAndTheSceneSetsAmbientAndFog) {
    SHADEON_OPEN_DISPLAY(display, kW, kH, GetParam());
    WorldRenderer renderer(*display);
    shape("Wall", Mesh::quad(), {0, 0, 4}, {Color::white(), "", "Standard"}, {20, 20, 1});
    SceneObject& lamp = world.createObject("Lamp");
    Light& light = lamp.addComponent<Light>();
    light.kind = LightKind::Point;
    // The wall is at z = 4. From z = 2 the lamp is 2 m away and within its range of 3, but from z
    // = 0.5 it is 3.5 m away and adds nothing.
    light.range = 3;
    lamp.transform().setPosition({0, 0, 2});
    SceneLighting& scene = world.createObject("Lighting").addComponent<SceneLighting>();
    // Without ambient light, a spot that no lamp reaches is exactly black, which is what the range
    // and cone checks look for.
    scene.ambient = Color::black();

    const int cx = kW / 2, cy = kH / 2;
    const Rgb lit = pixel(draw(*display, renderer), cx, cy);
    EXPECT_GT(lit.r, 60) << "a point light 2 m in front of the wall";
    lamp.transform().setPosition({0, 0, 0.5f});
    EXPECT_TRUE(near(pixel(draw(*display, renderer), cx, cy), {0, 0, 0}, 1)) << "3.5 m away: out of range";

    light.kind = LightKind::Spot;
    light.range = 10;
    light.spotAngle = 20;
    // The lamp now sits at the camera and faces the same way, so the middle pixel is on the cone's
    // axis and the corner pixel is far off it.
    lamp.transform().setPosition({0, 0, 0});
    Image image = draw(*display, renderer);
    EXPECT_GT(pixel(image, cx, cy).r, 30) << "inside the cone";
    EXPECT_TRUE(near(pixel(image, 3, 3), {0, 0, 0}, 1)) << "outside the cone";

    scene.fog = true;
    scene.fogColor = {1, 0, 0, 1};
    scene.fogStart = 0;
    // The wall is 4 m away, well past the fog's end at 1 m, so the fog colour replaces the wall's
    // own shading, even where the lamp does not reach.
    scene.fogEnd = 1;
    EXPECT_TRUE(near(pixel(draw(*display, renderer), 3, 3), {255, 0, 0}, 2)) << "beyond fogEnd only fog is seen";
    scene.fog = false;
    scene.ambient = Color::white();
    // Switching off the lamp's object takes its light out of the scene, and the fog is already
    // off, so the brightness left can only come from the ambient colour.
    lamp.setActive(false);
    EXPECT_GT(pixel(draw(*display, renderer), 3, 3).r, 100) << "ambient light alone";
}

TEST_P(WorldRendererTest, TheHandLightCastsAShadow) {
    SHADEON_OPEN_DISPLAY(display, kW, kH, GetParam());
    WorldRenderer renderer(*display);
    shape("Wall", Mesh::quad(), {0, 0, 6}, {Color::white(), "", "Standard"}, {20, 20, 1});
    // Seen from the light at x = -2, the post at (0.6, 3) lies 2.6 m across and 3 m ahead. The
    // same line meets the wall, 6 m ahead, at x = -2 + 5.2 = 3.2. The camera sees the post at 0.6
    // / 3 = 0.2 and the shadow at 3.2 / 6 = 0.53, so the shadow appears well to the right of the
    // post.
    MeshRenderer& post = shape("Post", Mesh::cube(), {0.6f, 0, 3}, {Color::white(), "", "Standard"}, {0.3f, 4, 0.3f});
    (void)post;
    SceneObject& torch = world.createObject("Torch");
    torch.transform().setPosition({-2, 0, 0});
    Light& light = torch.addComponent<Light>();
    light.shadows = true;
    light.kind = LightKind::Spot;
    light.range = 20;
    light.spotAngle = 90;
    world.createObject("Lighting").addComponent<SceneLighting>().ambient = Color::black();
    // The post stands between the light (2 m to the left) and the wall; its shadow falls on
    // the wall to the right of the post as the camera sees it.
    Image image = draw(*display, renderer);
    EXPECT_TRUE(renderer.stats().shadow);
    int darkOnWall = 0;
    // Scans the middle row to the right of the post and counts nearly black pixels. Ambient light
    // is black, so a shadowed part of the wall stays close to 0.
    for (int x = kW / 2 + 14; x < kW - 2; ++x) darkOnWall += pixel(image, x, kH / 2).r < 10 ? 1 : 0;
    EXPECT_GT(darkOnWall, 0) << "a shadow of the post on the wall";
    RenderQuality noShadows;
    // Zero cascades turn shadows off for this spot light too, although the light itself still asks
    // for them.
    noShadows.shadowCascades = 0;
    renderer.setQuality(noShadows);
    Image flat = draw(*display, renderer);
    EXPECT_FALSE(renderer.stats().shadow);
    int dark = 0;
    for (int x = kW / 2 + 14; x < kW - 2; ++x) dark += pixel(flat, x, kH / 2).r < 10 ? 1 : 0;
    // The two counts are compared, instead of expecting none, because wall outside the light's
    // cone is dark with or without shadows.
    EXPECT_LT(dark, darkOnWall);
}

TEST_P(WorldRendererTest, ObjectsOfOneMeshAndMaterialDrawInOneCallAndUnseenOnesAreCulled) {
    SHADEON_OPEN_DISPLAY(display, kW, kH, GetParam());
    WorldRenderer renderer(*display);
    // A grid of 10 by 10 cubes, 12 m away. Each has its own material object and one of ten shades,
    // so drawing them together cannot depend on their sharing a material pointer; the colour has
    // to travel with each instance.
    for (int i = 0; i < 100; ++i)
        shape("Cube", Mesh::cube(), {static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 4.5f, 12},
              {Color{0.1f * (i % 10), 0.5f, 0.5f, 1}, "", "Standard"}, {0.5f, 0.5f, 0.5f});
    shape("Behind", Mesh::cube(), {0, 0, -5}, {Color::white(), "", "Standard"});
    shape("Glass", Mesh::quad(), {0, 0, 2}, {Color{1, 1, 1, 0.3f}, "", "Standard"});
    renderer.draw(world);
    const FrameStats& s = renderer.stats();
    // The 100 cubes and the glass are drawn, and the cube behind the camera is the one culled.
    EXPECT_EQ(s.objectsDrawn, 101);
    EXPECT_EQ(s.objectsCulled, 1);
    // Two calls for the cubes and one for the glass: with an alpha of 0.3 it is transparent and
    // takes no part in the depth pre-pass.
    EXPECT_EQ(s.drawCalls, 3) << "the cubes in one call (and one of the depth pre-pass) whatever their colours, "
                                 "the glass in another";
}

TEST_P(WorldRendererTest, ParticlesDrawAsGlowingPointsInOneCallAndLeaveWithTheirLife) {
    SHADEON_OPEN_DISPLAY(display, kW, kH, GetParam());
    WorldRenderer renderer(*display);
    SceneObject& o = world.createObject("Sparks");
    o.transform().setPosition({0, 0, 3});
    ParticleEffect& e = o.addComponent<ParticleEffect>();
    e.burst = 20;
    // With no speed and no acceleration, the particles stay on the object, which is straight ahead
    // of the camera, so they all cover the middle pixel.
    e.speed = {0, 0};
    e.size = {0.5f, 0.5f};
    e.acceleration = {};
    // The start and end colours are equal, as are the two sizes, so the result does not depend on
    // a particle's age.
    e.startColor = e.endColor = {1, 0.5f, 0, 1};
    e.lifetime = {0.5f, 0.5f};
    // The object was active when the effect was added, so clear() first removes whatever may
    // already be flying with the default settings. Only the burst of 20 from play() is then
    // counted.
    e.clear();
    e.play();
    ASSERT_EQ(e.count(), 20);
    const Image image = draw(*display, renderer);
    const Rgb centre = pixel(image, kW / 2, kH / 2);
    EXPECT_GT(centre.r, 200) << "added over the clear colour";
    // The particles have no blue of their own, so this blue is the background's 124. Ordinary
    // blending would have covered it.
    EXPECT_GT(centre.b, 100) << "the clear colour shows through: additive";
    EXPECT_EQ(renderer.stats().objectsDrawn, 20);
    EXPECT_EQ(renderer.stats().drawCalls, 1) << "all particles in one instanced call; additive ones cast no depth";
    // 0.6 s is longer than the fixed lifetime of 0.5 s, so the particles die in this single step
    // and the next frame shows the bare clear colour again.
    e.advance(0.6f);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_TRUE(near(pixel(draw(*display, renderer), kW / 2, kH / 2), {0, 0, 124}, 3));
}

// Runs each test above once per API. The generator's names become part of the test names, so they
// must be unique and contain only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Apis, WorldRendererTest, ::testing::Values(GraphicsApi::Desktop, GraphicsApi::Es),
                         [](const auto& info) { return info.param == GraphicsApi::Desktop ? "OpenGL" : "OpenGLES"; });

}  // namespace
}  // namespace shadeon
