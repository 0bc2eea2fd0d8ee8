#include <fstream>

#include "FlowFixture.h"
#include "SceneText.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "flow/load.h"
#include "flow/saveone.h"
#include "io/DeviceFiles.h"
#include "ui/UiActions.h"

using namespace shadeon::game;

namespace flowtest {
namespace {

using namespace shadeon;

// A scene with a checkpoint writer or a save reader (or both) on objects of their own.
const char* kScene = R"({"objects": [{"name": "Writer", "active": false, "components": [{"type": "saveone"}]},
                                     {"name": "Reader", "active": false, "components": [{"type": "load"}]}]})";

class SaveFileTest : public FlowTest {
protected:
    std::filesystem::path hostSave() { return *standard.files().map(kSaveFilePath); }
    void writeHost(const std::string& text) { std::ofstream(hostSave(), std::ios::binary) << text; }
    std::string readHost() {
        std::ifstream in(hostSave(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Loads the scene, starts the named object's script and returns it.
    template <class T>
    T& run(const char* object) {
        EXPECT_EQ(test::sceneRefusal(world, kScene), "");
        SceneObject* o = nullptr;
        for (SceneObject* root : world.sceneRoots())
            if (root->name() == object) o = root;
        o->setActive(true);
        frames(1);
        return *o->getComponent<T>();
    }
    // The scene a resume asked for: the new scene, or the one named by a failed load ("save3"
    // has no scene file).
    std::string resumed() {
        frames(1);
        for (const LogEntry& e : world.log().entries())
            if (e.text.starts_with("Scene '")) return e.text.substr(7, e.text.find('\'', 7) - 7);
        return scene();
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const LogEntry& e : const_cast<World&>(world).log().entries())
            if (e.level == LogLevel::Error) out.push_back(e.text);
        return out;
    }
};

TEST_F(SaveFileTest, ResumeSceneCountsTheLines) {
    struct Case {
        const char* what;
        std::optional<std::string> file;  // nothing: no file
        const char* scene;
        std::vector<std::string> logged;  // at error level
    };
    const Case table[] = {
        {"no file", std::nullopt, "save0", {}},
        {"empty file", "", "save0", {}},
        {"one line", "1\n", "save1", {"1", "1"}},
        {"no final line feed", "1", "save1", {"1", "1"}},
        {"Windows line ends", "1\r\n", "save1", {"1", "1"}},
        {"three lines, count before each line", "1\nb\nc\n", "save3", {"3", "1", "3", "b", "3", "c"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(hostSave());
        if (c.file) writeHost(*c.file);
        world.log().clear();
        load& reader = run<load>("Reader");
        EXPECT_EQ(errors(), c.logged);
        EXPECT_EQ(reader.lines().size(), c.logged.size() / 2);
        world.log().clear();
        reader.LOADSAVE();
        ASSERT_FALSE(world.log().entries().empty());
        EXPECT_EQ(world.log().entries().front().text, std::string(c.scene).substr(4));  // the count, at info level
        EXPECT_EQ(world.log().entries().front().level, LogLevel::Info);
        EXPECT_EQ(resumed(), c.scene);
    }
}

TEST_F(SaveFileTest, CheckpointRewritesToOneLineAndAppendedLinesCount) {
    writeHost("old\nolder\n");
    run<saveone>("Writer");
    EXPECT_EQ(readHost(), "1\n");
    EXPECT_EQ(errors(), (std::vector<std::string>{"1", "1"}));  // read back: count, line
    saveone& again = run<saveone>("Writer");  // a second checkpoint: still one line
    EXPECT_EQ(readHost(), "1\n");
    EXPECT_TRUE(again.WriteIntoTxt("2"));
    EXPECT_TRUE(again.WriteIntoTxt("3"));
    EXPECT_EQ(readHost(), "1\n2\n3\n");
    EXPECT_EQ(again.GetmytxtList(), (std::vector<std::string>{"1", "2", "3"}));
    world.log().clear();
    run<load>("Reader").LOADSAVE();
    EXPECT_EQ(resumed(), "save3");
}

TEST_F(SaveFileTest, AFileThatCannotBeWrittenSkipsTheReadBack) {
    std::filesystem::remove_all(hostSave().parent_path());  // the files folder is gone
    world.log().clear();
    run<saveone>("Writer");
    const auto e = errors();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_NE(e[0].find(kSaveFilePath), std::string::npos);
    EXPECT_NE(e[0].find("No such file or directory"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(hostSave()));
}

// The checkpoint is the first chapter's NEXT button on its success panel: going on to the
// second chapter saves. Afterwards the menu's Continue button resumes in "save1", which leads on
// to the second chapter.
TEST_F(SaveFileTest, TheChapterCheckpointAndTheMenuContinueButton) {
    ASSERT_TRUE(world.scenes().loadSceneNow("MENU"));
    frames(1);
    clickObject(*world.find("Canvas/Continue"));
    frames(1);
    EXPECT_EQ(scene(), "save0");

    ASSERT_TRUE(world.scenes().loadSceneNow("LowGame_0"));
    frames(2);
    EXPECT_FALSE(std::filesystem::exists(hostSave()));
    SceneObject* panel = nullptr;  // hidden until the exit, so not found by path
    world.forEachObject([&](SceneObject& o) {
        if (o.path() == "Canvas/SuccessPanel") panel = &o;
        return !panel;
    }, true);
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    frames(1);
    clickObject(*world.find("Canvas/SuccessPanel/NEXT"));
    frames(1);
    EXPECT_EQ(scene(), "LoadingScene1");
    EXPECT_EQ(readHost(), "1\n");

    ASSERT_TRUE(world.scenes().loadSceneNow("MENU"));
    frames(1);
    clickObject(*world.find("Canvas/Continue"));
    frames(1);
    EXPECT_EQ(scene(), "save1");
    clickObject(*world.find("Canvas/CONTINUE"));
    frames(1);
    EXPECT_EQ(scene(), "LoadingScene1");
}

}  // namespace
}  // namespace flowtest
