// The live loop under SDL's offscreen video driver and OpenAL Soft's null driver: a recorded
// session replays to the same trace, and closing the window during a background load ends the
// session with no thread left behind.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "LivePlay.h"
#include "Runner.h"
#include "SdlEvents.h"
#include "StandardWorld.h"
#include "TempDir.h"
#include "core/Application.h"
#include "core/DeviceSettings.h"
#include "core/SceneManager.h"
#include "core/StaticState.h"
#include "core/World.h"

namespace shadeon::app {
namespace {

namespace fs = std::filesystem;

int threadCount() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// The thread count once it reaches `expected`, or after two seconds. Under qemu's user mode a
// joined thread stays listed for a moment: qemu reports the exit before its own thread ends.
int settledThreadCount(int expected) {
    for (int i = 0; i < 200 && threadCount() != expected; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return threadCount();
}

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
SDL_Event key(SDL_Scancode code, bool down) { return test::keyEvent(code, down); }
constexpr auto motion = test::motionEvent;
constexpr auto button = test::buttonEvent;

class LivePlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
    void SetUp() override {
        resetStaticState();
    }
    void TearDown() override { resetStaticState(); }
    const shadeon::test::TempDir tmp{"live"};
    const fs::path dir = tmp.path();
};

// Played live with events arriving from SDL's queue, recorded, then replayed by the runner.
TEST_F(LivePlayTest, ARecordedSessionReplaysToTheSameTrace) {
    // The playground with keys and mouse look, and on a phone platform with the mouse as fingers
    // on the d-pad (lower left) and the jump button. A small window keeps the drawing cheap.
    struct Session {
        const char* platform;
        std::map<int, std::vector<SDL_Event>> events;  // pushed after the frame
    };
    const Session sessions[] = {
        {"desktop",
         {{2, {key(SDL_SCANCODE_W, true)}},
          {10, {motion(200, 100, 30, 0), motion(230, 100, 30, 4)}},
          {20, {key(SDL_SCANCODE_SPACE, true), key(SDL_SCANCODE_D, true)}},
          {23, {key(SDL_SCANCODE_SPACE, false)}},
          {35, {key(SDL_SCANCODE_W, false), key(SDL_SCANCODE_D, false), button(SDL_BUTTON_LEFT, true, 230, 100)}},
          {40, {button(SDL_BUTTON_LEFT, false, 230, 100)}}}},
        {"android",
         {{2, {button(SDL_BUTTON_LEFT, true, 78, 270 - 61)}},
          {4, {motion(78, 270 - 101, 0, -40)}},
          {30, {button(SDL_BUTTON_RIGHT, true, 410, 270 - 38)}},
          {33, {button(SDL_BUTTON_RIGHT, false, 410, 270 - 38)}},
          {40, {button(SDL_BUTTON_LEFT, false, 78, 270 - 101)}}}},
    };
    for (const Session& s : sessions) {
        SCOPED_TRACE(s.platform);
        resetStaticState();
        const std::string record = (dir / (std::string(s.platform) + ".input")).string();
        std::ostringstream live;
        PlayOptions o;
        o.scene = "playground";
        parsePlatform(s.platform, o.platform);
        o.screenWidth = 480;
        o.screenHeight = 270;
        o.seed = 7;
        o.recordFile = record;
        o.dataDir = (dir / "data").string();
        o.trace = &live;
        o.watch = {"Player"};
        o.maxFrames = 50;
        o.afterFrame = [&](int frame, StandardWorld&) {
            if (auto it = s.events.find(frame); it != s.events.end())
                for (const SDL_Event& e : it->second) push(e);
        };
        std::ostringstream err;
        ASSERT_EQ(playLive(o, err), 0) << err.str();

        resetStaticState();
        std::ostringstream replay, out, runErr;
        CommandLine cmd = parseCommandLine({"run", "--scene", "playground", "--platform", s.platform, "--seed", "7",
                                            "--screen", "480x270", "--fps", "60", "--frames", "50", "--input", record,
                                            "--data-dir", o.dataDir, "--trace", "-", "--watch", "Player"},
                                           out, runErr);
        ASSERT_EQ(cmd.command, CommandLine::Command::Run) << runErr.str();
        ASSERT_EQ(runTrace(cmd.run, replay, runErr), 0) << runErr.str();
        EXPECT_EQ(live.str(), replay.str());
        // The session moved and turned the player: its first and last reports differ.
        const std::string t = live.str();
        const auto first = t.find("\"object\":\"Player\"");
        const auto last = t.rfind("\"object\":\"Player\"");
        ASSERT_NE(first, std::string::npos);
        EXPECT_NE(t.substr(first, t.find('\n', first) - first), t.substr(last, t.find('\n', last) - last));
    }
}

TEST_F(LivePlayTest, ClosingTheWindowDuringABackgroundLoadLeavesNoThreadRunning) {
    const int before = threadCount();
    int during = 0;
    std::string sceneAtClose;
    PlayOptions o;
    o.scene = "LoadingScene0";  // prepares the first chapter beside the frames
    o.dataDir = (dir / "data").string();
    o.maxFrames = 600;
    int frames = 0;
    o.afterFrame = [&](int frame, StandardWorld& w) {
        frames = frame + 1;
        if (frame != 1) return;
        during = threadCount();
        sceneAtClose = w.world().scenes().activeSceneName();
        SDL_Event e{};
        e.type = SDL_QUIT;
        push(e);
    };
    std::ostringstream err;
    EXPECT_EQ(playLive(o, err), 0) << err.str();
    EXPECT_EQ(frames, 3);  // the frame after the close request is the last
    EXPECT_EQ(sceneAtClose, "LoadingScene0");
    EXPECT_GT(during, before);
    EXPECT_EQ(settledThreadCount(before), before);
}

TEST_F(LivePlayTest, AWindowResizeReachesTheScreenAndTheDrawing) {
    PlayOptions o;
    o.scene = "playground";
    o.dataDir = (dir / "data").string();
    o.screenWidth = 1024;
    o.screenHeight = 576;
    o.maxFrames = 3;
    std::vector<std::pair<int, int>> sizes;
    o.afterFrame = [&](int frame, StandardWorld& w) {
        sizes.emplace_back(w.screen().width(), w.screen().height());
        if (frame != 0) return;
        // The user drags the window to a new size: the GL window when drawing, else a stand-in
        // for the window system's event.
        if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
            SDL_SetWindowSize(window, 800, 500);
        } else {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
            e.window.data1 = 800;
            e.window.data2 = 500;
            push(e);
        }
    };
    std::vector<std::pair<int, int>> pictures;
    int lit = 0;  // pixels of the last picture that are not black
    o.onPicture = [&](int, const Image& picture) {
        pictures.emplace_back(picture.width, picture.height);
        lit = 0;
        for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
            lit += picture.rgba[i] > 8 || picture.rgba[i + 1] > 8 || picture.rgba[i + 2] > 8;
    };
    std::ostringstream err;
    ASSERT_EQ(playLive(o, err), 0) << err.str();
    const std::vector<std::pair<int, int>> expected{{1024, 576}, {800, 500}, {800, 500}};
    EXPECT_EQ(sizes, expected);
    if (pictures.empty()) GTEST_SKIP() << "no GL window here: " << err.str();
    // The frame buffer follows the window from the next drawing on.
    const std::vector<std::pair<int, int>> drawn{{1024, 576}, {800, 500}, {800, 500}};
    EXPECT_EQ(pictures, drawn);
    EXPECT_GT(lit, 800 * 500 / 10);  // the playground, not a black window
}

// The options menus' resolution reaches the window: the screen, the input and the drawing follow.
TEST_F(LivePlayTest, AResolutionChosenInTheSettingsResizesTheWindow) {
    PlayOptions o;
    o.scene = "playground";
    o.dataDir = (dir / "data").string();
    o.screenWidth = 640;
    o.screenHeight = 360;
    o.maxFrames = 4;
    std::vector<std::pair<int, int>> sizes;
    o.afterFrame = [&](int frame, StandardWorld& w) {
        sizes.emplace_back(w.screen().width(), w.screen().height());
        if (frame == 0) w.world().tryService<DeviceSettings>()->setResolution(480, 300, false);
    };
    std::vector<std::pair<int, int>> pictures;
    o.onPicture = [&](int, const Image& picture) { pictures.emplace_back(picture.width, picture.height); };
    std::ostringstream err;
    ASSERT_EQ(playLive(o, err), 0) << err.str();
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_EQ(sizes.front(), std::make_pair(640, 360));
    EXPECT_EQ(sizes.back(), std::make_pair(480, 300));
    if (pictures.empty()) GTEST_SKIP() << "no GL window here: " << err.str();
    EXPECT_EQ(pictures.front(), std::make_pair(640, 360));
    EXPECT_EQ(pictures.back(), std::make_pair(480, 300));
}

TEST(PlayCommandLineTest, OptionsAndBadValues) {
    std::ostringstream out, err;
    CommandLine c = parseCommandLine({"play", "--scene", "MENU", "--platform", "android", "--screen", "800x600",
                                      "--fullscreen", "--seed", "9", "--record", "r.input", "--data-dir", "d"},
                                     out, err);
    ASSERT_EQ(c.command, CommandLine::Command::Play) << err.str();
    EXPECT_EQ(c.play.scene, "MENU");
    EXPECT_EQ(c.play.platform, Platform::Android);
    EXPECT_EQ(c.play.screenWidth, 800);
    EXPECT_EQ(c.play.screenHeight, 600);
    EXPECT_TRUE(c.play.fullscreen);
    EXPECT_EQ(c.play.seed, 9u);
    EXPECT_EQ(c.play.recordFile, "r.input");
    EXPECT_EQ(c.play.dataDir, "d");
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"play", "--screen", "800"}, {"play", "--platform", "ios"}, {"play", "--frames", "3"}}) {
        std::ostringstream o2, e2;
        const CommandLine b = parseCommandLine(bad, o2, e2);
        EXPECT_EQ(b.command, CommandLine::Command::None) << bad[1];
        EXPECT_EQ(b.exitStatus, 2) << bad[1];
        EXPECT_NE(e2.str().find("shadeon:"), std::string::npos) << bad[1];
    }
}

}  // namespace
}  // namespace shadeon::app
