// What the painter puts in the screen draw list for each kind of element.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "render/Screen.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiInputField.h"
#include "ui/UiSlider.h"
#include "ui/UiSystem.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

namespace shadeon::test {
namespace {

// One element at x 100..500, y 100..140 on a 1920 x 1080 canvas.
std::string scene(const std::string& components) {
    // The components are spliced in after a trailing comma, so pass at least one JSON object, and
    // separate several with commas.
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
        {"name": "E", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
         "pivot": [0, 0], "position": [100, 100], "size": [400, 40]}}, )" +
           components + "]}]}]}";
}

// Stricter than a pixel tolerance: the canvas scale is 1 here, so the expected coordinates come
// out as plain numbers.
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

class UiPainterTest : public UiFixture {
protected:
    // Loads a fresh scene, then paints it. The returned list belongs to the UI system and is
    // refilled by the next paint, so copy out any count or colour that must outlive a later call.
    const ScreenDrawList& paint(const std::string& components) {
        load(scene(components));
        return ui.paint();
    }
    // Declared in the derived fixture, so it is built after the world it refers to and destroyed
    // before it.
    UiSystem ui{world};
};

TEST_F(UiPainterTest, ImagesFillFromTheLeftWithTheirPictureAndClampedColour) {
    const ScreenDrawList& list =
        paint(R"({"type": "UiImage", "fields": {"picture": "panel", "fillAmount": 0.25, "color": [2, 0.5, -1, 0.5]}})");
    EXPECT_EQ(list.width, 1920);
    ASSERT_EQ(list.quads.size(), 1u);
    const ScreenQuad& q = list.quads[0];
    // A fill of 0.25 cuts the 400 pixel width to 100, and the uv width is cut by the same share,
    // so the picture is cropped and not squeezed.
    expectRect(q.rect, {100, 100, 100, 40});
    expectRect(q.uv, {0, 0, 0.25f, 1});
    // Each channel is clamped to 0..1 by itself: 2 becomes 1 and -1 becomes 0, while 0.5 stays.
    EXPECT_EQ(q.color, (Color{1, 0.5f, 0, 0.5f}));
    // A fatal check, because the lines below index the texture table with 0.
    ASSERT_EQ(q.texture, 0);
    EXPECT_EQ(list.textures[0].kind, ScreenTexture::Kind::Picture);
    EXPECT_EQ(list.textures[0].picture, "panel");
}

TEST_F(UiPainterTest, ImagesWithoutPictureAreFlatAndInvisibleOnesAreLeftOut) {
    // A texture of -1 means a flat quad with no entry in the texture table. Using at() makes an
    // empty list throw instead of reading past its end.
    EXPECT_EQ(paint(R"({"type": "UiImage"})").quads.at(0).texture, -1);
    EXPECT_TRUE(paint(R"({"type": "UiImage", "fields": {"color": [1, 1, 1, 0]}})").quads.empty());
    EXPECT_TRUE(paint(R"({"type": "UiImage", "fields": {"fillAmount": 0}})").quads.empty());
    EXPECT_TRUE(paint(R"({"type": "UiImage", "enabled": false})").quads.empty());
}

TEST_F(UiPainterTest, SliderDrawsTrackFillAndHandle) {
    const ScreenDrawList& list = paint(R"({"type": "UiSlider", "fields": {"value": 30, "maxValue": 40}})");
    ASSERT_EQ(list.quads.size(), 3u);
    expectRect(list.quads[0].rect, {100, 100, 400, 40});
    // 30 out of 0..40 is 0.75, and 0.75 * 400 = 300 pixels of fill, ending at x = 400.
    expectRect(list.quads[1].rect, {100, 100, 300, 40});
    expectRect(list.quads[2].rect, {400 - 30, 120 - 30, 60, 60});  // centred on the fill's end
    EXPECT_EQ(list.quads[1].color, UiPainter::kFill);
    // A progress bar (not interactable) has no handle.
    get<UiSlider>("Canvas/E").setInteractable(false);
    // Leaves the track and the fill.
    EXPECT_EQ(ui.paint().quads.size(), 2u);
}

