// The chapters' HUD along their walkthroughs and a catch: every few frames, the screen rectangles of the
// visible texts (as the UI layout places them) never overlap, so that every hint, note and label
// shown at one moment can be read. The chapter's "Canvas" and the other UI trees of the scene
// (the opening's captions) count alike. Checked on a 16:9 screen, a wide phone (less height) and
// a 3:2 one (less width).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "StandardWorld.h"
#include "TempDir.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "input/InputScript.h"
#include "input/ScriptedInputBackend.h"
#include "ui/UiText.h"

namespace shadeon::app {
namespace {

struct Walk {
    const char* scene;
    const char* script;
    int frames;  // at 60 fps
    int width, height;
};

void PrintTo(const Walk& w, std::ostream* os) { *os << w.scene << " at " << w.width << "x" << w.height; }

// A text counts when it is laid out (active), enabled, has content and is not see-through.
bool visibleText(const SceneObject& o) {
    const UiText* t = o.getComponent<UiText>();
    return t && t->enabled() && !t->text().empty() && t->color().a > 0.01f;
}

// More than touching: rectangles that share only an edge leave both texts readable.
bool overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    return w > 0.5f && h > 0.5f;
}

class ChapterHud : public ::testing::TestWithParam<Walk> {};

TEST_P(ChapterHud, VisibleTextsNeverOverlapAlongTheWalkthrough) {
    const Walk& w = GetParam();
    StandardWorldSettings settings;
    settings.contentDir = SHADEON_SOURCE_DIR;
    const shadeon::test::TempDir data("hud");
    settings.dataDir = data.string();
    settings.screenWidth = w.width;
    settings.screenHeight = w.height;
    StandardWorld standard(std::move(settings));
    ScriptedInputBackend input(InputScript::load(std::string(SHADEON_SOURCE_DIR) + "/config/" + w.script));
    standard.inputSystem().setScriptedBackend(&input);
    World& world = standard.world();
    ASSERT_TRUE(world.scenes().loadSceneNow(w.scene));

    // Each overlapping pair once, with the first frame it was seen in.
    std::set<std::string> reported;
    std::ostringstream faults;
    for (int frame = 0; frame < w.frames; ++frame) {
        world.step(1.0 / 60);
        if (frame % 6) continue;
        const UiLayout& layout = standard.ui().updateLayout();
        std::vector<const UiBox*> texts;
        for (const UiBox& b : layout.boxes())
            if (visibleText(*b.object)) texts.push_back(&b);
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                if (!overlap(texts[i]->rect, texts[j]->rect)) continue;
                const std::string pair = texts[i]->object->path() + " and " + texts[j]->object->path();
                if (reported.insert(pair).second) faults << "frame " << frame << ": " << pair << "\n";
            }
    }
    EXPECT_TRUE(reported.empty()) << w.scene << " at " << w.width << "x" << w.height << ":\n" << faults.str();
}

INSTANTIATE_TEST_SUITE_P(ChapterHudTest, ChapterHud,
                         ::testing::Values(Walk{"LowGame_0", "lowgame0-walkthrough.input", 96 * 60, 1280, 720},
                                           Walk{"LowGame_0", "lowgame0-walkthrough.input", 96 * 60, 2400, 1080},
                                           Walk{"LowGame_0", "lowgame0-walkthrough.input", 96 * 60, 960, 640},
                                           Walk{"DLC001", "dlc001-walkthrough.input", 36 * 60, 1280, 720},
                                           Walk{"DLC001", "dlc001-walkthrough.input", 36 * 60, 2400, 1080},
                                           Walk{"DLC001", "dlc001-walkthrough.input", 36 * 60, 960, 640},
                                           Walk{"LowGame_1", "lowgame1-walkthrough.input", 55 * 60, 1280, 720},
                                           Walk{"LowGame_1", "lowgame1-walkthrough.input", 55 * 60, 2400, 1080},
                                           Walk{"LowGame_1", "lowgame1-walkthrough.input", 55 * 60, 960, 640},
                                           Walk{"LowGame_2", "lowgame2-walkthrough.input", 58 * 60, 1280, 720},
                                           Walk{"LowGame_2", "lowgame2-walkthrough.input", 58 * 60, 2400, 1080},
                                           Walk{"LowGame_2", "lowgame2-walkthrough.input", 58 * 60, 960, 640},
                                           Walk{"ALONE", "alone-walkthrough.input", 34 * 60, 1280, 720},
                                           Walk{"ALONE", "alone-walkthrough.input", 34 * 60, 2400, 1080},
                                           Walk{"ALONE", "alone-walkthrough.input", 34 * 60, 960, 640},
                                           Walk{"LowGame_3", "lowgame3-walkthrough.input", 32 * 60, 1280, 720},
                                           Walk{"LowGame_3", "lowgame3-walkthrough.input", 32 * 60, 2400, 1080},
                                           Walk{"LowGame_3", "lowgame3-walkthrough.input", 32 * 60, 960, 640},
                                           Walk{"LowGame_4", "lowgame4-walkthrough.input", 32 * 60, 1280, 720},
                                           Walk{"LowGame_4", "lowgame4-walkthrough.input", 32 * 60, 2400, 1080},
                                           Walk{"LowGame_4", "lowgame4-walkthrough.input", 32 * 60, 960, 640},
                                           Walk{"DLC002", "dlc002-walkthrough.input", 32 * 60, 1280, 720},
                                           Walk{"DLC002", "dlc002-walkthrough.input", 32 * 60, 2400, 1080},
                                           Walk{"DLC002", "dlc002-walkthrough.input", 32 * 60, 960, 640},
                                           // A catch: the death view over what stays of the HUD.
                                           Walk{"LowGame_0", "lowgame0-caught.input", 40 * 60, 1280, 720},
                                           Walk{"DLC001", "dlc001-caught.input", 40 * 60, 1280, 720},
                                           Walk{"LowGame_1", "lowgame1-caught.input", 30 * 60, 1280, 720},
                                           Walk{"LowGame_3", "lowgame3-caught.input", 40 * 60, 1280, 720},
                                           Walk{"LowGame_4", "lowgame4-caught.input", 40 * 60, 1280, 720},
                                           Walk{"DLC002", "dlc002-caught.input", 40 * 60, 1280, 720}),
                         [](const auto& info) {
                             const std::string script = info.param.script;
                             return std::string(info.param.scene) + (script.find("caught") != std::string::npos ? "_caught_" : "_") +
                                    std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace shadeon::app
