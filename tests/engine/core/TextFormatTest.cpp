/*
 * Checks formatText with a table of calls and wanted strings, compared in one loop.
 */
#include <gtest/gtest.h>

#include "core/TextFormat.h"

namespace shadeon {
namespace {

// For example, 42.26 at one decimal rounds to 42.3, D3 pads 7 to 007, doubled braces give literal
// ones, and {2} with a single argument stays as written.
TEST(TextFormatTest, NumberedPlaceholdersWithFormats) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {formatText("{0:F1}%", {42.26}), "42.3%"},
        {formatText("{0:F2} FPS", {59.999f}), "60.00 FPS"},
        {formatText("Player={0}  Dealer={1}", {17, 21}), "Player=17  Dealer=21"},
        {formatText("IP: <color=red>{0}</color>", {"10.0.0.2"}), "IP: <color=red>10.0.0.2</color>"},
        {formatText("{0:N1}", {1234567.26}), "1,234,567.3"},
        {formatText("{0:D3}", {7}), "007"},
        {formatText("{1}{0}", {"a", "b"}), "ba"},
        {formatText("{{0}} {0}", {5}), "{0} 5"},
        {formatText("{2} missing", {1}), "{2} missing"},
        {formatText("{0}", {2.5f}), "2.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace shadeon
