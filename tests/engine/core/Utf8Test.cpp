#include <gtest/gtest.h>

#include <string>

#include "core/Utf8.h"

namespace shadeon {
namespace {

constexpr std::size_t kValid = std::string_view::npos;

TEST(Utf8Test, FindsTheFirstByteOutsideWellFormedText) {
    const struct {
        std::string_view text;
        std::size_t badAt;
    } cases[] = {
        {"", kValid},
        {"plain", kValid},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x91\xBB", kValid},  // é € and a four-byte character
        {"caf\xE9", 3},                                        // Latin-1 é
        {"ab\xC3", 2},                                         // cut after the first byte
        {"\xE2\x82", 0},                                       // three-byte character cut short
        {"\xC0\xAF", 0},                                       // overlong "/"
        {"\xE0\x80\xAF", 0},                                   // overlong, three bytes
        {"\xED\xA0\x80", 0},                                   // a surrogate
        {"\xF4\x90\x80\x80", 0},                               // above U+10FFFF
        {"ok\x80", 2},                                         // a lone continuation byte
        {"\xFF", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(invalidUtf8At(c.text), c.badAt) << testing::PrintToString(std::string(c.text));
}

TEST(Utf8Test, PrefixNeverEndsInsideACharacterAndEscapingKeepsValidText) {
    const std::string_view text = "a\xC3\xA9\xE2\x82\xAC";  // a é €: 1 + 2 + 3 bytes
    const std::string_view expected[] = {"", "a", "a", "a\xC3\xA9", "a\xC3\xA9", "a\xC3\xA9", "a\xC3\xA9\xE2\x82\xAC"};
    for (std::size_t n = 0; n < std::size(expected); ++n) EXPECT_EQ(utf8Prefix(text, n), expected[n]) << n;
    EXPECT_EQ(utf8Prefix(text, 100), text);

    EXPECT_EQ(escapeInvalidUtf8("caf\xE9 \xC3\xA9\xFF"), "caf\\xE9 \xC3\xA9\\xFF");
    EXPECT_EQ(escapeInvalidUtf8("\xE2\x82"), "\\xE2\\x82");
}

}  // namespace
}  // namespace shadeon