TEST_F(UiPainterTest, SliderPartsUseTheirPicturesAndTheFillShowsItsShare) {
    const ScreenDrawList& list = paint(R"({"type": "UiSlider", "fields": {"value": 0.25, "trackPicture": "slider_track",
        "fillPicture": "slider_fill"}})");
    ASSERT_EQ(list.quads.size(), 3u);
    // The texture index has to be tested before the lookup, since a flat quad's -1 is no valid
    // position in the table.
    auto pictureOf = [&](const ScreenQuad& q) { return q.texture < 0 ? std::string("flat") : list.textures[q.texture].picture; };
    EXPECT_EQ(pictureOf(list.quads[0]), "slider_track");
    EXPECT_EQ(pictureOf(list.quads[1]), "slider_fill");
    expectRect(list.quads[1].uv, {0, 0, 0.25f, 1});  // the picture's left quarter, not squeezed
    // A fill with a picture is drawn in white, which keeps the picture's own colours, where the
    // flat fill takes kFill.
    EXPECT_EQ(list.quads[1].color, Color::white());
    EXPECT_EQ(pictureOf(list.quads[2]), "flat");  // no handle picture: the flat handle
}

TEST_F(UiPainterTest, ToggleShowsItsCheckOnlyWhenOn) {
    // Only the count is kept, because the second paint refills the same list and a held reference
    // would show the new state.
    const std::size_t off = paint(R"({"type": "UiToggle"})").quads.size();
    get<UiToggle>("Canvas/E").setIsOn(true);
    const ScreenDrawList& on = ui.paint();
    ASSERT_EQ(on.quads.size(), off + 1);
    // The box is 40 x 40 at (100, 100), and the check sits 10 pixels inside it on each side.
    expectRect(on.quads.back().rect, {110, 110, 20, 20});  // a square box of the rectangle's height
}

TEST_F(UiPainterTest, FocusedInputFieldBlinksItsCaretAfterTheText) {
    const ScreenDrawList& unfocused = paint(R"({"type": "UiInputField", "fields": {"text": "ab"}})");
    // Read before the field gets the focus, since the next paint overwrites the list behind this
    // reference.
    const std::size_t plain = unfocused.quads.size();
    // The point lies inside the element's x 100..500, y 100..140, so the press lands on the field
    // and gives it the focus.
    ui.press(UiSystem::kMouse, {200, 120});
    ui.release(UiSystem::kMouse, {200, 120});
    ASSERT_NE(ui.focused(), nullptr);
    const ScreenDrawList& on = ui.paint();  // time 0: the caret is shown
    ASSERT_EQ(on.quads.size(), plain + 1);
    const ScreenQuad caret = on.quads.back();
    // The caret is the last quad, so the one before it is the final letter of "ab".
    const ScreenQuad lastGlyph = on.quads[on.quads.size() - 2];
    EXPECT_EQ(caret.texture, -1);
    // The caret may overlap the last glyph by a pixel, and must start less than 20 pixels after
    // it.
    EXPECT_GE(caret.rect.x, lastGlyph.rect.xMax() - 1);
    EXPECT_LT(caret.rect.x, lastGlyph.rect.xMax() + 20);
    frames(40);  // two thirds of a second: the caret is off
    EXPECT_EQ(ui.paint().quads.size(), plain);
}

