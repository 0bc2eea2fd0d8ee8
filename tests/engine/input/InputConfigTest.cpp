/*
 * Checks the reader of the input configuration from both sides: the shipped file must hold the
 * expected axes and buttons, and JSON written in the tests must either parse, with defaults filled
 * in, or be refused. load takes a path, while parse takes the text and the file name to use in
 * messages, so bad entries can be tested without files on disk. A refusal is an InputConfigError
 * whose text names the file, then the field by its path where there is one, then the reason. That
 * text is compared closely, because it is all a user has for finding the mistake.
 */
#include "input/InputConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace shadeon {
namespace {

// Returns the first axis of that name. The same name may appear several times with different keys,
// so the positive key picks the entry; nullopt accepts any. An axis without a positive key never
// matches a given one. The result points into c.axes, is null if nothing fits, and is valid only
// while the configuration lives and its list is unchanged.
const AxisConfig* findAxis(const InputConfig& c, std::string_view name, std::optional<Key> positive) {
    for (const AxisConfig& a : c.axes)
        if (a.name == name && (!positive || a.positive == positive)) return &a;
    return nullptr;
}

TEST(InputConfigTest, ShippedConfigurationHasTheGameAxesAndButtons) {
    const auto config = InputConfig::load(SHADEON_SOURCE_DIR "/config/input.json");

    // Horizontal and Vertical each come twice, once for letter keys and once for arrows. Looking
    // them up by name alone would find the same entry both times.
    for (const auto& [name, positive, negative] : {std::tuple{"Horizontal", Key::D, Key::A},
                                                    std::tuple{"Horizontal", Key::Right, Key::Left},
                                                    std::tuple{"Vertical", Key::W, Key::S},
                                                    std::tuple{"Vertical", Key::Up, Key::Down}}) {
        const AxisConfig* a = findAxis(config, name, positive);
        // Has to stop the test, since the pointer is used right below.
        ASSERT_NE(a, nullptr) << name << " " << keyName(positive);
        EXPECT_EQ(a->kind, AxisConfig::Kind::Keys);
        EXPECT_EQ(a->negative, negative);
        EXPECT_FLOAT_EQ(a->gravity, 3);
        EXPECT_FLOAT_EQ(a->sensitivity, 3);
        EXPECT_FLOAT_EQ(a->deadZone, 0.001f);
        EXPECT_TRUE(a->snap);
    }
    for (const auto& [name, motion] :
         {std::pair{"Mouse X", AxisConfig::Motion::X}, std::pair{"Mouse Y", AxisConfig::Motion::Y}}) {
        // A mouse axis is told apart by name only, so no key is asked for.
        const AxisConfig* a = findAxis(config, name, std::nullopt);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->kind, AxisConfig::Kind::Mouse);
        EXPECT_EQ(a->motion, motion);
        EXPECT_FLOAT_EQ(a->sensitivity, 0.1f);
    }

    const struct {
        const char* name;
        std::vector<Key> keys;
        std::vector<int> mouse;
    } buttons[] = {{"Jump", {Key::Space}, {}},         {"Crouch", {Key::C}, {}},
                   {"DOOR", {Key::E}, {}},             {"Switch Weapon", {Key::Q}, {}},
                   {"Fire1", {Key::LeftCtrl}, {0}}};
    // The names in the table all differ, so an equal count together with finding each name means
    // that the file has these buttons and no others.
    ASSERT_EQ(config.buttons.size(), std::size(buttons));
    for (const auto& b : buttons) {
        // Searched by name, so the order of buttons in the file is free; the order of keys within
        // a button is not, because the lists are compared whole.
        const auto it = std::find_if(config.buttons.begin(), config.buttons.end(),
                                     [&](const ButtonConfig& c) { return c.name == b.name; });
        ASSERT_NE(it, config.buttons.end()) << b.name;
        EXPECT_EQ(it->keys, b.keys) << b.name;
        EXPECT_EQ(it->mouseButtons, b.mouse) << b.name;
    }
}

