// Animator parameters, the state table and clip-change reports, from code and from scene data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneText.h"
#include "anim/Anim.h"
#include "anim/Animator.h"
#include "core/SceneDescription.h"
#include "core/SceneManager.h"
#include "core/World.h"

namespace shadeon {
namespace {

using ::testing::HasSubstr;

// Gives each test its own world with the animation classes registered first, because scene text
// names components by type string ("Animator") and `load` depends on that name being known.
// Code-built and scene-built animators both sit on an object called "Ghost", which is why `loaded`
// can use it as its default path.
class AnimatorFixture : public ::testing::Test {
protected:
    AnimatorFixture() { registerAnimClasses(); }

    Animator& animator() { return world.createObject("Ghost").addComponent<Animator>(); }
    // Loads scene text; returns the refusal message, or "" when it loaded.
    std::string load(const std::string& text) { return test::sceneRefusal(world, text); }
    // Dereferences both lookups unchecked, so a test must first assert that `load` returned "".
    // After a refused scene there may be no such object to find.
    Animator& loaded(const char* path = "Ghost") { return *world.find(path)->getComponent<Animator>(); }

    World world;
};

// Getters for an unknown name return false or zero and leave the table alone, while a setter adds
// the name with the setter's own kind.
TEST_F(AnimatorFixture, UndeclaredParametersAreCreatedBySettingAndReadAsZeroOtherwise) {
    Animator& a = animator();
    EXPECT_FALSE(a.getBool("walk"));
    EXPECT_EQ(a.getInt("walk"), 0);
    EXPECT_FALSE(a.hasParameter("walk"));  // reading creates nothing

    a.setBool("walk", true);
    a.setFloat("speed", 2.5f);
    a.setInt("lives", -3);
    EXPECT_TRUE(a.getBool("walk"));
    EXPECT_FLOAT_EQ(a.getFloat("speed"), 2.5f);
    EXPECT_EQ(a.getInt("lives"), -3);
    AnimatorParameterKind kind{};
    // An assertion rather than an expectation, since `kind` carries an answer only when the lookup
    // returns true.
    ASSERT_TRUE(a.parameterKind("speed", kind));
    EXPECT_EQ(kind, AnimatorParameterKind::Float);
    EXPECT_FALSE(a.parameterKind("run", kind));
}

// For a declared parameter the setter converts its argument to the declared kind, so calling the
// "wrong" setter changes the value but not the kind.
TEST_F(AnimatorFixture, DeclaredKindWinsOverTheSetterKind) {
    Animator& a = animator();
    // The third member of each row is the default, which the getters return until something is
    // set.
    a.parameters = {{"walk", AnimatorParameterKind::Bool, 0}, {"count", AnimatorParameterKind::Int, 4},
                    {"speed", AnimatorParameterKind::Float, 0.5}};
    // The tests assign the public fields directly and then call `rebuild`, so that the reads below
    // see the new table.
    a.rebuild();
    EXPECT_EQ(a.getInt("count"), 4);
    EXPECT_FLOAT_EQ(a.getFloat("speed"), 0.5f);

    a.setFloat("walk", 0.25f);  // non-zero: true
    a.setFloat("count", -2.9f);  // truncated
    a.setBool("speed", true);
    EXPECT_TRUE(a.getBool("walk"));
    // Truncation goes toward zero: -2.9 becomes -2, where rounding down would give -3.
    EXPECT_EQ(a.getInt("count"), -2);
    // Conversion happens when the value is stored, so reading through the float getter gives -2.0
    // and the fraction is gone.
    EXPECT_FLOAT_EQ(a.getFloat("count"), -2.0f);
    EXPECT_FLOAT_EQ(a.getFloat("speed"), 1.0f);
    AnimatorParameterKind kind{};
    ASSERT_TRUE(a.parameterKind("count", kind));
    EXPECT_EQ(kind, AnimatorParameterKind::Int);
}

// Rows are tried from the top, and a row counts only when every one of its conditions holds. The
// default clip is what remains when no row matches.
TEST_F(AnimatorFixture, FirstStateWhoseConditionsAllHoldGivesTheClip) {
    Animator& a = animator();
    a.defaultClip = "idle";
    // "limp" tests one parameter twice to show that conditions are joined by "and": 2 passes both
    // tests, while 3 fails both.
    a.states = {
        {"run", {{"run", AnimatorTest::IsTrue, 0}, {"speed", AnimatorTest::Greater, 3}}},
        {"walk", {{"walk", AnimatorTest::IsTrue, 0}}},
        {"limp", {{"hurt", AnimatorTest::Equal, 2}, {"hurt", AnimatorTest::NotEqual, 3}}},
        {"crawl", {{"speed", AnimatorTest::Less, -1}}},
    };
    a.rebuild();
    struct Step {
        const char* what;
        std::function<void(Animator&)> set;
        const char* clip;
    };
    // The steps build on each other, because the same animator keeps its parameters from one to
    // the next. "run off" gives "walk" only because the step before it set walk, and speed is
    // still 3.5 there. Reordering or removing a step changes the expected clips after it.
    const Step steps[] = {
        {"nothing set", [](Animator&) {}, "idle"},
        {"run without speed", [](Animator& x) { x.setBool("run", true); }, "idle"},
        {"speed at the bound is not above it", [](Animator& x) { x.setFloat("speed", 3); }, "idle"},
        {"speed above", [](Animator& x) { x.setFloat("speed", 3.5f); }, "run"},
        {"an earlier row wins", [](Animator& x) { x.setBool("walk", true); }, "run"},
        {"run off", [](Animator& x) { x.setBool("run", false); }, "walk"},
        {"walk off", [](Animator& x) { x.setBool("walk", false); }, "idle"},
        {"int equal", [](Animator& x) { x.setInt("hurt", 2); }, "limp"},
        {"int not equal any more", [](Animator& x) { x.setInt("hurt", 3); }, "idle"},
        {"below", [](Animator& x) { x.setFloat("speed", -1.5f); }, "crawl"},
    };
    for (const Step& s : steps) {
        s.set(a);
        // The clip is read straight after the setter with no world step between, so a parameter
        // change must take effect at once.
        EXPECT_EQ(a.currentClip(), s.clip) << s.what;
    }
}

// A missing parameter reads as false, so "calm" holds before "scared" exists. The row without
// conditions holds whatever the values are, which keeps the default clip out of reach.
TEST_F(AnimatorFixture, FalseTestAndConditionlessRowsHoldForMissingParameters) {
    Animator& a = animator();
    a.defaultClip = "never";
    a.states = {{"calm", {{"scared", AnimatorTest::IsFalse, 0}}}, {"fallback", {}}};
    a.rebuild();
    EXPECT_EQ(a.currentClip(), "calm");
    a.setBool("scared", true);
    EXPECT_EQ(a.currentClip(), "fallback");
}

// Reports follow changes of the clip, not calls to setters: four calls here give two reports.
TEST_F(AnimatorFixture, ListenersHearEachClipChangeOnce) {
    Animator& a = animator();
    a.defaultClip = "idle";
    a.states = {{"run", {{"run", AnimatorTest::IsTrue, 0}}}};
    a.rebuild();
    std::vector<std::string> heard;
    const int id = a.addClipListener([&](const std::string& from, const std::string& to) { heard.push_back(from + ">" + to); });
    a.setBool("run", true);
    a.setBool("run", true);     // unchanged value
    a.setBool("walk", true);    // changes no clip
    a.setBool("run", false);
    EXPECT_EQ(heard, (std::vector<std::string>{"idle>run", "run>idle"}));

    // A listener removing itself mid-report does not disturb the others.
    std::vector<std::string> second;
    // Declared before the lambda and captured by reference, because the id is known only once
    // `addClipListener` has returned. The listener reads it later, during the first report.
    int selfId = 0;
    selfId = a.addClipListener([&](const std::string&, const std::string& to) {
        second.push_back(to);
        a.removeClipListener(selfId);
    });
    a.setBool("run", true);
    a.setBool("run", false);
    // Two clip changes happened, but the listener removed itself during the first and so missed
    // "idle".
    EXPECT_EQ(second, (std::vector<std::string>{"run"}));
    // Two reports from before plus "idle>run" and "run>idle"; the removal in the middle of a
    // report cost this listener nothing.
    EXPECT_EQ(heard.size(), 4u);
    a.removeClipListener(id);
    a.setBool("run", true);
    EXPECT_EQ(heard.size(), 4u);
}

// The component is added while its object is inactive, and no `rebuild` is called. Activation must
// therefore pick up the declared table without putting walk back to its default of 0.
TEST_F(AnimatorFixture, ValuesSetBeforeTheObjectIsActiveAreKept) {
    SceneObject& o = world.createObject("Ghost");
    o.setActive(false);
    Animator& a = o.addComponent<Animator>();
    a.parameters = {{"walk", AnimatorParameterKind::Bool, 0}};
    a.setBool("walk", true);
    o.setActive(true);
    EXPECT_TRUE(a.getBool("walk"));
}

// "Walk" is expected at first because walk and stage take their defaults, true and 2, while run
// has no default and reads as false. "Run" stands above it, so setting run overrides it.
TEST_F(AnimatorFixture, SceneDataDeclaresParametersAndStates) {
    ASSERT_EQ(load(R"({"objects": [{"name": "Ghost", "components": [{"type": "Animator", "fields": {
        "parameters": [{"name": "walk", "kind": "bool", "default": true}, {"name": "speed", "kind": "float", "default": 1.5},
                       {"name": "stage", "kind": "int", "default": 2}, {"name": "run", "kind": "bool"}],
        "states": [{"clip": "Run", "conditions": [{"parameter": "run", "test": "true"}]},
                   {"clip": "Walk", "conditions": [{"parameter": "walk", "test": "true"}, {"parameter": "stage", "test": "==", "value": 2}]}],
        "defaultClip": "Idle"}}]}]})"),
              "");
    Animator& a = loaded();
    EXPECT_TRUE(a.getBool("walk"));
    EXPECT_FLOAT_EQ(a.getFloat("speed"), 1.5f);
    EXPECT_EQ(a.getInt("stage"), 2);
    EXPECT_TRUE(a.hasParameter("run"));
    EXPECT_EQ(a.currentClip(), "Walk");
    a.setBool("run", true);
    EXPECT_EQ(a.currentClip(), "Run");
    a.setBool("run", false);
    a.setInt("stage", 1);
    // With stage at 1 the second condition of "Walk" fails although walk is still true, so no row
    // matches.
    EXPECT_EQ(a.currentClip(), "Idle");

    // A copy starts from the declared defaults.
    SceneObject& copy = world.instantiate(a.object());
    // The original has stage 1 and shows "Idle" by now. The copy shows "Walk", so the values set
    // at run time were not carried over.
    EXPECT_EQ(copy.getComponent<Animator>()->currentClip(), "Walk");
}