TEST_F(UiPainterTest, TextGlyphsSampleTheAtlasWithNormalisedCoordinates) {
    const ScreenDrawList& list = paint(R"({"type": "UiText", "fields": {"text": "Hi 中", "fontSize": 30,
        "color": [1, 0, 0, 1]}})");
    // Four characters give three quads because the space draws nothing, and the Latin and Chinese
    // glyphs share one atlas texture.
    ASSERT_EQ(list.quads.size(), 3u);
    ASSERT_EQ(list.textures.size(), 1u);
    const AlphaBitmap& atlas = *list.textures[0].alpha;
    for (const ScreenQuad& q : list.quads) {
        EXPECT_EQ(q.color, Color::red());
        EXPECT_GT(q.uv.width, 0);
        EXPECT_LE(q.uv.x + q.uv.width, 1);
        EXPECT_LE(q.uv.y + q.uv.height, 1);
        // One atlas texel per screen pixel.
        EXPECT_NEAR(q.uv.width * atlas.width, q.rect.width, 1e-3);
        EXPECT_NEAR(q.uv.height * atlas.height, q.rect.height, 1e-3);
    }
    // The text is centred in its rectangle, on one line.
    const float left = list.quads[0].rect.xMin(), right = list.quads[2].rect.xMax();
    // The rectangle's centre is 100 + 400 / 2 = 300. The slack is there because glyph quads hug
    // the ink, which need not be centred within the letters' advance widths.
    EXPECT_NEAR((left + right) / 2, 300, 4);
    // "H" and "i" both stand on the baseline, so their bottom edges agree.
    EXPECT_NEAR(list.quads[0].rect.yMin(), list.quads[1].rect.yMin(), 1);
}

TEST_F(UiPainterTest, FontSizeScalesWithTheCanvas) {
    paint(R"({"type": "UiText", "fields": {"text": "H", "fontSize": 40}})");
    const float big = ui.paint().quads.at(0).rect.height;
    world.provide<Screen>(nullptr);
    // Half of 1920 x 1080 both ways, so the scale is 0.5 and the 40 unit font is drawn at 20
    // pixels.
    Screen small(960, 540);
    world.provide<Screen>(&small);
    const float half = ui.paint().quads.at(0).rect.height;
    // The screen is a local that dies before the fixture's world and UI system, so the world's
    // pointer to it is cleared first.
    world.provide<Screen>(nullptr);
    EXPECT_NEAR(half, big / 2, 1);
}

TEST_F(UiPainterTest, ButtonImageShowsPressedAndDisabledStates) {
    paint(R"({"type": "UiImage", "fields": {"picture": "button"}}, {"type": "UiButton"})");
    const Color normal = ui.paint().quads.at(0).color;
    ui.press(0, {200, 120});
    const Color pressed = ui.paint().quads.at(0).color;
    // Ends the press without a release, so the colour read next shows the disabled state alone.
    ui.cancel(0);
    get<UiButton>("Canvas/E").setInteractable(false);
    const Color disabled = ui.paint().quads.at(0).color;
    EXPECT_EQ(normal, Color::white());
    // Pressing darkens the image, while disabling lowers its alpha.
    EXPECT_LT(pressed.r, normal.r);
    EXPECT_LT(disabled.a, normal.a);
}

TEST_F(UiPainterTest, TheWorldsScreenListIsPaintedEachFrameOnlyWhenAsked) {
    load(scene(R"({"type": "UiImage"})"));
    // The list published as a world service is the very one paint() returns. The call also paints
    // the image, which is the single quad still found after the element is switched off.
    ASSERT_EQ(world.tryService<ScreenDrawList>(), &ui.paint());
    world.find("Canvas/E")->setActive(false);
    frames(1);
    EXPECT_EQ(world.tryService<ScreenDrawList>()->quads.size(), 1u);  // as last painted
    // From here a world step repaints the list by itself, so the inactive element's quad goes away
    // without a call to paint().
    ui.setPaintEachFrame(true);
    frames(1);
    EXPECT_TRUE(world.tryService<ScreenDrawList>()->quads.empty());
}

TEST_F(UiPainterTest, AButtonWithoutPictureGetsTheDarkFace) {
    // A white flat box under the default white label would hide it.
    const ScreenDrawList& list = paint(R"({"type": "UiImage"}, {"type": "UiButton"})");
    // The face comes first so that the frame edges are drawn over it. The check is fatal because
    // quads 0 and 1 are read next.
    ASSERT_EQ(list.quads.size(), 5u);  // the face and its four frame edges
    EXPECT_EQ(list.quads[0].color, UiPainter::kBox);
    EXPECT_EQ(list.quads[1].color, UiPainter::kFrame);
}

}  // namespace
}  // namespace shadeon::test
