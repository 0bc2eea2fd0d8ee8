// The scare event scripts: their switches, ghostwall holding "Dummy", and objects that are missing.
#include "HorrorFixture.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"

using namespace shadeon::game;

namespace horrortest {
namespace {

// Calls the enter, stay and leave handlers of scripts directly, without physics steps, and checks
// which objects they switch, move or leave alone. Table rows go through runCase. The other tests
// set up their objects first, let startScripts do the tag look-ups and start switches, and only
// then call a handler.
class ScareEventsTest : public HorrorTest {};

TEST_F(ScareEventsTest, SwitchingScriptsSwitchTheirObjects) {
    const SwitchCase cases[] = {
        {"ghostscr", {}, "", "+ghost", "+ghost", "-ghost -ziji"},
        {"xiaochunvgui", {{"nvgui", "nvgui3"}}, "-nvgui -glass1 +glass2", "-nvgui +glass1 -glass2", "-nvgui +glass1 -glass2",
         "-nvgui +glass1 -glass2"},
        {"chufa", {}, "+zijiwall", "+ghostnvgui -zijiwall", "+ghostnvgui -zijiwall", "+ghostnvgui -zijiwall"},
        {"chufasound", {}, "", "+sound -ziji +qita1t -qita2f", "+sound -ziji +qita1t -qita2f", "+sound -ziji +qita1t -qita2f"},
        {"MAINER", {}, "-CHUFA1 +DOORBENTI -NVGUI4 +DOORCHUFA -handinf", "+NVGUI4 +CHUFA1 -DOORBENTI -DOORCHUFA +handinf",
         "+NVGUI4 +CHUFA1 -DOORBENTI -DOORCHUFA +handinf", "+NVGUI4 +CHUFA1 -DOORBENTI -DOORCHUFA -handinf"},
        {"xinlikongju", {}, "+qiang", "+guiren +qiang", "+guiren +qiang", "-guiren -qiang"},
        // Leaving changes nothing: "Dummy" stays on and "helpzuai" off.
        {"main1", {{"AITarget", "Dummy"}, {"ZUAI", "helpzuai"}}, "-AITarget +ZUAI", "+AITarget -ZUAI", "+AITarget -ZUAI", ""},
        {"ghostwall", {{"ncgui2", "nvgui2"}, {"rgzn", "Dummy"}, {"phone", "suiphone"}, {"wall", "wallxiaoshigui"}}, "",
         "-phone -ncgui2", "-phone -ncgui2", "-ncgui2 -wall -phone"},
    };
    // runCase destroys the script and objects of its row, so the ghostwall row looks up its own
    // "Dummy" and not the one from main1. Its field rgzn is in no switch list and must keep its
    // state in every phase.
    for (const SwitchCase& c : cases) runCase(c);
}

TEST_F(ScareEventsTest, GhostwallPutsDummyAtItsPlaceOnEnterAndStayOnly) {
    Component& s = script("ghostwall");
    auto objects = populate(s, {{"ncgui2", "nvgui2"}, {"rgzn", "Dummy"}, {"phone", "suiphone"}, {"wall", "wallxiaoshigui"}});
    startScripts();
    SceneObject& dummy = *objects["rgzn"];
    SceneObject& parent = world.createObject("Holder");
    parent.transform().setPosition({1, 2, 3});
    dummy.transform().setParent(&parent.transform());  // the place is in world space

    using Handler = void (VolumeListener::*)(Collider&);
    for (Handler h : {Handler(&VolumeListener::onVolumeEnter), Handler(&VolumeListener::onVolumeStay)}) {
        // Moved away before each handler, so stay cannot pass on the place that enter set.
        dummy.transform().setPosition({-4, 0, 7});
        (listener(s).*h)(visitor());
        // Under the unturned parent at (1, 2, 3), the same numbers set as a local position would
        // read (36, 12, 3) here.
        EXPECT_EQ(dummy.transform().position(), (Vec3{35, 10, 0}));
    }
    dummy.transform().setPosition({-4, 0, 7});
    listener(s).onVolumeLeave(visitor());
    EXPECT_EQ(dummy.transform().position(), (Vec3{-4, 0, 7}));
}

// A tag shared by two scripts is found only by the one that starts while its object is still on;
// the other one's handlers skip the missing object and still do the rest.
TEST_F(ScareEventsTest, ASharedTagGoesToTheScriptThatStartsFirst) {
    SceneObject& dummy = world.createObject("Dummy");
    dummy.setTag("Dummy");
    dummy.transform().setPosition({1, 0, 0});
    Component& first = script("main1", "Main1");
    // main1 starts alone here: it finds the object and switches it off before ghostwall exists to
    // look for it.
    startScripts();
    Component& second = script("ghostwall", "Wall");
    SceneObject& phone = world.createObject("Phone");
    phone.setTag("suiphone");
    startScripts();
    EXPECT_EQ(field(first, "AITarget").get(), &dummy);
    EXPECT_FALSE(dummy.activeSelf());
    EXPECT_EQ(field(second, "rgzn").get(), nullptr);

    listener(second).onVolumeEnter(visitor());
    EXPECT_FALSE(phone.activeSelf());
    // Still the first position, not (35, 10, 0), because rgzn is empty.
    EXPECT_EQ(dummy.transform().position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(world.log().count(shadeon::LogLevel::Error), 0u);
}

TEST_F(ScareEventsTest, EmptyAndDestroyedFieldsAreSkipped) {
    Component& s = script("MAINER");
    auto objects = populate(s);
    // One field is empty and another's object is gone before the start step, so the start switches
    // and the enter handler both meet them.
    field(s, "CHUFA1").reset();
    world.destroyNow(*objects["DOORBENTI"]);
    startScripts();
    listener(s).onVolumeEnter(visitor());
    // The start step switched NVGUI4 and handinf off and DOORCHUFA on, so these three states come
    // from the enter handler.
    EXPECT_TRUE(objects["NVGUI4"]->activeSelf());
    EXPECT_FALSE(objects["DOORCHUFA"]->activeSelf());
    EXPECT_TRUE(objects["handinf"]->activeSelf());
    EXPECT_EQ(world.log().count(shadeon::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace horrortest
