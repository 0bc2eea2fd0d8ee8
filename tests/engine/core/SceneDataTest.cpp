/*
 * Feeds scene text to the scene manager and checks both what it builds and how it refuses bad
 * input. Most tests go through load(), which turns a SceneDataError into a string, so success is
 * the empty string and a refusal is judged by its message. Refusals name the file, the path of the
 * object and the field, and must leave neither parts of the new scene nor changes to the running
 * one. Larger inputs are generated by small helpers that sit on both sides of the nesting limits
 * and of the switch in duplicate key checking.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Probe.h"
#include "TempDir.h"
#include "core/Behaviour.h"
#include "core/ClassRegistry.h"
#include "core/Ref.h"
#include "core/SceneDescription.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Utf8.h"
#include "core/World.h"

namespace shadeon::test {
namespace {

enum class Mood { Calm, Scared, Panic };

// A record nested in a component's list field. Members left out of the scene text keep the
// defaults given here, so {"point": [4, 5, 6]} has a wait of 0 and no marker.
struct Waypoint {
    Vec3 point;
    float wait = 0;
    Ref<SceneObject> marker;
    // The names given here are the keys in scene text, and they also appear in messages, as in
    // "points[1].wait".
    static void describe(RecordBuilder<Waypoint>& r) {
        r.field("point", &Waypoint::point).field("wait", &Waypoint::wait).field("marker", &Waypoint::marker);
    }
};

// Gathers the field kinds that need their own reading rules: a list of records, a curve, a colour,
// an enum, a rotation, a flag and a reference to a component.
class Route : public Behaviour {
public:
    std::vector<Waypoint> points;
    Curve ease;
    Color tint;
    Mood mood = Mood::Calm;
    Quat turn;
    bool loop = false;
    // Scene text names the object, and the reference goes to the Probe on it. An object without
    // one is refused.
    Ref<Probe> probe;
    static void describe(ClassBuilder<Route>& c) {
        c.name("Route").base<Behaviour>();
        c.field("points", &Route::points).field("ease", &Route::ease).field("tint", &Route::tint);
        c.field("mood", &Route::mood).field("turn", &Route::turn).field("loop", &Route::loop).field("probe", &Route::probe);
    }
};

}  // namespace
}  // namespace shadeon::test

// Stands outside the test namespaces and so spells out the full name. The strings follow the order
// of the enumerators and are the values scene text may use, also listed in the message for an
// unknown one.
SHADEON_ENUM(shadeon::test::Mood, "Calm", "Scared", "Panic");

namespace shadeon::test {
namespace {

class SceneDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Component types have to be registered before any text naming them is loaded. This runs
        // before each test, so registering a class again must be accepted.
        registerTestClasses();
        registerClass<Route>();
        world.scenes().setContentRoot(testContentRoot());
    }
    // Prepares and activates scene text; returns the error message, or "" on success.
    std::string load(const std::string& text) {
        // Only SceneDataError is turned into text. Any other exception escapes and fails the test,
        // which shows that the loader reports its refusals through this one type.
        try {
            world.scenes().activateText(text);
            return "";
        } catch (const SceneDataError& e) {
            return e.what();
        }
    }
    World world;
};

TEST_F(SceneDataTest, NestedRecordsListsCurvesEnumsAndColours) {
    const std::string error = load(R"({"objects": [
        {"name": "Mark"},
        {"name": "Walker", "components": [
          {"type": "Probe"},
          {"type": "Route", "fields": {
            "points": [{"point": [1, 2, 3], "wait": 0.5, "marker": "Mark"}, {"point": [4, 5, 6]}],
            "ease": {"keys": [[0, 0], [1, 2]], "post": "loop"},
            "tint": "#FF000080", "mood": "Panic", "turn": [0, 90, 0], "loop": true, "probe": "Walker"}}]}]})");
    ASSERT_EQ(error, "");
    Route* r = world.find("Walker")->getComponent<Route>();
    ASSERT_EQ(r->points.size(), 2u);
    EXPECT_EQ(r->points[0].point, (Vec3{1, 2, 3}));
    EXPECT_EQ(r->points[0].marker.get(), world.find("Mark"));
    // The second waypoint gives no wait, so the record's default must remain.
    EXPECT_EQ(r->points[1].wait, 0.0f);
    // Time 1 is the last key, and although the curve loops after its end it gives 2 there, not the
    // 0 of the first key.
    EXPECT_NEAR(r->ease.evaluate(1.0f), 2.0f, 1e-5f);
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(r->tint.a, 128.0f / 255.0f, 1e-5f);
    EXPECT_EQ(r->mood, Mood::Panic);
    // Three numbers for a rotation are read as Euler angles in degrees.
    EXPECT_EQ(r->turn, Quat::euler(0, 90, 0));
    EXPECT_EQ(r->probe.get(), world.find("Walker")->getComponent<Probe>());

    // The copy of a record list remaps the references inside the records.
    SceneObject& walker = *world.find("Walker");
    // This child has the same name as the root object "Mark", so the checks below can tell a
    // remapped reference from one that was merely looked up by name.
    world.createObject("Mark", &walker.transform());
    r->points[1].marker = &walker.transform().child(0)->object();
    SceneObject& copy = world.instantiate(walker);
    // A reference into the copied tree must point to the copy's own child, while one to an object
    // outside the tree keeps its target.
    EXPECT_EQ(copy.getComponent<Route>()->points[1].marker.get(), &copy.transform().child(0)->object());
    EXPECT_EQ(copy.getComponent<Route>()->points[0].marker.get(), world.find("Mark"));
}

// A scene and a part of the message expected for it. The part is searched for anywhere in the
// message, so a case may leave out the file and object in front.
struct BadCase {
    const char* scene;
    const char* message;
};

TEST_F(SceneDataTest, BadDataIsRefusedNamingFileObjectAndField) {
    // The numbers are chosen to catch silent narrowing. 4294967296 is 2^32 and would become layer
    // 0 in 32 bits, 18446744073709551615 is 2^64 - 1 and would become -1, and 1e39 lies above the
    // largest float, about 3.4e38. Inside an object whose component type is unknown the component
    // is named by its index, otherwise by its type.
    const BadCase cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"speeed": 1}}]}]})",
         "scenes/T.json: object \"A\": component Probe: field \"speeed\": unknown field of Probe"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 1.5}}]}]})",
         "scenes/T.json: object \"A\": component Probe: field \"count\": expected a whole number, got 1.5"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         "scenes/T.json: object \"A/B\": components[0]: unknown component type \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Route", "fields": {"points": [{}, {"wait": "x"}]}}]}]})",
         "scenes/T.json: object \"A\": component Route: field \"points[1].wait\": expected a number, got \"x\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Route", "fields": {"points": [{"pause": 1}]}}]}]})",
         "field \"points[0].pause\": unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Route", "fields": {"mood": "Happy"}}]}]})",
         "field \"mood\": expected one of Calm, Scared, Panic, got \"Happy\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": "A/Missing"}}]}]})",
         "scenes/T.json: object \"A\": component Probe: field \"target\": no object \"A/Missing\" in scenes/T.json"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Route", "fields": {"probe": "A"}}]}]})",
         "field \"probe\": object \"A\" has no Probe component"},
        {R"({"objects": [{"name": "A", "colour": "red"}]})", "scenes/T.json: object \"A\": unknown key \"colour\""},
        {R"({"objects": [{"name": "A", "layer": "Nowhere"}]})", "object \"A\": \"layer\": unknown layer \"Nowhere\""},
        {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "\"position\": expected [x, y, z], got [1,2]"},
        {R"({"objects": [{"prefab": "Missing"}]})", "scenes/prefabs/Missing.json: no such prefab"},
        {R"({"objects": [{"tag": "X"}]})", "scenes/T.json: object #0 needs a \"name\""},
        {R"({"objects": {}})", "scenes/T.json: \"objects\" must be a list of objects"},
        {R"({"objects": [}")", "scenes/T.json: not valid JSON"},
        // Values that used to slip through, or were refused with a misleading message.
        {R"({"objects": [{"name": "A", "id": "door"}, {"name": "B", "id": "door"}]})",
         "scenes/T.json: object \"B\": \"id\": id \"door\" is already used by object \"A\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 1, "count": 2}}]}]})",
         "scenes/T.json: objects[0].components[0].fields: duplicate key \"count\""},
        {R"({"objects": [{"name": "A/B"}]})", "scenes/T.json: \"name\": a name cannot contain \"/\", got \"A/B\""},
        {R"({"objects": [{"name": "A"}, {"name": "A"}, {"name": "B", "components": [{"type": "Probe", "fields": {"target": "A"}}]}]})",
         "object \"B\": component Probe: field \"target\": \"A\" names more than one object in scenes/T.json"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Route", "fields": {"ease": [{"time": 0, "value": 1, "slope": 2}]}}]}]})",
         "field \"ease.keys[0].slope\": unknown member of a curve key"},
        {R"({"objects": [{"name": "A", "layer": 4294967296}]})", "object \"A\": \"layer\": unknown layer 4294967296"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 3000000000}}]}]})",
         "field \"count\": number 3000000000 out of range (-2147483648 to 2147483647)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 1e30}}]}]})",
         "field \"count\": number 1e+30 out of range (-2147483648 to 2147483647)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 18446744073709551615}}]}]})",
         "field \"count\": number 18446744073709551615 out of range (-2147483648 to 2147483647)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"speed": 1e39}}]}]})",
         "field \"speed\": number 1e+39 out of range for a float"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Route", "fields": {"points": [{"point": [0, 1e39, 0]}]}}]}]})",
         "field \"points[0].point\": number 1e+39 out of range for a float"},
        {R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
         "object \"A\": \"position\": number 1e+39 out of range for a float"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Route", "fields": {"points": [{}, {"marker": "Nope"}]}}]}]})",
         "component Route: field \"points[1].marker\": no object \"Nope\" in scenes/T.json"},
        // Fields are read in the order of their names, so the first bad one by name is named.
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"speed": "fast", "count": "x"}}]}]})",
         "field \"count\": expected a whole number, got \"x\""},
        // A long value is shown cut short.
        {R"({"objects": [{"name": "A", "position": [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25]}]})",
         "\"position\": expected [x, y, z], got [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22..."},
    };
    // The cases share one world, so the count after the loop would show anything that one of them
    // left behind.
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string error = load(c.scene);
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
    EXPECT_EQ(world.objectCount(), 0u);  // nothing of a refused scene is left behind
}

// An object of `count` members "k0", "k1", ...; with `repeat` >= 0 one more member repeats that key.
std::string membersObject(int count, int repeat) {
    // With count 2 and repeat 0 this gives {"k0": 0,"k1": 1,"k0": 0}. A repeat of -1 leaves all
    // the keys different.
    std::string s = "{";
    for (int i = 0; i < count; ++i) s += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    if (repeat >= 0) s += ",\"k" + std::to_string(repeat) + "\": 0";
    return s + "}";
}

TEST_F(SceneDataTest, DuplicateKeysAreRefusedInObjectsOfEverySize) {
    // Small objects are checked key by key, large ones through a set: both sides of the switch.
    for (int count : {1, 2, 15, 16, 17, 40, 300}) {
        SCOPED_TRACE(count);
        // Placed three times in the scene below: once in an object and twice in a list beside it.
        // Keys must therefore be compared within one object and not across the whole text.
        const std::string unique = membersObject(count, -1);
        // The same keys in sibling and nested objects are no repeat.
        EXPECT_EQ(load("{\"description\": {\"a\": " + unique + ", \"b\": [" + unique + ", " + unique +
                       "]}, \"objects\": []}"),
                  "");
        // Repeats the first and the last key, so that a search that skips either end is noticed.
        // With a count of 1 both are "k0".
        for (int repeat : {0, count - 1}) {
            const std::string scene = "{\"objects\": [], \"description\": {\"inner\": " + membersObject(count, repeat) + "}}";
            // The whole message is compared, including the path to the inner object and the name
            // of the repeated key.
            EXPECT_EQ(load(scene), "scenes/T.json: description.inner: duplicate key \"k" + std::to_string(repeat) + "\"");
        }
    }
}

// A message that quotes bad text stays valid UTF-8 itself, so every log and trace can carry it.
TEST_F(SceneDataTest, TextThatIsNotUtf8IsRefusedWithAMessageThatIs) {
    // 80 bytes in all, long enough to be shortened when the message quotes it.
    std::string longName;
    for (int i = 0; i < 40; ++i) longName += "\xC3\xA9";  // é, two bytes each
    // Neither byte can stand where it does in UTF-8: 0xE9 opens a three-byte character but a quote
    // follows it, and 0xFF never occurs. The null scene stands for the one built from longName in
    // the loop.
    const BadCase cases[] = {
        // A Latin-1 byte in a UI text: the parser stops there, and the message says where.
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"label\": \"Caf\xE9\"}}]}]}",
         "scenes/T.json: not valid JSON at objects[0].components[0].fields.label: "},
        {"{\"objects\": [{\"na\xFFme\": \"A\"}]}", "scenes/T.json: not valid JSON at objects[0]: "},
        // A long value shown cut short is never cut inside a character.
        {nullptr, "\"position\": expected [x, y, z], got \"\xC3\xA9"},
    };
    for (const BadCase& c : cases) {
        const std::string scene =
            c.scene ? c.scene : "{\"objects\": [{\"name\": \"A\", \"position\": \"" + longName + "\"}]}";
        SCOPED_TRACE(c.message);
        const std::string error = load(scene);
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
        // npos means that no invalid byte was found in the message.
        EXPECT_EQ(invalidUtf8At(error), std::string::npos) << "got: " << error;
    }
}

// Nesting "children" as deep as a scene file allows; `levels` objects in all.
std::string nestedScene(int levels) {
    // Each level opens an object and a list, two levels of JSON nesting. With levels = 2 the
    // result is {"objects": [{"name": "N", "children": [{"name": "N", "children": []}]}]}.
    std::string s = "{\"objects\": [";
    for (int i = 0; i < levels; ++i) s += "{\"name\": \"N\", \"children\": [";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s + "]}";
}

TEST_F(SceneDataTest, NestingIsLimitedWithAShortRefusal) {
    // 120 levels need 2 * 120 + 2 = 242 nested lists and objects, counting the outer object and
    // its "objects" list, which is within 256.
    EXPECT_EQ(load(nestedScene(120)), "");  // far deeper than any shipped scene
    EXPECT_EQ(world.find("N")->transform().childCount(), 1);
    // 130 levels already need 262. The huge ones check that the text is refused without exhausting
    // the stack, and that the path in the message is shortened in the middle instead of growing
    // with the depth.
    for (int levels : {130, 20000, 200000}) {
        SCOPED_TRACE(levels);
        const std::string error = load(nestedScene(levels));
        EXPECT_NE(error.find("scenes/T.json: lists and objects nested deeper than 256 levels at "
                             "objects[0].children[0] ... .children[0].children[0].children[0]"),
                  std::string::npos)
            << error.substr(0, 400);
        EXPECT_LT(error.size(), 400u);
    }
    // A deep list in a field value is refused the same way.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    EXPECT_NE(load("{\"objects\": [], \"description\": " + deep + "}").find("nested deeper than 256 levels at description[0][0][0] ... [0]"),
              std::string::npos);
}

// Placed prefabs nest objects further than one file can: the loader counts them all.
TEST_F(SceneDataTest, ObjectsNestedThroughPrefabsAreLimitedToo) {
    const TempDir root("deep-prefabs");
    std::filesystem::create_directories(root / "scenes/prefabs");
    // Deep0 places Deep1 at its innermost object, and so on: 110 levels per file.
    const auto writeChain = [&](int files) {
        for (int f = 0; f < files; ++f) {
            std::string text;
            for (int i = 0; i < 110; ++i) text += "{\"name\": \"L\", \"children\": [";
            // The last file places nothing, which ends the chain.
            if (f + 1 < files) text += "{\"prefab\": \"Deep" + std::to_string(f + 1) + "\"}";
            for (int i = 0; i < 110; ++i) text += "]}";
            // The temporary stream is closed at the end of this statement, so each file is
            // complete before a scene reads it.
            std::ofstream(root / ("scenes/prefabs/Deep" + std::to_string(f) + ".json")) << text;
        }
    };
    world.scenes().setContentRoot(root.string());
    // 9 * 110 = 990 objects, just below the limit of 1000. The longer chain written further down
    // has 10 * 110 = 1100.
    writeChain(9);  // 990 levels
    EXPECT_EQ(load(R"({"objects": [{"prefab": "Deep0"}]})"), "");
    // The first world would go on using the files it has read, so the rewritten chain needs a new
    // one. That is also why load(), which is bound to the fixture's world, is not used for it.
    World fresh;  // prefabs are read once per world
    fresh.scenes().setContentRoot(root.string());
    writeChain(10);  // 1100 levels
    try {
        fresh.scenes().activateText(R"({"objects": [{"prefab": "Deep0"}]})");
        ADD_FAILURE() << "accepted";
    } catch (const SceneDataError& e) {
        const std::string error = e.what();
        EXPECT_NE(error.find("objects nested deeper than 1000 levels"), std::string::npos) << error.substr(0, 400);
        EXPECT_LT(error.size(), 1000u);
    }
}

TEST_F(SceneDataTest, RefusedSceneLeavesTheCurrentSceneRunning) {
    ASSERT_EQ(load(R"({"objects": [{"name": "Keep", "components": [{"type": "Probe"}]}]})"), "");
    // Drops the steps Keep ran while its own scene was activated, so that what is left can only
    // come from the refused load.
    events().clear();
    // The text is well formed and the Probe could be made. Only the reference to "Gone" fails, and
    // even that has to be found before the current scene is touched.
    EXPECT_NE(load(R"({"objects": [{"name": "New", "components": [{"type": "Probe", "fields": {"peer": "Gone"}}]}]})"),
              "");
    EXPECT_NE(world.find("Keep"), nullptr);
    EXPECT_EQ(world.find("New"), nullptr);
    EXPECT_TRUE(lifecycleEvents().empty());  // neither scene saw a lifecycle step
}

// A component whose constructor fails while the loader builds the scene.
class Fragile : public Behaviour {
public:
    // Static because the loader makes the component itself and gives the test no way to pass
    // anything to the constructor. It is shared by all instances, so a test that sets it must
    // clear it again.
    static inline bool fail = false;
    Fragile() {
        // Not a SceneDataError: the loader has to turn it into one that names the object and the
        // component, or it would escape from load().
        if (fail) throw std::runtime_error("no memory for the mesh");
    }
    static void describe(ClassBuilder<Fragile>& c) { c.name("Fragile"); }
};

TEST_F(SceneDataTest, ComponentThatCannotBeMadeLeavesNothingHalfBuilt) {
    registerClass<Fragile>();
    ASSERT_EQ(load(R"({"objects": [{"name": "Keep"}]})"), "");
    Fragile::fail = true;
    // B and its Probe stand ahead of the failing C, so there can be finished objects to undo, not
    // just the one that failed.
    const std::string error = load(R"({"objects": [{"name": "A", "children": [
        {"name": "B", "components": [{"type": "Probe"}]}, {"name": "C", "components": [{"type": "Fragile"}]}]}]})");
    Fragile::fail = false;
    EXPECT_EQ(error, "scenes/T.json: object \"A/C\": component Fragile cannot be made: no memory for the mesh");
    // The one object is Keep. A, B and C must all be gone.
    EXPECT_EQ(world.objectCount(), 1u);
    EXPECT_NE(world.find("Keep"), nullptr);
}

}  // namespace
}  // namespace shadeon::test
