#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "CommandLine.h"
#include "StandardWorld.h"
#include "TempDir.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "horror/AI.h"
#include "map/MapCommand.h"
#include "map/MapPicture.h"
#include "map/RunRecord.h"
#include "physics/CharacterController.h"
#include "render/ImageFile.h"

using namespace shadeon::game;

using namespace shadeon;
using namespace shadeon::app;

namespace {

const std::string kContent = SHADEON_SOURCE_DIR "/tests/app/data";

// One character per map cell: '#' wall, 'v' story volume, 'o' a marker's white, '*' a path, '.' floor.
char classify(const Image& image, int x, int y) {
    const uint8_t* p = image.at(x, y);
    auto near = [&](int r, int g, int b) { return std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < 24; };
    if (near(200, 200, 200)) return '#';
    if (near(44, 44, 50)) return '.';
    if (near(92, 65, 118)) return 'v';  // story purple at 45 % over the floor
    if (near(230, 230, 230)) return 'o';
    return '*';
}

// The picture sampled at metre cells: rows at the given z, columns x = -0.5, 0.5, ... 10.5 (twelve).
std::string sample(const Image& image, const map::MapPanel& panel, std::initializer_list<float> rows) {
    std::string out;
    for (float z : rows) {
        for (float x = -0.5f; x < 11; x += 1) {
            const int px = panel.left + int((x - panel.minX) * panel.pixelsPerMetre);
            const int py = panel.top + int((panel.maxZ - z) * panel.pixelsPerMetre);
            out += classify(image, px, py);
        }
        out += '\n';
    }
    return out;
}

TEST(RunMap, DrawsTheWallTheVolumeAndThePathWhereTheyStand) {
    StandardWorldSettings settings;
    settings.contentDir = kContent;
    StandardWorld standard(settings);
    ASSERT_TRUE(standard.world().scenes().loadSceneNow("MapWalk"));
    const map::RunRecord run = map::recordRun(standard.world(), 240, 60);  // the walker reaches x 9.1
    ASSERT_EQ(run.events.size(), 1u);
    EXPECT_EQ(run.events[0].kind, map::MapEvent::Kind::Story);
    EXPECT_EQ(run.events[0].what, "Lock");
    EXPECT_NEAR(run.events[0].where.x, 4.0f, 0.2f);

    map::MapStyle style;
    style.pixelsPerMetre = 8;
    std::vector<map::MapPanel> panels;
    const Image image = map::drawRunMap(standard.world(), run, {{0, 4}}, style, &panels);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(sample(image, panels[0], {3.0f, 0.0f, -0.5f}),
              "############\n"  // the wall, x -1 to 11
              ".***oo****..\n"  // the path from x 0 to 9.1, the entry marker at x 4
              ".....vv.....\n"); // the volume, x 4 to 6
    // The path's colour runs with time: blue at the start, red at the end.
    const auto at = [&](float x) {
        return image.at(panels[0].left + int((x - panels[0].minX) * 8), panels[0].top + int((panels[0].maxZ - 0) * 8));
    };
    EXPECT_GT(at(0.5f)[2], at(0.5f)[0]);
    EXPECT_GT(at(8.9f)[0], at(8.9f)[2]);
}

// A catch is a ghost's aiziji switched off within its reach of the player; a level switching a
// far ghost's marker off (a success panel hiding the ghosts, say) is no catch, nor is one of a
// ghost on the storey below, however close it stands under the player.
TEST(RunMap, MarksACatchOnlyWithinTheGhostsReach) {
    StandardWorld standard;
    World& world = standard.world();
    SceneObject& player = world.createObject("Player");
    player.addComponent<CharacterController>();
    player.transform().setPosition({0, 5, 0});
    const char* names[3] = {"Near", "Far", "Below"};
    const Vec3 places[3] = {{0.8f, 4, 0}, {20, 4, 0}, {0.2f, 0, 0}};
    SceneObject* markers[3];
    for (int i = 0; i < 3; ++i) {
        markers[i] = &world.createObject(std::string(names[i]) + "Alive");
        SceneObject& ghost = world.createObject(names[i]);
        ghost.transform().setPosition(places[i]);
        ghost.addComponent<AI>().aiziji = markers[i];
    }
    map::RunRecorder recorder(world);
    recorder.afterFrame(0.1);
    recorder.afterFrame(0.2);
    for (SceneObject* marker : markers) marker->setActive(false);
    recorder.afterFrame(0.3);
    const auto& events = recorder.record().events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, map::MapEvent::Kind::Caught);
    EXPECT_EQ(events[0].what, "Near");
    EXPECT_DOUBLE_EQ(events[0].time, 0.3);
    ASSERT_EQ(recorder.record().ghosts.size(), 3u);
    EXPECT_EQ(recorder.record().player.points.size(), 3u);
}

TEST(RunMap, CommandWritesThePictureOrNamesTheProblem) {
    const shadeon::test::TempDir tmp("map");
    const std::string out = (tmp / "walk.png").string();
    struct Case {
        MapOptions options;
        int status;
        const char* message;
    };
    MapOptions good;
    good.scene = "MapWalk", good.seconds = 1, good.out = out, good.contentDir = kContent,
    good.dataDir = (tmp / "data").string();
    MapOptions noScene = good;
    noScene.scene = "NoSuchScene";
    MapOptions badOut = good;
    badOut.out = "/no/such/folder/walk.png";
    for (const Case& c : {Case{good, 0, "1 band, 1 events"}, Case{noScene, 2, "no scene 'NoSuchScene'"},
                          Case{badOut, 2, "--out"}}) {
        std::ostringstream o, e;
        EXPECT_EQ(runMap(c.options, o, e), c.status);
        EXPECT_NE((o.str() + e.str()).find(c.message), std::string::npos) << o.str() << e.str();
    }
    Image written;
    std::string error;
    ASSERT_TRUE(readImageFile(out, written, error)) << error;
    EXPECT_GE(written.width, 780);
}

TEST(RunMap, CommandLineReadsTheBandOrNamesTheProblem) {
    struct Case {
        std::vector<std::string> args;
        int status;  // 0: parsed as a map command
        const char* message;
    };
    for (const Case& c : {Case{{"map", "--scene", "MapWalk", "--out", "m.png", "--band", "4:8"}, 0, ""},
                          Case{{"map", "--scene", "MapWalk", "--out", "m.png", "--band", "8:4"}, 2, "LOW below HIGH"},
                          Case{{"map", "--scene", "MapWalk", "--out", "m.png", "--band", "x"}, 2, "--band"},
                          Case{{"map", "--scene", "MapWalk"}, 2, "--out"},
                          Case{{"map", "--scene", "MapWalk", "--out", "m.png", "--seconds", "0"}, 2, "above 0"}}) {
        std::ostringstream out, err;
        const CommandLine cmd = parseCommandLine(c.args, out, err);
        if (c.status == 0) {
            ASSERT_EQ(cmd.command, CommandLine::Command::Map) << err.str();
            EXPECT_EQ(cmd.map.bandLow.value_or(-1), 4.0f);
            EXPECT_EQ(cmd.map.bandHigh.value_or(-1), 8.0f);
        } else {
            EXPECT_EQ(cmd.command, CommandLine::Command::None);
            EXPECT_EQ(cmd.exitStatus, c.status);
            EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        }
    }
}

}  // namespace