// A refusal must give the indexed path of the bad field, such as parameters[0].default, so that an
// author can find it in a long table. Defaults are checked against the declared kind: a bool
// refuses 1 and an int refuses 1.5.
TEST_F(AnimatorFixture, BadParameterDataIsRefusedNamingTheField) {
    struct Case {
        const char* parameter;
        const char* message;
    };
    const Case cases[] = {
        {R"({"name": "walk", "kind": "bool", "default": 1})", R"(field "parameters[0].default": expected true or false, got 1)"},
        {R"({"name": "n", "kind": "int", "default": 1.5})", R"(field "parameters[0].default": expected a whole number)"},
        {R"({"name": "f", "kind": "float", "default": "x"})", R"(field "parameters[0].default": expected a number)"},
        {R"({"name": "f", "kind": "vector"})", R"(field "parameters[0].kind")"},
        {R"({"kind": "bool"})", R"(field "parameters[0].name": missing)"},
        {R"({"name": "f", "speed": 1})", R"(field "parameters[0].speed": unknown field)"},
        {R"("walk")", R"(field "parameters[0]": expected a parameter record)"},
    };
    for (const Case& c : cases) {
        // Each fragment becomes the sole element of the parameter array, which is why the expected
        // paths use index 0.
        const std::string text = std::string(R"({"objects": [{"name": "Ghost", "components": [{"type": "Animator", "fields": {"parameters": [)") +
                                 c.parameter + "]}}]}]}";
        EXPECT_THAT(load(text), HasSubstr(c.message)) << c.parameter;
    }
    // An unknown comparison two levels down must be reported with both indices, the state's and
    // the condition's.
    EXPECT_THAT(load(R"({"objects": [{"name": "Ghost", "components": [{"type": "Animator", "fields": {
        "states": [{"clip": "Run", "conditions": [{"parameter": "run", "test": ">="}]}]}}]}]})"),
                HasSubstr(R"(field "states[0].conditions[0].test")"));
}

}  // namespace
}  // namespace shadeon
