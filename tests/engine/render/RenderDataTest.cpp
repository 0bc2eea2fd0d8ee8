/*
 * Loads small JSON scenes into a world and compares the resulting render components with the text,
 * field by field. The render classes are registered before each test, since the loader has to find
 * component types by name. Load errors come back as a string: the good scenes expect an empty one,
 * and the bad ones expect a message that says where the mistake is. Components without fields show
 * the defaults that a scene author gets by leaving a value out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "SceneText.h"
#include "core/ClassRegistry.h"
#include "core/SceneDescription.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/Render.h"
#include "render/SceneLighting.h"

namespace shadeon {
namespace {

using ::testing::HasSubstr;

class RenderDataTest : public ::testing::Test {
protected:
    // Runs before the body of each test in the fixture, so registering the same classes repeatedly
    // in one process has to be harmless.
    RenderDataTest() { registerRenderClasses(); }

    // Loads scene text; returns the refusal message, or "" when it loaded.
    std::string load(const std::string& text) { return test::sceneRefusal(world, text); }
    // Finds the component of type T on the object at the path. The reference points into the
    // fixture's world, so it is good only while that scene stays loaded.
    template <class T>
    T& get(const char* path) {
        return test::componentAt<T>(world, path);
    }

    World world;
};

TEST_F(RenderDataTest, ComponentsTakeTheirFieldsFromSceneData) {
    ASSERT_EQ(load(R"({"objects": [
        {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
            "orthographic": true, "fieldOfView": 40, "orthographicSize": 2.5, "nearClip": 0.1, "farClip": 50,
            "viewport": [0, 0.5, 1, 0.5], "depth": -1, "cullingMask": 4294967295, "depthTextureMode": "DepthNormals",
            "clearColor": "#336699"}}]},
        {"name": "Default", "components": [{"type": "Camera"}]},
        {"name": "Lamp", "components": [{"type": "Light", "enabled": false, "fields": {
            "kind": "Spot", "intensity": 2, "color": [1, 0.5, 0], "range": 25, "spotAngle": 45}}]},
        {"name": "Crate", "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
            {"type": "MeshRenderer", "fields": {"materials": [
                {"color": [1, 0, 0], "mainTexture": "brick", "shaderName": "Unlit"}, null, {}]}}]},
        {"name": "Wedge", "components": [
            {"type": "MeshFilter", "fields": {"mesh": {"name": "wedge", "vertices": [[0, 0, 0], [0, 2, 0], [3, 0, 0]],
                                                        "uv": [[0, 0], [0, 1], [1, 0]], "triangles": [0, 1, 2]}}},
            {"type": "MeshRenderer", "enabled": false}]}]})"),
              "");

    const Camera& eye = get<Camera>("Eye");
    EXPECT_TRUE(eye.orthographic);
    EXPECT_FLOAT_EQ(eye.fieldOfView, 40);
    EXPECT_FLOAT_EQ(eye.orthographicSize, 2.5f);
    EXPECT_FLOAT_EQ(eye.nearClip, 0.1f);
    EXPECT_FLOAT_EQ(eye.farClip, 50);
    EXPECT_EQ(eye.viewport, (Rect{0, 0.5f, 1, 0.5f}));
    EXPECT_FLOAT_EQ(eye.depth, -1);
    // 4294967295 is 2^32 - 1, which does not fit a signed 32-bit integer, so the mask has to be
    // read as unsigned.
    EXPECT_EQ(eye.cullingMask, 0xFFFFFFFFu);
    EXPECT_EQ(eye.depthTextureMode, DepthTextureMode::DepthNormals);
    // Each pair of hex digits is one channel divided by 255: 0x33 is 51, or 0.2, 0x66 gives 0.4
    // and 0x99 gives 0.6. With no fourth pair, alpha is 1.
    EXPECT_EQ(eye.clearColor, (Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}));
    // Two cameras are loaded, and the one whose object carries the MainCamera tag is chosen.
    EXPECT_EQ(mainCamera(world), &eye);

    // This camera has no fields record at all, so these are the values a new camera starts with.
    const Camera& plain = get<Camera>("Default");
    EXPECT_FALSE(plain.orthographic);
    EXPECT_FLOAT_EQ(plain.fieldOfView, 60);
    EXPECT_FLOAT_EQ(plain.orthographicSize, 5);
    EXPECT_FLOAT_EQ(plain.nearClip, 0.3f);
    EXPECT_FLOAT_EQ(plain.farClip, 1000);
    EXPECT_EQ(plain.viewport, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(plain.cullingMask, 0xFFFFFFFFu);
    EXPECT_EQ(plain.depthTextureMode, DepthTextureMode::None);

    const Light& lamp = get<Light>("Lamp");
    // The enabled flag stands beside "fields" in the component's record, not inside it.
    EXPECT_FALSE(lamp.enabled());
    EXPECT_EQ(lamp.kind, LightKind::Spot);
    EXPECT_FLOAT_EQ(lamp.intensity, 2);
    // A colour given as three numbers gets alpha 1.
    EXPECT_EQ(lamp.color, (Color{1, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(lamp.range, 25);
    EXPECT_FLOAT_EQ(lamp.spotAngle, 45);

    MeshRenderer& crate = get<MeshRenderer>("Crate");
    EXPECT_TRUE(crate.enabled());
    // A null entry keeps its slot empty instead of being dropped, so the {} after it still lands
    // in slot 2. That empty record makes a default material, which is not the same as no material.
    ASSERT_EQ(crate.materialCount(), 3u);
    EXPECT_EQ(*crate.sharedMaterial(0), (Material{Color::red(), "brick", "Unlit"}));
    EXPECT_EQ(crate.sharedMaterial(1), nullptr);
    EXPECT_EQ(*crate.sharedMaterial(2), Material{});
    // 24 vertices are four for each of the six faces. Faces do not share corners, because each
    // needs its own normals and texture coordinates.
    EXPECT_EQ(get<MeshFilter>("Crate").mesh().vertices.size(), 24u);
    EXPECT_EQ(crate.filter(), &get<MeshFilter>("Crate"));

    const Mesh& wedge = get<MeshFilter>("Wedge").mesh();
    EXPECT_EQ(wedge.name, "wedge");
    EXPECT_EQ(wedge.triangles, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(wedge.uv.size(), 3u);
    // The box is derived from the vertices: x runs from 0 to 3, y from 0 to 2, and z stays 0.
    EXPECT_EQ(wedge.bounds(), Bounds::fromMinMax({0, 0, 0}, {3, 2, 0}));
    EXPECT_FALSE(get<MeshRenderer>("Wedge").enabled());
}

TEST_F(RenderDataTest, DrawingSettingsComeFromSceneData) {
    ASSERT_EQ(load(R"({"objects": [
        {"name": "Gui", "components": [{"type": "Camera", "fields": {"clear": "Depth"}}]},
        {"name": "Torch", "components": [{"type": "Light", "fields": {"kind": "Spot", "shadows": true}}]},
        {"name": "Ball", "components": [{"type": "MeshFilter", "fields": {"mesh": "Sphere"}}]},
        {"name": "Lighting", "components": [{"type": "SceneLighting", "fields": {
            "ambient": [0.1, 0.2, 0.3], "fog": true, "fogColor": [0, 0, 0.1], "fogStart": 2, "fogEnd": 20}}]},
        {"name": "Plain", "components": [{"type": "SceneLighting"}, {"type": "Light"}, {"type": "Camera"}]}]})"),
              "");
    EXPECT_EQ(get<Camera>("Gui").clear, CameraClear::Depth);
    // The object "Plain" has its components without fields, so its checks pair each setting above
    // with its default: clear to colour, no shadows, no fog.
    EXPECT_EQ(get<Camera>("Plain").clear, CameraClear::Color);
    EXPECT_TRUE(get<Light>("Torch").shadows);
    EXPECT_FALSE(get<Light>("Plain").shadows);
    EXPECT_EQ(get<MeshFilter>("Ball").mesh().name, "Sphere");
    const SceneLighting& l = get<SceneLighting>("Lighting");
    EXPECT_EQ(l.ambient, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_TRUE(l.fog);
    EXPECT_EQ(l.fogColor, (Color{0, 0, 0.1f, 1}));
    EXPECT_FLOAT_EQ(l.fogStart, 2);
    EXPECT_FLOAT_EQ(l.fogEnd, 20);
    EXPECT_FALSE(get<SceneLighting>("Plain").fog);
}

TEST_F(RenderDataTest, BadRenderDataIsRefusedNamingTheField) {
    // Wraps one component in the smallest scene that can hold it. The type is put in quotes, but
    // the fields are inserted as raw JSON, so a case can pass a value of any shape.
    auto component = [](const std::string& type, const std::string& fields) {
        return R"({"objects": [{"name": "Thing", "components": [{"type": ")" + type + R"(", "fields": )" + fields + "}]}]}";
    };
    // Each message is the part of the refusal that points at the mistake, down to the array
    // element, as in materials[0].colour. In the triangle case the mesh has one vertex, so 0 is
    // the only valid index and the third entry, triangles[2], is the one reported.
    const struct {
        std::string type, fields, message;
    } cases[] = {
        {"Camera", R"({"depthTextureMode": "Stencil"})", R"(field "depthTextureMode")"},
        {"Camera", R"({"cullingMask": -1})", R"(field "cullingMask")"},
        {"Camera", R"({"viewport": [0, 0, 1]})", R"(field "viewport")"},
        {"Light", R"({"kind": "Torch"})", R"(field "kind")"},
        {"Camera", R"({"clear": "Stencil"})", R"(field "clear")"},
        {"SceneLighting", R"({"fogEnd": "far"})", R"(field "fogEnd")"},
        {"MeshRenderer", R"({"materials": [{"colour": [1, 0, 0]}]})", R"(field "materials[0].colour")"},
        {"MeshRenderer", R"({"materials": ["brick"]})", "expected a material record or null"},
        {"MeshFilter", R"({"mesh": "Teapot"})", "unknown built-in mesh \"Teapot\""},
        {"MeshFilter", R"({"mesh": {"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]}})",
         "bad mesh: triangles[2]: index 1 out of range (1 vertices)"},
        {"MeshFilter", R"({"mesh": {"vertices": [[0, 0]]}})", R"(field "mesh.vertices[0]")"},
    };
    for (const auto& c : cases) {
        // The cases load into the same world one after another, so a refused scene must leave it
        // fit for the next load.
        const std::string message = load(component(c.type, c.fields));
        EXPECT_THAT(message, HasSubstr(c.message)) << c.fields;
        // The refusal must also name the object, since a field name alone would not locate the
        // mistake in a large scene.
        EXPECT_THAT(message, HasSubstr("object \"Thing\"")) << c.fields;
    }
    EXPECT_THAT(load(component("Renderer", "{}")), HasSubstr("Renderer")) << "the abstract base is not a component type";
}

}  // namespace
}  // namespace shadeon
