/*
 * Draws lists of screen quads over an otherwise empty world and reads the pixels back. A list
 * reaches the renderer either through the world, as a provided service, or as an argument to
 * draw(). Quads refer to textures by the index that addTexture() returns, and the renderer keeps
 * what it uploaded between frames, so several tests draw more than once with the same renderer.
 */
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "core/World.h"
#include "render/Camera.h"
#include "render/ScreenDrawList.h"
#include "render/WorldRenderer.h"

namespace shadeon {
namespace {

using testing::near;
using testing::pixel;

// The list is measured on a 200 x 100 screen; the display is 100 x 50, so everything halves.
constexpr int kW = 100, kH = 50;

class ScreenDrawListTest : public ::testing::Test {
protected:
    ScreenDrawListTest() {
        list.width = 200;
        list.height = 100;
    }
    // Builds a quad in list coordinates. The default texture of -1 means a flat colour; otherwise
    // pass an index from addTexture().
    ScreenQuad quad(Rect rect, Color color, int texture = -1) {
        ScreenQuad q;
        q.rect = rect;
        q.color = color;
        q.texture = texture;
        return q;
    }
    World world;
    ScreenDrawList list;
};

TEST_F(ScreenDrawListTest, QuadsBlendInListOrderScaledToTheTargetAndClipped) {
    SHADEON_OPEN_DISPLAY(display, kW, kH, GraphicsApi::Desktop);
    WorldRenderer renderer(*display);
    list.quads.push_back(quad({0, 0, 100, 100}, Color::red()));            // the left half
    // In display pixels this covers x 25 to 75 in the lower half, so it lies over red up to x = 50
    // and over black beyond that.
    list.quads.push_back(quad({50, 0, 100, 50}, {0, 0, 1, 0.5f}));          // half-transparent blue, lower middle
    ScreenQuad clipped = quad({0, 0, 200, 100}, Color::green());
    // Halved, the clip is x 75 to 100 in the top 25 rows. The probe at (90, 10) is inside it and
    // the one at (60, 10) is outside, though the quad itself covers both.
    clipped.clip = {150, 50, 50, 50};                                       // only the upper-right quarter
    list.quads.push_back(clipped);
    world.provide<ScreenDrawList>(&list);
    renderer.draw(world);
    const Image image = display->readPixels();
    // Image rows count from the top; list pixels from the bottom.
    EXPECT_TRUE(near(pixel(image, 10, 10), {255, 0, 0}, 2)) << "red on the left";
    // The mix is done on the stored colour values, so half of 255 gives 128. Blending in linear
    // light would give about 188.
    EXPECT_TRUE(near(pixel(image, 40, 40), {128, 0, 128}, 3)) << "blue half over red";
    EXPECT_TRUE(near(pixel(image, 60, 40), {0, 0, 128}, 3)) << "blue half over black";
    EXPECT_TRUE(near(pixel(image, 90, 10), {0, 255, 0}, 2)) << "green inside its clip";
    EXPECT_TRUE(near(pixel(image, 60, 10), {0, 0, 0}, 2)) << "nothing outside the clip";
    EXPECT_EQ(renderer.stats().screenQuads, 3);
    // The clipped quad needs a call of its own, which makes two calls for three quads.
    EXPECT_EQ(renderer.stats().drawCalls, 2) << "the two flat quads without a clip in one call";
    // The list is declared after the world and so is destroyed first; withdrawing it keeps the
    // world from holding a dangling pointer.
    world.provide<ScreenDrawList>(nullptr);
}

TEST_F(ScreenDrawListTest, CoverageBitmapsTintTheQuadAndReuploadWhenTheirVersionChanges) {
    SHADEON_OPEN_DISPLAY(display, kW, kH, GraphicsApi::Desktop);
    WorldRenderer renderer(*display);
    AlphaBitmap glyphs;
    glyphs.width = 2;
    glyphs.height = 1;
    glyphs.pixels = {255, 0};  // left texel covered
    glyphs.version = 1;
    ScreenTexture t;
    t.kind = ScreenTexture::Kind::Alpha;
    // The texture holds a pointer, not a copy, so the bitmap must outlive the draws and later
    // edits to it are visible to the renderer.
    t.alpha = &glyphs;
    const int texture = list.addTexture(t);
    ScreenQuad q = quad({0, 0, 200, 100}, Color::yellow(), texture);
    list.quads.push_back(q);
    renderer.draw(world, &list);
    Image image = display->readPixels();
    EXPECT_TRUE(near(pixel(image, 10, 25), {255, 255, 0}, 2)) << "covered: the quad's colour";
    EXPECT_TRUE(near(pixel(image, 90, 25), {0, 0, 0}, 2)) << "uncovered: what is below";

    // The pixels change but the version does not, so the renderer goes on using its earlier
    // upload. Whoever edits a bitmap must also change its version.
    glyphs.pixels = {0, 255};
    renderer.draw(world, &list);
    EXPECT_TRUE(near(pixel(display->readPixels(), 90, 25), {0, 0, 0}, 2)) << "the same version is not uploaded again";
    glyphs.version = 2;
    renderer.draw(world, &list);
    image = display->readPixels();
    EXPECT_TRUE(near(pixel(image, 10, 25), {0, 0, 0}, 2));
    EXPECT_TRUE(near(pixel(image, 90, 25), {255, 255, 0}, 2)) << "a new version is";
}

TEST_F(ScreenDrawListTest, MissingPicturesAndVideoFramesDrawTheStandIn) {
    SHADEON_OPEN_DISPLAY(display, kW, kH, GraphicsApi::Desktop);
    WorldRenderer renderer(*display);
    ScreenTexture still;
    still.picture = "no_such_picture";
    ScreenTexture video;
    video.picture = "no_such_clip";
    video.frame = 3;
    list.quads.push_back(quad({0, 0, 100, 100}, Color::white(), list.addTexture(still)));
    list.quads.push_back(quad({100, 0, 100, 100}, Color::white(), list.addTexture(video)));
    renderer.draw(world, &list);
    // The second frame would double the error count if a missing picture were reported on each
    // draw.
    renderer.draw(world, &list);
    const Image image = display->readPixels();
    for (int x : {2, 52}) {
        bool magenta = false;
        for (int y = 0; y < kH; ++y) magenta = magenta || near(pixel(image, x, y), {255, 0, 255}, 2);
        EXPECT_TRUE(magenta) << "column " << x;
    }
    EXPECT_TRUE(world.log().contains("picture 'no_such_picture': no file assets/pictures/no_such_picture.png", LogLevel::Error));
    EXPECT_TRUE(world.log().contains("video 'no_such_clip': no frame 3", LogLevel::Error));
    EXPECT_EQ(world.log().count(LogLevel::Error), 2u) << "each once";
}

}  // namespace
}  // namespace shadeon