// Each case breaks one thing and expects the full message for it, so a change of wording or of
// field path in the reader has to be made here too.
TEST(InputConfigTest, RefusesBadEntriesNamingFileAndField) {
    // A keys axis that is valid apart from what each case changes.
    const std::string keys = R"("kind": "keys", "positive": "d", "gravity": 3, "sensitivity": 3)";
    // The error is the part after the file name. Indices in it count from 0: the unknown key 'foo'
    // sits in the third axis, after two good ones, so its path is axes[2].positive. The two large
    // numbers fail at different stages: 1e39 fits a double but not a float and is refused with its
    // field, while 1e399 overflows even a double and is refused as invalid JSON, without a field.
    const struct {
        std::string json;
        const char* error;
    } cases[] = {
        {"[]", "expected an object"},
        {R"({"axis": []})", "axis: unknown field"},
        {R"({"axes": {}})", "axes: expected an array"},
        {R"({"axes": [{"name": "A", )" + keys + R"(}, {"name": "B", )" + keys +
             R"(}, {"name": "C", "kind": "keys", "positive": "foo", "gravity": 3, "sensitivity": 3}]})",
         "axes[2].positive: unknown key 'foo'"},
        {R"({"axes": [{)" + keys + "}]}", "axes[0].name: missing"},
        {R"({"axes": [{"name": "", )" + keys + "}]}", "axes[0].name: must not be empty"},
        {R"({"axes": [{"name": "H", "positive": "d", "gravity": 3, "sensitivity": 3}]})", "axes[0].kind: missing"},
        {R"({"axes": [{"name": "H", "kind": "pad"}]})", "axes[0].kind: expected 'keys' or 'mouse', not 'pad'"},
        {R"({"axes": [{"name": "H", "kind": "keys", "positive": "d", "sensitivity": 3}]})", "axes[0].gravity: missing"},
        {R"({"axes": [{"name": "H", "kind": "keys", "gravity": 3, "sensitivity": 3}]})",
         "axes[0]: a keys axis needs a positive or negative key"},
        {R"({"axes": [{"name": "H", )" + keys + R"(, "colour": 1}]})", "axes[0].colour: unknown field"},
        {R"({"axes": [{"name": "H", )" + keys + R"(, "motion": "x"}]})", "axes[0].motion: not used by a keys axis"},
        {R"({"axes": [{"name": "M", "kind": "mouse", "motion": "x", "gravity": 3}]})",
         "axes[0].gravity: not used by a mouse axis"},
        {R"({"axes": [{"name": "M", "kind": "mouse"}]})", "axes[0].motion: missing"},
        {R"({"axes": [{"name": "M", "kind": "mouse", "motion": "z"}]})",
         "axes[0].motion: expected 'x', 'y' or 'wheel', not 'z'"},
        {R"({"axes": [{"name": "H", "kind": "keys", "positive": "d", "gravity": 3, "sensitivity": "3"}]})",
         "axes[0].sensitivity: expected a number"},
        {R"({"axes": [{"name": "H", "kind": "keys", "positive": "d", "gravity": -1, "sensitivity": 3}]})",
         "axes[0].gravity: must be >= 0"},
        {R"({"axes": [{"name": "H", "kind": "keys", "positive": "d", "gravity": 3, "sensitivity": 0}]})",
         "axes[0].sensitivity: must be > 0"},
        {R"({"axes": [{"name": "H", )" + keys + R"(, "deadZone": 1}]})", "axes[0].deadZone: must be in [0, 1)"},
        {R"({"axes": [{"name": "H", )" + keys + R"(, "snap": 1}]})", "axes[0].snap: expected true or false"},
        {R"({"buttons": [{"keys": ["space"]}]})", "buttons[0].name: missing"},
        {R"({"buttons": [{"name": "J", "keys": ["space"]}, {"name": "K", "keys": ["space", "spcae"]}]})",
         "buttons[1].keys[1]: unknown key 'spcae'"},
        {R"({"buttons": [{"name": "F", "mouseButtons": [3]}]})",
         "buttons[0].mouseButtons[0]: unknown mouse button 3 (expected 0, 1 or 2)"},
        {R"({"buttons": [{"name": "F", "mouseButtons": ["left"]}]})",
         "buttons[0].mouseButtons[0]: unknown mouse button \"left\" (expected 0, 1 or 2)"},
        {R"({"buttons": [{"name": "F"}]})", "buttons[0]: a button needs a key or a mouse button"},
        {R"({"buttons": [{"name": "F", "keys": ["e"], "key": "e"}]})", "buttons[0].key: unknown field"},
        // Only one of a repeated key could be kept: refused, in every object.
        {R"({"buttons": [{"name": "J", "keys": ["space"], "name": "K"}]})", "duplicate key \"name\""},
        {R"({"axes": [], "buttons": [], "axes": []})", "duplicate key \"axes\""},
        {R"({"axes": [{"name": "H", "kind": "keys", "positive": "d", "gravity": 3, "sensitivity": 1e39}]})",
         "axes[0].sensitivity: number 1e+39 out of range for a float"},
        // A number too large even for a double is a refusal like bad syntax.
        {R"({"axes": [{"name": "H", "kind": "keys", "positive": "d", "gravity": 1e399, "sensitivity": 3}]})",
         "invalid JSON: number overflow parsing '1e399'"},
        // A value quoted in a message is cut short.
        {R"({"buttons": [{"name": "F", "mouseButtons": [[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24]]}]})",
         "buttons[0].mouseButtons[0]: unknown mouse button [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22... "
         "(expected 0, 1 or 2)"},
    };
    for (const auto& c : cases) {
        try {
            InputConfig::parse(c.json, "config/input.json");
            // Reached only if nothing was thrown. It marks the test as failed but lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const InputConfigError& e) {
            // Compared whole, not searched for a part, so extra or missing text fails as well.
            EXPECT_EQ(std::string(e.what()), std::string("config/input.json: ") + c.error) << c.json;
        }
    }
}

