/*
 * Checks three scene scripts by what they leave behind: a volume panel joining a slider, a toggle,
 * a text and an audio source; a script that lowers the screen resolution; and one that replaces a
 * mesh with points given in the scene. Each test loads a small JSON scene, requires an empty
 * refusal text, then compares component or device state.
 */
#include "FlowFixture.h"
#include "SceneText.h"
#include "audio/AudioSource.h"
#include "core/Log.h"
#include "core/World.h"
#include "flow/AudioVolumeTest.h"
#include "render/MeshFilter.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

using namespace shadeon::game;

namespace flowtest {
namespace {

using namespace shadeon;
using test::componentAt;

// No volume is given for the slider or the source, so the 0.6 expected after the first frame is
// not set by this scene.
const char* kVolumePanel = R"({"objects": [
  {"name": "Panel", "components": [
    {"type": "AudioSource"},
    {"type": "AudioVolumeTest", "fields": {"adoClp": "door_opening", "adoSlider": "Slider", "adoVolumeTxt": "Percent",
                                           "adoMuteTgl": "Mute"}}]},
  {"name": "Slider", "components": [{"type": "UiSlider"}]},
  {"name": "Percent", "components": [{"type": "UiText"}]},
  {"name": "Mute", "components": [{"type": "UiToggle"}]}]})";

TEST_F(FlowTest, VolumePanelShowsThePercentAndMutes) {
    ASSERT_EQ(test::sceneRefusal(world, kVolumePanel), "");
    frames(1);
    auto& source = componentAt<AudioSource>(world, "Panel");
    auto& slider = componentAt<UiSlider>(world, "Slider");
    auto& text = componentAt<UiText>(world, "Percent");
    EXPECT_FLOAT_EQ(slider.value(), 0.6f);
    EXPECT_FLOAT_EQ(source.volume(), 0.6f);
    EXPECT_EQ(text.text(), "60.0%");
    EXPECT_TRUE(source.isPlaying());
    // Both ends of the slider, then a value that needs the decimal: 0.255 * 100 is shown as 25.5%.
    const std::pair<float, const char*> table[] = {{0, "0.0%"}, {1, "100.0%"}, {0.255f, "25.5%"}};
    for (const auto& [value, shown] : table) {
        SCOPED_TRACE(shown);
        slider.setValue(value);
        EXPECT_FLOAT_EQ(source.volume(), value);
        EXPECT_EQ(text.text(), shown);
    }
    // Mute silences the source and keeps the slider; unmuting brings the volume back.
    slider.setValue(0.8f);
    componentAt<UiToggle>(world, "Mute").setIsOn(true);
    EXPECT_TRUE(componentAt<AudioVolumeTest>(world, "Panel").muted());
    EXPECT_FLOAT_EQ(source.volume(), 0.0f);
    // Moving the slider while muted changes the text but not the source. Unmuting then takes the
    // slider's present 0.5, not the 0.8 it had when the mute began.
    slider.setValue(0.5f);
    EXPECT_FLOAT_EQ(source.volume(), 0.0f);
    EXPECT_EQ(text.text(), "50.0%");
    componentAt<UiToggle>(world, "Mute").setIsOn(false);
    EXPECT_FLOAT_EQ(source.volume(), 0.5f);
}

TEST_F(FlowTest, ScreenResolutionDropsToEightyPercent) {
    // Odd sizes show that the result is cut, not rounded: 1921 * 0.8 = 1536.8 gives 1536 and 1081
    // * 0.8 = 864.8 gives 864. Starting windowed makes the switch to full screen visible.
    standard.settings().setResolution(1921, 1081, false);
    ASSERT_EQ(test::sceneRefusal(world, R"({"objects": [{"name": "S", "components": [{"type": "fenbianlv"}]}]})"), "");
    frames(1);
    EXPECT_EQ(standard.settings().resolution(), (Resolution{1536, 864}));
    EXPECT_TRUE(standard.settings().fullScreen());
    EXPECT_EQ(standard.screen().width(), 1536);  // the screen follows the settings
    EXPECT_EQ(standard.screen().height(), 864);
}

TEST_F(FlowTest, DesignerMeshIsBuiltOrRefused) {
    struct Case {
        const char* what;
        const char* fields;
        const char* problem;  // "" when the mesh is built
    };
    // Three points allow indices 0 to 2, so 3 is the first one out of range. The uvs and normals
    // may be left out, but when given they need one entry per point; the last row has no
    // triangles, so only the count of normals can be at fault.
    const Case table[] = {
        {"a quad", R"("points": [[0,0,0],[1,0,0],[1,1,0],[0,1,0]], "triangles": [0,1,2,0,2,3],
                      "uvs": [[0,0],[1,0],[1,1],[0,1]], "normals": [[0,0,-1],[0,0,-1],[0,0,-1],[0,0,-1]])", ""},
        {"no uvs or normals", R"("points": [[0,0,0],[1,0,0],[1,1,0]], "triangles": [0,1,2])", ""},
        {"index out of range", R"("points": [[0,0,0],[1,0,0],[1,1,0]], "triangles": [0,1,3])", "out of range"},
        {"negative index", R"("points": [[0,0,0],[1,0,0],[1,1,0]], "triangles": [0,-1,2])", "out of range"},
        {"not a multiple of three", R"("points": [[0,0,0],[1,0,0],[1,1,0]], "triangles": [0,1])", "multiple of 3"},
        {"uvs short", R"("points": [[0,0,0],[1,0,0],[1,1,0]], "triangles": [0,1,2], "uvs": [[0,0]])", "uv:"},
        {"normals long", R"("points": [[0,0,0]], "triangles": [], "normals": [[0,0,1],[0,0,1]])", "normals:"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        world.log().clear();
        const std::string scene = std::string(R"({"objects": [{"name": "M", "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "GUI_Implementation", "fields": {)") +
                                  c.fields + "}}]}]}";
        // The scene is accepted even when the mesh data is bad: the problem goes to the log and
        // the filter keeps its Cube. No frame is run, so the mesh is built during the load.
        ASSERT_EQ(test::sceneRefusal(world, scene), "");
        const Mesh& mesh = componentAt<MeshFilter>(world, "M").mesh();
        if (*c.problem == 0) {
            EXPECT_EQ(world.log().count(LogLevel::Error), 0u);
            EXPECT_EQ(mesh.name, "M");
        } else {
            EXPECT_EQ(mesh.name, "Cube");  // kept
            ASSERT_EQ(world.log().count(LogLevel::Error), 1u);
            EXPECT_TRUE(world.log().contains(c.problem, LogLevel::Error)) << world.log().entries().back().text;
        }
    }
}

}  // namespace
}  // namespace flowtest
