/*
 * Checks the mapping between Key values and their text names in both directions, first as a round
 * trip over the whole range and then against a table of chosen names, including ones that must not
 * resolve.
 */
#include "input/Key.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace shadeon {
namespace {

TEST(KeyTest, EveryKeyHasAUniqueLowerCaseNameThatReadsBack) {
    std::set<std::string_view> seen;
    // Relies on the keys being numbered from 0 to kKeyCount - 1 without gaps; a value without a
    // name stops the test.
    for (int i = 0; i < kKeyCount; ++i) {
        const Key k = static_cast<Key>(i);
        const std::string_view name = keyName(k);
        ASSERT_FALSE(name.empty()) << "key " << i;
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name '" << name << "'";
        for (char c : name) EXPECT_FALSE(c >= 'A' && c <= 'Z') << name;
        EXPECT_EQ(keyFromName(name), k) << name;
    }
}

// Lookup ignores case but is strict about spacing: a missing or doubled space, like an empty name,
// gives nullopt.
TEST(KeyTest, NamesMatchTheirKeys) {
    const struct {
        const char* name;
        std::optional<Key> key;
    } cases[] = {
        {"a", Key::A},         {"z", Key::Z},           {"0", Key::Digit0},
        {"9", Key::Digit9},    {"space", Key::Space},   {"return", Key::Return},
        {"escape", Key::Escape}, {"left shift", Key::LeftShift}, {"right ctrl", Key::RightCtrl},
        {"up", Key::Up},       {"left", Key::Left},     {"f1", Key::F1},
        {"f12", Key::F12},     {"Left Shift", Key::LeftShift},  // case does not matter
        {"foo", std::nullopt}, {"", std::nullopt},      {"leftshift", std::nullopt},
        {"left  shift", std::nullopt}, {"f13", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(keyFromName(c.name), c.key) << "'" << c.name << "'";
}

}  // namespace
}  // namespace shadeon
