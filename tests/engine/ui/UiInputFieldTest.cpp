#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "ui/UiInputField.h"

namespace shadeon::test {
namespace {

using ::testing::ElementsAre;

TEST(UiInputFieldTest, SubmitChangesTheTextThenEndsTheEdit) {
    World world;
    UiInputField& field = world.createObject("Name").addComponent<UiInputField>();
    std::vector<std::string> heard;
    const int changed = field.addValueChangedListener([&](const std::string& t) { heard.push_back("changed " + t); });
    field.addEndEditListener([&](const std::string& t) { heard.push_back("end " + t); });

    field.submit("Ann");
    field.submit("Ann");  // nothing new to type, but the edit still ends
    field.setText("Bo");  // a script's change does not end an edit
    field.setTextWithoutNotify("Cy");
    EXPECT_TRUE(field.removeListener(changed));
    field.submit("Di");
    EXPECT_EQ(field.text(), "Di");
    EXPECT_THAT(heard, ElementsAre("changed Ann", "end Ann", "end Ann", "changed Bo", "end Di"));
}

}  // namespace
}  // namespace shadeon::test
