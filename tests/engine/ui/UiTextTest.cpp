/*
 * Checks which text changes the world's journal reports and in what form. Content set through
 * setText while tracking is on is collected by the world, and taking the changes hands them over
 * and empties the journal. Text loaded from a scene and calls that repeat the current content
 * leave no entry.
 */
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "ui/UiText.h"

namespace shadeon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

class UiTextTest : public UiFixture {
protected:
    // The text journal as (object path, content).
    std::vector<std::pair<std::string, std::string>> takeChanges() {
        // Each call drains the journal, so a second call in a row comes back empty. A reference
        // that no longer resolves is listed as "(gone)" and not followed.
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& [ref, text] : world.takeTextChanges())
            out.emplace_back(ref ? ref->object().path() : std::string("(gone)"), text);
        return out;
    }
};

TEST_F(UiTextTest, OnlyChangesThroughSetTextReachTheJournal) {
    // Switched on before loading, so the empty journal below shows that loading itself is not
    // recorded.
    world.setTrackChanges(true);
    load(R"({"objects": [{"name": "Canvas", "children": [
        {"name": "Title", "components": [{"type": "UiText", "fields": {"text": "<color=red>Shadeon</color>", "fontSize": 40}}]},
        {"name": "Hint", "components": [{"type": "UiText", "fields": {"text": "press any key"}}]}]}]})");
    frames(1);
    UiText& title = get<UiText>("Canvas/Title");
    EXPECT_EQ(title.text(), "<color=red>Shadeon</color>");  // tags are kept as written
    EXPECT_EQ(title.fontSize(), 40);
    EXPECT_THAT(takeChanges(), ElementsAre());  // the designer's text is no change

    title.setText("<color=red>Shadeon</color>");  // same content
    get<UiText>("Canvas/Hint").setText("loading");
    title.setText("<b>1%</b>");
    title.setText("<b>2%</b>");  // the journal keeps the last content per text
    // The repeated title text left no entry, and "1%" was replaced by "2%", so two entries remain.
    EXPECT_THAT(takeChanges(), ElementsAre(Pair("Canvas/Hint", "loading"), Pair("Canvas/Title", "<b>2%</b>")));
    EXPECT_THAT(takeChanges(), ElementsAre());

    // With tracking off, setText still changes the text but records nothing.
    world.setTrackChanges(false);
    title.setText("untracked");
    EXPECT_EQ(title.text(), "untracked");
    EXPECT_THAT(takeChanges(), ElementsAre());
}

}  // namespace
}  // namespace shadeon::test