// The message is the same at both depths and quotes none of the nested value, so its length does
// not grow with the input. The larger depth would be hard on code that recurses once per level.
TEST(InputConfigTest, DeepNestingIsRefusedInOneShortLine) {
    for (int depth : {40, 30000}) {
        // The outer object, the buttons list and the entry add three levels of their own, so 40
        // brackets are clearly past the limit of 32.
        const std::string json = R"({"buttons": [{"name": "F", "mouseButtons": )" + std::string(depth, '[') +
                                 std::string(depth, ']') + "}]}";
        // Wrapped in a lambda because the matcher makes the call itself in order to catch the
        // exception.
        EXPECT_THAT([&] { InputConfig::parse(json, "config/input.json"); },
                    testing::ThrowsMessage<InputConfigError>(
                        testing::StrEq("config/input.json: lists and objects nested deeper than 32 levels")))
            << depth;
    }
}

TEST(InputConfigTest, UnreadableInputNamesTheFile) {
    // Only the start is compared, as what follows describes the syntax error in detail. The
    // missing file below has a fixed message and is compared whole.
    EXPECT_THAT([] { InputConfig::parse("{\"axes\": [", "config/input.json"); },
                testing::ThrowsMessage<InputConfigError>(testing::StartsWith("config/input.json: invalid JSON: ")));
    EXPECT_THAT([] { InputConfig::load("no/such/input.json"); },
                testing::ThrowsMessage<InputConfigError>(testing::StrEq("no/such/input.json: cannot open file")));
}

// Also shows what may be left out: a keys axis can do with a negative key alone, and a gravity of
// 0 is accepted, whereas sensitivity must be above 0.
TEST(InputConfigTest, OptionalFieldsTakeTheirDefaults) {
    const auto config = InputConfig::parse(
        R"({"axes": [{"name": "W", "kind": "mouse", "motion": "wheel"},
                     {"name": "T", "kind": "keys", "negative": "s", "gravity": 0, "sensitivity": 2}]})",
        "c.json");
    // Stops here on a wrong count, before the entries are indexed.
    ASSERT_EQ(config.axes.size(), 2u);
    EXPECT_EQ(config.axes[0].motion, AxisConfig::Motion::Wheel);
    EXPECT_FLOAT_EQ(config.axes[0].sensitivity, 1);
    // An absent key is an empty optional, not some default key.
    EXPECT_FALSE(config.axes[1].positive);
    EXPECT_EQ(config.axes[1].negative, Key::S);
    EXPECT_FLOAT_EQ(config.axes[1].deadZone, 0);
    EXPECT_FALSE(config.axes[1].snap);
    EXPECT_FALSE(config.axes[1].invert);
    // The text has no "buttons" field at all; that gives an empty list and is no error.
    EXPECT_TRUE(config.buttons.empty());
}

}  // namespace
}  // namespace shadeon
