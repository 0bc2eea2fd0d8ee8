/*
 * Checks how canvases are scaled to a screen and where the layout then puts each element's
 * rectangle. A test loads scene text into the fixture's world, runs the layout for a screen size,
 * and looks boxes up by object path to compare them with values worked out by hand. Rectangles are
 * in screen pixels with y pointing up, so an element's y is its bottom edge. Boxes reflect the
 * last update, so a new screen size needs a new update before anything is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "UiTestSupport.h"
#include "ui/UiCanvas.h"
#include "ui/UiLayout.h"

namespace shadeon::test {
namespace {

// Rectangles compared to a tenth of a pixel.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.1f) << what;
    EXPECT_NEAR(got.y, want.y, 0.1f) << what;
    EXPECT_NEAR(got.width, want.width, 0.1f) << what;
    EXPECT_NEAR(got.height, want.height, 0.1f) << what;
}

class UiLayoutTest : public UiFixture {
protected:
    // Throws instead of returning null, so a wrong path or an element the layout skipped ends the
    // test with that path in the message. The reference points into the layout's own box, so take
    // it after the update being checked.
    const Rect& rectOf(const char* path) {
        const SceneObject* o = world.find(path);
        const UiBox* box = o ? layout.find(*o) : nullptr;
        if (!box) throw std::logic_error(std::string("not laid out: ") + path);
        return box->rect;
    }
    UiLayout layout;
};

TEST(UiCanvasScale, BlendsWidthAndHeightFits) {
    // The scale is (w / refW)^(1 - match) * (h / refH)^match. For 2400 x 1080 the ratios are 1.25
    // and 1: match 0 gives 1.25, match 1 gives 1, and 0.5 gives sqrt(1.25) = 1.118034. A match of
    // 7 counts as 1, leaving the height ratio 640 / 1080 = 0.5925926.
    struct Case {
        float w, h, match, scale;
    } cases[] = {
        {1920, 1080, 0.5f, 1},       {3840, 2160, 0.5f, 2},        {2400, 1080, 0, 1.25f},
        {2400, 1080, 1, 1},          {2400, 1080, 0.5f, 1.118034f}, {960, 640, 0.5f, 0.5443311f},
        {1280, 720, 0.25f, 0.6666667f}, {960, 640, 7, 0.5925926f},  // match is kept within 0..1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(canvasScale({c.w, c.h}, {1920, 1080}, c.match), c.scale, 1e-5f) << c.w << "x" << c.h << " " << c.match;
    // A reference width of 0 has no usable ratio, so the scale falls back to 1 and not to
    // infinity.
    EXPECT_FLOAT_EQ(canvasScale({1920, 1080}, {0, 1080}, 0.5f), 1);  // a degenerate reference
}

// Anchors at corners, edges, a stretch and a nested corner, on the screens players have.
TEST_F(UiLayoutTest, AnchorsFollowEveryScreenShape) {
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
        {"name": "TopLeft", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1],
            "pivot": [0, 1], "position": [20, -30], "size": [200, 100]}}]},
        {"name": "Stretch", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
            "size": [-40, -40]}}]},
        {"name": "BottomBar", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0],
            "pivot": [0.5, 0], "position": [0, 10], "size": [0, 50]}}]},
        {"name": "Panel", "components": [{"type": "UiRect", "fields": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
            "pivot": [1, 0.5], "position": [-10, 0], "size": [400, 300]}}],
         "children": [{"name": "Corner", "components": [{"type": "UiRect", "fields": {"anchorMin": [1, 1],
            "anchorMax": [1, 1], "pivot": [1, 1], "size": [50, 50]}}]}]}]}]})");
    const struct {
        float w, h;
    } screens[] = {{1920, 1080}, {2400, 1080}, {1280, 720}, {960, 640}};
    for (const auto& sc : screens) {
        const std::string at = std::to_string(int(sc.w)) + "x" + std::to_string(int(sc.h)) + " ";
        layout.update(world, {sc.w, sc.h});
        // Equals canvasScale at match 0.5 against 1920 x 1080, computed separately here. Positions
        // and sizes from the scene are multiplied by it, while anchors are fractions of the
        // parent's real pixels.
        const float s = std::sqrt(sc.w / 1920 * (sc.h / 1080));
        expectRect(rectOf("Canvas"), {0, 0, sc.w, sc.h}, at + "Canvas");
        // The pivot is the top left corner, 30 units below the screen's top, so the bottom edge
        // lies 30 + 100 = 130 units down.
        expectRect(rectOf("Canvas/TopLeft"), {20 * s, sc.h - 130 * s, 200 * s, 100 * s}, at + "TopLeft");
        // With stretched anchors, size is added to the anchored span: -40 takes 20 units off each
        // side.
        expectRect(rectOf("Canvas/Stretch"), {20 * s, 20 * s, sc.w - 40 * s, sc.h - 40 * s}, at + "Stretch");
        // A size of 0 across stretched anchors keeps the full screen width, which is why sc.w is
        // not scaled.
        expectRect(rectOf("Canvas/BottomBar"), {0, 10 * s, sc.w, 50 * s}, at + "BottomBar");
        // The right edge is 10 units inside the screen, so the left edge is 10 + 400 = 410 units
        // in. The pivot at half height puts 150 units below the middle.
        expectRect(rectOf("Canvas/Panel"), {sc.w - 410 * s, sc.h / 2 - 150 * s, 400 * s, 300 * s}, at + "Panel");
        // Anchored to the panel and not to the screen: the panel's top right corner is at (w -
        // 10s, h/2 + 150s), and the 50 unit square hangs left of and below it.
        expectRect(rectOf("Canvas/Panel/Corner"), {sc.w - 60 * s, sc.h / 2 + 100 * s, 50 * s, 50 * s}, at + "Corner");
    }
}

// Scenes written before rectangles existed: a "UI" layer root is a default canvas, elements sit
// at their transform's x and y from the parent's centre with a size for their kind, and a
// button's label fills the button.
TEST_F(UiLayoutTest, ElementsWithoutRectanglesGetDefaults) {
    load(R"({"objects": [{"name": "Canvas", "layer": 5, "children": [
        {"name": "Title", "position": [0, 480, 0], "components": [{"type": "UiText"}]},
        {"name": "Play", "position": [-600, 400, 0], "components": [{"type": "UiImage"}, {"type": "UiButton"}],
         "children": [{"name": "Label", "components": [{"type": "UiText"}]}]},
        {"name": "Bar", "position": [0, -100, 0], "components": [{"type": "UiSlider"}]},
        {"name": "Group", "position": [100, 0, 0], "children": [
            {"name": "Tick", "components": [{"type": "UiToggle"}]}]}]}]})");
    layout.update(world, {1280, 720});
    // 1280 / 1920 and 720 / 1080 are both 2/3, so one ratio is the whole scale.
    const float s = 1280.0f / 1920;
    expectRect(rectOf("Canvas/Title"), {640 - 800 * s, 360 + 480 * s - 50 * s, 1600 * s, 100 * s}, "Title");
    // In numbers: the centre is at 640 - 400 = 240 and 360 + 266.7 = 626.7, and the 360 x 90
    // default becomes 240 x 60, giving x 120 and y 596.7.
    const Rect play{640 - 600 * s - 180 * s, 360 + 400 * s - 45 * s, 360 * s, 90 * s};
    expectRect(rectOf("Canvas/Play"), play, "Play");
    expectRect(rectOf("Canvas/Play/Label"), play, "Label");
    expectRect(rectOf("Canvas/Bar"), {640 - 300 * s, 360 - 100 * s - 16 * s, 600 * s, 32 * s}, "Bar");
    expectRect(rectOf("Canvas/Group"), {100 * s, 0, 1280, 720}, "Group");  // a plain group fills its parent
    // The group's shift carries down to its child: the centre is at 66.7 + 640 = 706.7, and half
    // of the 32 pixel box puts x at 690.7.
    expectRect(rectOf("Canvas/Group/Tick"), {100 * s + 640 - 24 * s, 360 - 24 * s, 48 * s, 48 * s}, "Tick");
}

TEST_F(UiLayoutTest, TreesAreDrawnByCanvasOrderThenSceneOrderAndSkipWhatIsHidden) {
    // "Plain" has no canvas component and sorts as order 0, between -1 and 2. "World" has neither
    // a canvas nor the UI layer, and "Off" has its canvas disabled, so neither tree yields boxes.
    load(R"({"objects": [
        {"name": "Front", "components": [{"type": "UiCanvas", "fields": {"order": 2}}],
         "children": [{"name": "A"}]},
        {"name": "World", "children": [{"name": "NotUi", "components": [{"type": "UiText"}]}]},
        {"name": "Back", "components": [{"type": "UiCanvas", "fields": {"order": -1}}],
         "children": [{"name": "B", "children": [{"name": "B1"}]}, {"name": "Hidden", "active": false}]},
        {"name": "Plain", "layer": 5, "children": [{"name": "C"}]},
        {"name": "Off", "components": [{"type": "UiCanvas", "enabled": false}], "children": [{"name": "D"}]}]})");
    layout.update(world, {1920, 1080});
    std::vector<std::string> order;
    for (const UiBox& b : layout.boxes()) order.push_back(b.object->path());
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "Back/B", "Back/B/B1", "Plain", "Plain/C", "Front", "Front/A"}));
    // A parent is an index into boxes(): B1 is box 2 and its parent B is box 1.
    EXPECT_EQ(layout.boxes()[2].parent, 1);
    EXPECT_EQ(layout.boxes()[2].canvas, 0);
}

}  // namespace
}  // namespace shadeon::test
