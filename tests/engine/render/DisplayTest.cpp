/*
 * Opens headless displays for desktop OpenGL and OpenGL ES, draws a world through each and reads
 * the pixels back, and checks that a window that cannot open reports why.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "DrawTestSupport.h"
#include "core/World.h"
#include "render/Camera.h"
#include "render/WorldRenderer.h"

namespace shadeon {
namespace {

using testing::near;
using testing::pixel;

TEST(DisplayTest, HeadlessDisplaysSpeakBothInterfacesAndResize) {
    for (GraphicsApi api : {GraphicsApi::Desktop, GraphicsApi::Es}) {
        SHADEON_OPEN_DISPLAY(display, 32, 16, api);
        EXPECT_TRUE(display->headless());
        EXPECT_EQ(display->windowId(), 0u);
        const std::string what = display->describe();
        EXPECT_NE(what.find(api == GraphicsApi::Es ? "OpenGL ES 3" : "Core Profile"), std::string::npos) << what;

        World world;
        world.createObject("Camera").addComponent<Camera>().clearColor = Color::white();
        WorldRenderer renderer(*display);
        display->resize(0, 8);
        EXPECT_EQ(display->width(), 1) << "sizes below one pixel are raised";
        display->resize(40, 20);
        // The new size and the sample count are both set after the renderer was built, so the draw
        // has to pick them up. Pixel (39, 19), read below, would lie outside the first 32 x 16
        // image.
        display->setSamples(4);
        renderer.draw(world);
        const Image image = display->readPixels();
        ASSERT_EQ(image.width, 40);
        ASSERT_EQ(image.height, 20);
        EXPECT_TRUE(near(pixel(image, 39, 19), {255, 255, 255}, 0));
        EXPECT_EQ(image.at(0, 0)[3], 255) << "opaque";
    }
}

TEST(DisplayTest, AWindowWithoutAVideoDeviceIsAnErrorNotACrash) {
    // SDL's offscreen-less "dummy" driver has no GL: opening must fail with a reason.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    EXPECT_EQ(Display::openWindow({}, error), nullptr);
    EXPECT_NE(error, "");
    // The environment belongs to the whole process, so the override must not reach later tests.
    // The EXPECT checks above carry on after a failure, so they cannot skip this line.
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace shadeon
