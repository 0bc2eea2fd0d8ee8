/*
 * Tests the scene check from three sides. A table of fixture scenes goes through checkScene with
 * the standard rules, and the findings are compared one by one with the expected ones. Other tests
 * run runCheck and parseCommandLine for their exit status, their printed summary and the parsed
 * scene names, ending with the scenes of the source tree itself. Between them, the start programs
 * of the registered classes are compared with the look-up calls found in the text of the sources
 * under game/.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "check/CheckCommand.h"
#include "StandardWorld.h"
#include "check/SceneCheck.h"
#include "check/StartPrograms.h"
#include "core/ClassRegistry.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

using namespace shadeon::app;
using namespace shadeon::app::check;

namespace {

// Joined to the path while compiling, so SHADEON_SOURCE_DIR must be a string literal. The folder
// serves as a content root: findings name their file relative to it, as in scenes/Clean.json.
const std::string kFixtures = SHADEON_SOURCE_DIR "/tests/app/data/check";

// One expected finding: its rule, severity, object path, field, and a piece of its message.
struct Expected {
    const char* rule;
    Severity severity;
    const char* object;
    const char* field;
    // Matched as a substring of the message, while the rule, severity, object and field must be
    // equal. Wording around the piece can change without touching the table.
    const char* text;
};

struct RuleCase {
    // Used three times: as the scene handed to checkScene, in the file name expected of each
    // finding, and as the suffix of the test's name.
    const char* scene;
    // An empty list demands that the scene gives no finding at all, warnings included.
    std::vector<Expected> findings;  // all of them, in order
};

// Used as the failure text when the counts differ, so an extra or missing finding can be spotted
// in the full list.
std::string describe(const std::vector<Finding>& findings) {
    std::string all;
    for (const Finding& f : findings) all += formatFinding(f) + "\n";
    return all;
}

class CheckRules : public testing::TestWithParam<RuleCase> {};

TEST_P(CheckRules, FindExactlyTheFaultsOfTheirFixture) {
    const RuleCase& c = GetParam();
    const std::vector<Finding> found = checkScene(kFixtures, c.scene, standardRules());
    // Fatal on purpose: the loop indexes both lists with the same i, so unequal sizes would read
    // past the end of the shorter one.
    ASSERT_EQ(found.size(), c.findings.size()) << describe(found);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Expected& e = c.findings[i];
        // Adds the actual finding to the failures below, which otherwise show only the one part
        // that differs.
        SCOPED_TRACE(formatFinding(found[i]));
        EXPECT_EQ(found[i].file, std::string("scenes/") + c.scene + ".json");
        EXPECT_EQ(found[i].rule, e.rule);
        EXPECT_EQ(found[i].severity, e.severity);
        EXPECT_EQ(found[i].object, e.object);
        EXPECT_EQ(found[i].field, e.field);
        EXPECT_NE(found[i].message.find(e.text), std::string::npos);
    }
}

// Short names keep the rows of the table readable.
constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;

// Rows are compared by position, so a change in the order in which rules run or objects are
// visited fails here even when the same faults are found. ButtonBroken, for instance, expects its
// three "buttons" findings ahead of the two from "scene-targets". The lambda at the end names each
// test after its scene, so a scene may appear in one row only and its name must hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CheckRules,
    testing::Values(
        RuleCase{"Clean", {}},
        RuleCase{"BadReference", {{"load", E, "", "", "no object \"No/Such/Object\""}}},
        RuleCase{"MissingTag", {{"look-ups", E, "Lock", "DOORLOCK.SHUOMING", "which no object carries"}}},
        RuleCase{"TagInactive", {{"look-ups", E, "Lock", "DOORLOCK.SHUOMING", "\"Hint\" is inactive then (inactive in the file)"}}},
        RuleCase{"TagHiddenFirst",
                 {{"look-ups", E, "Ghost", "AI.Die", "switched off by LevelSetUp (StartSwitches)"}}},
        RuleCase{"SwitchOnFirst", {}},
        RuleCase{"LookerHidden", {{"look-ups", E, "Lock", "DOORLOCK", "LevelSetUp (StartSwitches) switches it off first"}}},
        RuleCase{"TagTwice", {{"look-ups", E, "Lock", "DOORLOCK.SHUOMING", "it gets the first, \"HintA\""}}},
        RuleCase{"SwitchListOutside",
                 {{"switch-lists", E, "LevelSetUp", "StartSwitches.switchOff[0]", "not an object of this scene"},
                  {"switch-lists", W, "LevelSetUp", "StartSwitches.switchOff[1]", "empty entry"}}},
        RuleCase{"DoorLoose",
                 {{"doors", E, "Zone", "DoorTrigger", "must sit under the zones object"},
                  {"doors", E, "Zone", "DoorTrigger.LookObject", "names none"},
                  {"doors", E, "Door/Zones/KeyZone", "DoorTrigger.Id", "no rotation block 1"},
                  {"doors", W, "Door/Zones/KeyZone", "DoorTrigger.Script", "carries \"DoorKey\""},
                  {"doors", W, "Door/Zones/KeyZone", "DoorTrigger.PlayerTag", "\"Hero\""},
                  {"doors", E, "Door/Zones/BadZone", "DoorTrigger.Script", "\"NoSuchKey\" is no component type"}}},
        RuleCase{"DoorLeaves",
                 {{"doors", W, "Door/Leaf", "DoorRotation", "pivot \"Hinge\" beside \"Door/Hinge\""},
                  {"doors", E, "Door/Spare", "DoorRotation.RotationTimeline", "never moves"},
                  {"doors", W, "TurnedDoor/Leaf", "DoorRotation", "\"TurnedDoor\" is turned 90 degrees"},
                  {"doors", W, "Door/Zones/Zone", "DoorTrigger", "2 door leaves under \"Door\""}}},
        RuleCase{"GhostStuck",
                 {{"ghosts", E, "Far", "AI", "stops 2 m from the player, not within the catch radius of 1.1 m"},
                  {"ghosts", W, "Far", "AI.chongsheng", "\"Respawn\" is far off the navigation mesh"},
                  {"ghosts", E, "Legless", "AItwo", "no NavAgent"},
                  {"ghosts", W, "Legless", "AItwo.zhujue", "no player"},
                  {"ghosts", W, "Legless", "AItwo.clips", "1 given"}}},
        RuleCase{"ButtonBroken",
                 {{"buttons", E, "Wrong", "UiButton.onClick[0]", "no handler \"NoSuchHandler\""},
                  {"buttons", E, "Elsewhere", "UiButton.onClick[0]", "no component SceneLink"},
                  {"buttons", E, "Nowhere", "UiButton.onClick[0]", "no target"},
                  {"scene-targets", E, "Gone", "UiButton.onClick[0]", "loads \"LowGame_1\", which is no scene"},
                  {"scene-targets", E, "Link", "SceneLink.scene", "\"Nowhere\" is no scene"}}},
        RuleCase{"LoadingSceneEmpty", {{"loaders", E, "", "", "without a loader"}}},
        RuleCase{"LoadingSceneTwo",
                 {{"loaders", E, "LoaderB", "Loading0", "2 loaders in one scene"},
                  {"loaders", E, "LoaderB", "Loading0", "loads \"LowGame_0\", which is no scene"},
                  {"loaders", E, "LoaderB", "Loading0.m_Text", "not set"}}},
        RuleCase{"SharedName",
                 {{"look-ups", E, "Look", "Check_obj.gb1", "2 active objects carry"},
                  {"names", E, "Notes/Note", "", "finds it by the name \"Notes/Note\""}}}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.scene); });

TEST(CheckCommand, ExitStatusFollowsTheWorstFinding) {
    struct Case {
        std::vector<std::string> scenes;
        int status;
        const char* summary;
    };
    // Status 0 goes with no errors and 1 with a single error, even when another scene of the same
    // call is clean. An unknown scene name also gives 1, while a name that climbs out of the
    // folder gives 2.
    for (const Case& c : {Case{{"Clean", "SwitchOnFirst"}, 0, "2 scenes checked: 0 errors, 0 warnings"},
                          Case{{"Clean", "MissingTag"}, 1, "2 scenes checked: 1 error, 0 warnings"},
                          Case{{"NoSuchScene"}, 1, "no such scene"},
                          Case{{"../Clean"}, 2, ""}}) {
        // Fresh streams for each case, so a summary printed by an earlier one cannot satisfy the
        // search.
        std::ostringstream out, err;
        EXPECT_EQ(runCheck(c.scenes, kFixtures, out, err), c.status) << out.str() << err.str();
        EXPECT_NE(out.str().find(c.summary), std::string::npos) << out.str();
    }
}

TEST(CheckCommand, CommandLineTakesSceneNames) {
    std::ostringstream out, err;
    const CommandLine cmd = parseCommandLine({"check", "MENU", "LowGame_0"}, out, err);
    // Fatal, because the scene names mean nothing if another command was parsed.
    ASSERT_EQ(cmd.command, CommandLine::Command::Check) << err.str();
    EXPECT_EQ(cmd.checkScenes, (std::vector<std::string>{"MENU", "LowGame_0"}));
    // A content folder that does not exist is refused while parsing, with status 2, before any
    // check is run.
    EXPECT_EQ(parseCommandLine({"check", "--content", "/no/such/folder"}, out, err).exitStatus, 2);
}

// Every tag a script's start step looks up is in the start programs the check plays, so a script
// that gains a look-up is not left unchecked.
TEST(StartPrograms, CoverEveryTagTheScriptsLookUp) {
    // Must come before the registry is read; the set of known tags is built from the classes
    // registered by then.
    registerStandardClasses();
    std::set<std::string> known;
    for (const std::string& name : shadeon::ClassRegistry::global().names())
        if (const shadeon::ClassInfo* cls = shadeon::ClassRegistry::global().find(name))
            for (const StartStep& step : startProgram(*cls))
                if (step.kind == StartStep::Kind::Look) known.insert(step.key);
    // The "re" delimiter is needed because the pattern itself contains a parenthesis followed by a
    // quote, which would end a plain raw string. Group 1 is the tag: lookUp("Hero") yields Hero. A
    // call that passes a variable instead of a literal does not match.
    const std::regex lookUp(R"re(lookUp\("([^"]+)"\))re");
    int seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SHADEON_SOURCE_DIR "/game")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        // Kept in a named variable because the regex iterators point into it for the whole loop.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Counts calls, not distinct tags: the same tag looked up in two files adds 2 to seen.
        for (auto m = std::sregex_iterator(text.begin(), text.end(), lookUp); m != std::sregex_iterator(); ++m, ++seen)
            EXPECT_TRUE(known.count((*m)[1])) << entry.path().filename() << " looks up \"" << (*m)[1]
                                              << "\", which no start program of app/check/StartPrograms.cpp names";
    }
    // Without this the test would pass with nothing compared, for example after the look-up
    // function is renamed and the pattern stops matching.
    EXPECT_GT(seen, 0);
}

// The shipped scenes keep the rules (scripts/test runs the command too).
TEST(CheckCommand, ShippedScenesHaveNoErrors) {
    std::ostringstream out, err;
    // Both streams go into the failure message, so a non-zero status arrives together with what
    // the command printed.
    EXPECT_EQ(runCheck({}, SHADEON_SOURCE_DIR, out, err), 0) << out.str() << err.str();
}

}  // namespace
