// The story trigger scripts: start, enter, stay and exit switches of every script, by family.
#include "HorrorFixture.h"
#include "core/ClassRegistry.h"
#include "core/Ref.h"
#include "core/SceneDescription.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"

using namespace shadeon::game;

namespace horrortest {
namespace {

// Checks which scene objects the story scripts switch on and off, at their start and in the enter,
// stay and exit events of their trigger. Most of the tests are tables: a SwitchCase row holds a
// class name, pairs of a field and the tag its object is looked up by, then the switches expected
// at start, enter, stay and exit, with + for an object shown and - for one hidden. runCase takes
// the rows one by one. Two tests stand apart: one counts the fields of the twenty-object scripts,
// the other loads scripts from scene text and sends a ball into their volume.
class StoryScriptsTest : public HorrorTest {};

TEST_F(StoryScriptsTest, SceneryScriptsSwitchTheirSets) {
    // The bounds are inclusive: 1 to 10 gives ten switches, -quxiao1 up to -quxiao10.
    const std::string removeTen = numbered('-', "quxiao", 1, 10) + " " + numbered('+', "baoliu", 1, 10);
    // The twentieth object is called quxiao110, not quxiao20, so the run ends at 19 and the last
    // name is appended by hand. The baoliu run below has the same gap.
    const std::string removeTwenty = numbered('-', "quxiao", 1, 19) + " -quxiao110";
    const std::string showTwenty = numbered('+', "baoliu", 1, 19) + " +baoliu110";
    // Stay repeats the enter switches in these rows except for nvguisongyaoshi, whose stay undoes
    // what its enter did. guizi is the one row here whose exit reverses its stay; the others leave
    // the scene as the visit made it.
    const SwitchCase cases[] = {
        {"fuyilou", {}, numbered('+', "quxiao", 1, 10) + " " + numbered('-', "baoliu", 1, 10), removeTen, removeTen,
         removeTen},
        {"tongyong1", {}, numbered('+', "quxiao", 1, 19) + " +quxiao110", removeTwenty, removeTwenty, removeTwenty},
        {"tongyong2", {}, numbered('-', "baoliu", 1, 19) + " -baoliu110", showTwenty, showTwenty, showTwenty},
        {"nvguisongyaoshi", {}, "", "+quxiao1 -baoliu1", "+baoliu1 -quxiao1", "+baoliu1 -quxiao1"},
        {"muban", {}, "", "+muban1 -muban2", "+muban1 -muban2", "+muban1 -muban2"},
        {"guizi", {}, "", "+guizi1", "+guizi1", "-guizi1"},
        {"SUCCESS", {}, "-MME1 +MME2", "+MME1 -MME2", "+MME1 -MME2", "+MME1 -MME2"},
    };
    for (const SwitchCase& c : cases) runCase(c);
}

TEST_F(StoryScriptsTest, TwentyObjectScriptsHaveExactlyTwentyFields) {
    // The names are spelled out again here, apart from the switch table, so a field renamed to the
    // regular quxiao20 or baoliu20 fails on its own name and not only as a missing switch.
    for (const char* name : {"tongyong1", "tongyong2"}) {
        Component& s = script(name);
        const auto fields = objectFields(s);
        ASSERT_EQ(fields.size(), 20u) << name;
        // This relies on objectFields listing the fields in order, with the odd 110 name last.
        EXPECT_EQ(fields.back().first, std::string(name) == "tongyong1" ? "quxiao110" : "baoliu110");
        for (const auto& [n, ref] : fields) EXPECT_NE(n.substr(n.size() - 2), "20") << name;
    }
}

TEST_F(StoryScriptsTest, FloorKeyAndDoorScriptsSwitchTheirObjects) {
    // The exits here are partial: yilou hides only wenti and leaves the doors on, and xin hides
    // only its hint. key1's start does not touch bangongshi2, though enter, stay and exit all show
    // it. DOORLOCK's exit also hides handMAIN1, which none of its other switches shows again.
    const SwitchCase cases[] = {
        {"yilou",
         {{"wenti", "wenti"}, {"zi", "nvguihelp"}, {"nvgui", "nvgui3"}, {"bangongshimen1", "bangongshidezhuozi"},
          {"bangongshimen2", "doorbashoubangongshikey"}, {"bangongshimen3", "Triggerbangongshikey"}, {"xiaochu", "loudi"}},
         "-bangongshimen1 -bangongshimen2 -bangongshimen3 -xiaochu -nvgui -zi -wenti",
         "+nvgui +bangongshimen1 +bangongshimen2 +bangongshimen3 +zi +wenti +xiaochu",
         "+nvgui +bangongshimen1 +bangongshimen2 +bangongshimen3 +zi +wenti +xiaochu", "-wenti"},
        {"key1",
         {{"ket1", "ket1"}, {"bangongshi1", "Glass2091"}, {"bangongshi2", "bangongshidezhuozi"},
          {"bangongshi3", "Glass2092"}, {"enndoor1", "doorbashouZHONGYAO"}, {"enndoor2", "TriggerZHONGYAO"}},
         "+bangongshi3 -ket1 -huode -bangongshi1 -enndoor1 -enndoor2",
         "+huode +bangongshi1 +bangongshi2 -bangongshi3 +enndoor1 +enndoor2",
         "+huode +bangongshi1 +bangongshi2 -bangongshi3 +enndoor1 +enndoor2",
         "-huode +bangongshi1 +bangongshi2 -bangongshi3 +enndoor1 +enndoor2"},
        {"xin", {{"handtishi", "handmain7"}}, "-dixiadoor1 -dixiadoor2 +handtishi -xiayilou",
         "+handtishi +dixiadoor1 +dixiadoor2 +xiayilou", "+handtishi +dixiadoor1 +dixiadoor2 +xiayilou",
         "-handtishi +dixiadoor1 +dixiadoor2 +xiayilou"},
        {"DOORLOCK", {{"SHUOMING", "doorlock"}}, "-SHUOMING", "+SHUOMING", "+SHUOMING", "-SHUOMING -handMAIN1"},
    };
    for (const SwitchCase& c : cases) runCase(c);
}

TEST_F(StoryScriptsTest, NoteScriptsSwitchTheirObjects) {
    // Strings used for both enter and stay are named once, so the two columns of a row cannot
    // drift apart.
    const char* bookReveal = "-doorlok1 +doorlok2 +Xiaoshi +xinli1 +xinli2 +xinli3 +xinli4 -handtishi";
    const char* phoneReveal = "+duomeiti1 +duomeiti2 +duomeiti3 +duomeiti4 +shouanniu -baozhia -baozhib";
    // Stay is this same list plus -ziji, which is why the row appends to it instead of repeating
    // it.
    const char* computerEnter = "+doorlock +ziliaooo +xinxi -ziliaodai +handtishi +main2 -GAMETISHIJIANTOU";
    const char* labReveal = "+huaxue1 +huaxue2 +huaxue3 +huaxue4 +gaisidebook -baozhi1 +baozhi2";
    // Exit is seldom the reverse of enter. After book, PHONE and huaxueshiyanshi the revealed
    // doors stay on and only the note or hint goes. NEWSPAPER's key1 is hidden at start and shown
    // by exit alone, so the key appears once the reader has left.
    const SwitchCase cases[] = {
        {"book",
         {{"xinli1", "doorbashouxinli1"}, {"xinli2", "Triggerxinli1"}, {"xinli3", "doorbashouxinli2"},
          {"xinli4", "Triggerxinli2"}, {"Xiaoshi", "handmain1"}, {"handtishi", "hand00002"}},
         "-xinli1 -xinli2 -xinli3 -xinli4 -Xiaoshi", bookReveal, bookReveal, "-Xiaoshi -handtishi"},
        {"PHONE",
         {{"ghostwall", "wallxiaoshigui"}, {"shouanniu", "handmain4"}, {"duomeiti1", "doorbashouduomeiti"},
          {"duomeiti2", "Triggerduomeiti"}, {"duomeiti3", "doorbashouduomeiti2"}, {"duomeiti4", "Triggerduomeiti2"}},
         "-shouanniu -duomeiti1 -duomeiti2 -duomeiti3 -duomeiti4 -ghostwall", phoneReveal, phoneReveal,
         "-shouanniu +ghostwall -baozhia -baozhib"},
        {"NEWSPAPER", {{"Xxinwen", "handmain3"}, {"key1", "KEY1"}}, "-key1 -Xxinwen", "+Xxinwen", "+Xxinwen",
         "-Xxinwen +key1"},
        // ziji goes from the first stay on, not on enter.
        {"computerziliao",
         {{"xinxi", "handmain2"}, {"ziliaodai", "ziliao233"}, {"ziliaooo", "ghostwall"}, {"handtishi", "hand00001"},
          {"doorlock", "doorshuoming"}},
         "-doorlock -xinxi -ziliaooo +ziliaodai +handtishi -main2 +GAMETISHIJIANTOU -zhongsound", computerEnter,
         std::string(computerEnter) + " -ziji", "+doorlock -xinxi -ziliaodai -handtishi +zhongsound -ziji"},
        {"huaxueshiyanshi",
         {{"gaisidebook", "xinlimain111"}, {"huaxue1", "doorbashouhuaxue1"}, {"huaxue2", "Triggerhuaxue1"},
          {"huaxue3", "doorbashouhuaxue2"}, {"huaxue4", "Triggerhuaxue2"}},
         "-huaxue1 -huaxue2 -huaxue3 -huaxue4 -gaisidebook +baozhi1 -baozhi2", labReveal, labReveal, "-gaisidebook"},
        {"watch", {{"handtishi", "handmain5"}}, "+handtishi", "+handtishi", "+handtishi", "-handtishi"},
    };
    for (const SwitchCase& c : cases) runCase(c);
}

TEST_F(StoryScriptsTest, HintPanelAndChapterEndScriptsSwitchTheirObjects) {
    // In these rows exit repeats the stay switches, except for carmmmmm, which hides its hint
    // again while last stays hidden. The table covers object switches only; jiaosheng also stops
    // the clock, which TriggerVolumeTest checks.
    const SwitchCase cases[] = {
        {"cancel", {}, "+zijio", "-infe -zijio", "-infe -zijio", "-infe -zijio"},
        {"chupeng", {}, "", "+maintishi -maintishi1", "+maintishi -maintishi1", "+maintishi -maintishi1"},
        {"xiaochu", {}, "", "-maintishi", "-maintishi", "-maintishi"},
        {"carmmmmm", {}, "", "+handtishi -last", "+handtishi -last", "-handtishi -last"},
        {"jiaosheng", {}, "-yaoshi -infor +ziji", "+yaoshi +infor -ziji", "+yaoshi +infor -ziji", "+yaoshi +infor -ziji"},
        {"enter", {{"chenggongtaotuo", "Success"}}, "-chenggongtaotuo", "+chenggongtaotuo -qita1 -qita2 -qita3",
         "+chenggongtaotuo -qita1 -qita2 -qita3", "+chenggongtaotuo -qita1 -qita2 -qita3"},
    };
    for (const SwitchCase& c : cases) runCase(c);
}

TEST_F(StoryScriptsTest, ScriptsComeFromSceneData) {
    // One trigger object carries two scripts, so a single visitor must reach both. guizi gets its
    // object by name from the scene data, while yilou is given no fields and has to find Wenti by
    // its tag.
    world.scenes().activateText(R"({"objects": [
        {"name": "Panel"}, {"name": "Wenti", "tag": "wenti"},
        {"name": "Zone", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
                                         {"type": "guizi", "fields": {"guizi1": "Panel"}},
                                         {"type": "yilou"}]}]})");
    // Both references are taken before the scripts start, while Wenti is still active.
    Ref<SceneObject> wenti = world.find("Wenti");
    Ref<SceneObject> panel = world.find("Panel");
    startScripts();
    Component* guizi = world.find("Zone")->getComponent(*shadeon::ClassRegistry::global().find("guizi"));
    ASSERT_NE(guizi, nullptr);
    EXPECT_EQ(field(*guizi, "guizi1").get(), panel.get());
    ASSERT_NE(wenti.get(), nullptr);
    EXPECT_FALSE(wenti->activeSelf());  // yilou's start
    // guizi has no start switches, so Panel is still on; it is hidden by hand, or the check after
    // the visit would pass without any enter.
    panel->setActive(false);
    ball({0, 0, 0});
    fixedSteps();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(wenti->activeSelf());
}

}  // namespace
}  // namespace horrortest
