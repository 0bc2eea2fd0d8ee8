// Story and scare scripts driven through real trigger volumes of the physics world.
#include <functional>

#include "HorrorFixture.h"
#include "core/Application.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "horror/Check_obj.h"
#include "render/Camera.h"

using namespace shadeon::game;

namespace horrortest {
namespace {

// Runs the scripts in a stepped physics world, where moving an object in or out of a volume is
// what causes enter, stay and exit. A typical test builds a zone, steps once so the script starts,
// places a visitor at kOutside, then moves it in and out and checks the objects after each fixed
// step. The order of steps matters: the step that first finds the visitor inside runs enter alone,
// and stay begins with the next one. Several tests depend on that one-step difference, and others
// on what happens when time stops or a second visitor remains.
constexpr Vec3 kOutside{20, 0, 0};

class TriggerVolumeTest : public HorrorTest {
protected:
    // A zone with the script at the origin, its fields populated; one frame so that it starts.
    Component& startedZone(const std::string& className, std::map<std::string, Ref<SceneObject>>& objects,
                           const std::vector<std::pair<const char*, const char*>>& tags = {}) {
        // The fields must be filled before the step, because the start step already switches
        // objects and does the tag lookups. The map is handed back so that a test can reach the
        // objects by field name.
        Component& c = zone(className);
        objects = populate(c, tags);
        fixedSteps();
        return c;
    }
};

TEST_F(TriggerVolumeTest, AnyMovingColliderTriggersAStoryScript) {
    struct Mover {
        const char* what;
        std::function<SceneObject&(TriggerVolumeTest&)> make;
    };
    // The three kinds of visitor differ in what makes them count as moving: a body, a character
    // controller, or a bare collider marked as a moving party.
    const Mover movers[] = {
        {"a body", [](TriggerVolumeTest& t) -> SceneObject& { return t.ball(kOutside, "Crate"); }},
        {"a character controller",
         [](TriggerVolumeTest& t) -> SceneObject& {
             SceneObject& o = t.world.createObject("Player");
             o.transform().setPosition(kOutside);
             o.addComponent<shadeon::CharacterController>();
             return o;
         }},
        {"a ghost's moving collider",
         [](TriggerVolumeTest& t) -> SceneObject& {
             SceneObject& o = t.world.createObject("Ghost");
             o.transform().setPosition(kOutside);
             o.addComponent<shadeon::CapsuleCollider>().setMovingParty(true);
             return o;
         }},
    };
    for (const Mover& m : movers) {
        SCOPED_TRACE(m.what);
        std::map<std::string, Ref<SceneObject>> objects;
        Component& z = startedZone("guizi", objects);
        SceneObject& mover = m.make(*this);
        // guizi switches nothing at start, so its object is hidden here; the next step then shows
        // that a visitor waiting outside does not trigger it.
        objects["guizi1"]->setActive(false);
        fixedSteps();
        EXPECT_FALSE(objects["guizi1"]->activeSelf());
        mover.transform().setPosition({0.5f, 0, 0});
        fixedSteps();
        EXPECT_TRUE(objects["guizi1"]->activeSelf());
        mover.transform().setPosition(kOutside);
        fixedSteps();
        EXPECT_FALSE(objects["guizi1"]->activeSelf());
        // Zone and visitor go before the next round, which builds its own zone at the same place;
        // a leftover pair would take part in it.
        world.destroyNow(z.object());
        world.destroyNow(mover);
    }
}

// At 30 fps a scene's first frame begins with a fixed step. A volume occupied from the start must
// still hear of its visitor only after its start step: the letter's start switches the doors off
// and looks up its hint, and the visitor's arrival then switches everything on.
TEST_F(TriggerVolumeTest, AVolumeOccupiedFromTheStartHearsOfItAfterItsStartStep) {
    // No step is run before the ball is placed, unlike in startedZone, so start and arrival fall
    // into the same frame.
    Component& z = zone("xin");
    auto objects = populate(z, {{"handtishi", "handmain7"}});
    ball({0.5f, 0, 0});
    world.step(1.0 / 30);
    EXPECT_EQ(field(z, "handtishi").get(), objects["handtishi"].get());
    // The doors and xiayilou carry the proof: start hides them and enter shows them, so they would
    // end up hidden if the visitor were reported before the start. The hint is shown by both.
    for (const char* name : {"handtishi", "dixiadoor1", "dixiadoor2", "xiayilou"})
        EXPECT_TRUE(objects[name]->activeSelf()) << name;
}

TEST_F(TriggerVolumeTest, OneOfTwoCollidersLeavingRunsExitWhileTheOtherStays) {
    std::map<std::string, Ref<SceneObject>> objects;
    startedZone("DOORLOCK", objects, {{"SHUOMING", "doorlock"}});
    SceneObject& a = ball({0.5f, 0, 0}, "A");
    SceneObject& b = ball({-0.5f, 0, 0}, "B");
    // Two steps: the first runs enter, the second the first stay.
    fixedSteps(2);
    EXPECT_TRUE(objects["SHUOMING"]->activeSelf());
    // handMAIN1 marks the exit: only exit touches it, so once hidden it shows that exit has run,
    // even after a later stay has brought SHUOMING back.
    EXPECT_TRUE(objects["handMAIN1"]->activeSelf());

    a.transform().setPosition(kOutside);
    fixedSteps();
    EXPECT_FALSE(objects["handMAIN1"]->activeSelf());  // exit ran
    fixedSteps();
    EXPECT_TRUE(objects["SHUOMING"]->activeSelf());  // B's stay shows the note again
    EXPECT_FALSE(objects["handMAIN1"]->activeSelf());

    b.transform().setPosition(kOutside);
    // With both visitors gone no stay follows the exit, so this time the note remains hidden after
    // the second step.
    fixedSteps(2);
    EXPECT_FALSE(objects["SHUOMING"]->activeSelf());
}

TEST_F(TriggerVolumeTest, NvguisongyaoshiRevealsOnlyInTheEnterStep) {
    std::map<std::string, Ref<SceneObject>> objects;
    startedZone("nvguisongyaoshi", objects);
    SceneObject& b = ball(kOutside);
    fixedSteps();
    EXPECT_TRUE(objects["quxiao1"]->activeSelf());  // no start switches
    EXPECT_TRUE(objects["baoliu1"]->activeSelf());

    b.transform().setPosition({0, 0, 0});
    // Exactly one step, so that the state left by enter can be seen before the first stay reverses
    // it.
    fixedSteps();
    EXPECT_TRUE(objects["quxiao1"]->activeSelf());
    EXPECT_FALSE(objects["baoliu1"]->activeSelf());
    // Repeated stays must give the same result, not toggle the two objects back and forth.
    for (int i = 0; i < 3; ++i) {
        fixedSteps();
        EXPECT_FALSE(objects["quxiao1"]->activeSelf());
        EXPECT_TRUE(objects["baoliu1"]->activeSelf());
    }
}

TEST_F(TriggerVolumeTest, ComputerziliaoHidesItsOwnObjectFromTheFirstStayOn) {
    std::map<std::string, Ref<SceneObject>> objects;
    startedZone("computerziliao", objects,
                {{"xinxi", "handmain2"}, {"ziliaodai", "ziliao233"}, {"ziliaooo", "ghostwall"}, {"handtishi", "hand00001"},
                 {"doorlock", "doorshuoming"}});
    SceneObject& b = ball(kOutside);
    fixedSteps();
    b.transform().setPosition({0, 0, 0});
    fixedSteps();
    EXPECT_TRUE(objects["xinxi"]->activeSelf());
    // Enter has run, as xinxi shows, but ziji is still on; one step more and it is gone.
    EXPECT_TRUE(objects["ziji"]->activeSelf());
    fixedSteps();
    EXPECT_FALSE(objects["ziji"]->activeSelf());
}

TEST_F(TriggerVolumeTest, JiaoshengStopsTheClockInItsFirstStay) {
    std::map<std::string, Ref<SceneObject>> objects;
    startedZone("jiaosheng", objects);
    // A second script whose volume the ball also occupies, to see that no exit follows.
    Component& other = zone("guizi", {2, 0, 0});
    auto otherObjects = populate(other);
    // The cursor is hidden first so that its return can be credited to the script.
    world.app().setCursorVisible(false);
    SceneObject& b = ball(kOutside);
    fixedSteps();
    // x = 1 lies between the zones at 0 and 2, and the ball is inside both.
    b.transform().setPosition({1, 0, 0});
    fixedSteps();  // enter
    EXPECT_TRUE(objects["yaoshi"]->activeSelf());
    EXPECT_EQ(world.time().scale(), 1.0f);
    fixedSteps();  // first stay
    EXPECT_EQ(world.time().scale(), 0.0f);
    EXPECT_TRUE(world.app().cursorVisible());

    // At scale 0 the frames pass but no fixed step is run, so the physics never notices that the
    // ball has left and the other script's exit is held back.
    const auto stepsBefore = world.time().fixedStepCount();
    b.transform().setPosition(kOutside);
    fixedSteps(30);
    EXPECT_EQ(world.time().fixedStepCount(), stepsBefore);
    EXPECT_TRUE(otherObjects["guizi1"]->activeSelf());  // its exit has not run

    world.time().setScale(1);  // as Sstart does
    // The first fixed step after the clock restarts delivers the overdue exit.
    fixedSteps();
    EXPECT_FALSE(otherObjects["guizi1"]->activeSelf());
}

TEST_F(TriggerVolumeTest, GhostwallHoldsDummyWhileTheVolumeIsOccupied) {
    std::map<std::string, Ref<SceneObject>> objects;
    startedZone("ghostwall", objects, {{"ncgui2", "nvgui2"}, {"rgzn", "Dummy"}, {"phone", "suiphone"}, {"wall", "wallxiaoshigui"}});
    SceneObject& dummy = *objects["rgzn"];
    SceneObject& b = ball(kOutside);
    fixedSteps();
    b.transform().setPosition({0, 0, 0});
    // Pass 0 is the enter step and passes 1 to 3 are stays. Dummy is moved to x = 0, 1, 2 and 3 in
    // turn, and each step has to put it back at (35, 10, 0).
    for (int i = 0; i < 4; ++i) {
        dummy.transform().setPosition({float(i), 0, 0});  // something tries to move it away
        fixedSteps();
        EXPECT_EQ(dummy.transform().position(), (Vec3{35, 10, 0})) << i;
    }
    b.transform().setPosition(kOutside);
    fixedSteps();
    // Dummy is moved after the exit step, so if it remains at x = 3 nothing is holding it any
    // longer.
    dummy.transform().setPosition({3, 0, 0});
    fixedSteps(2);
    EXPECT_EQ(dummy.transform().position(), (Vec3{3, 0, 0}));
}

TEST_F(TriggerVolumeTest, CheckObjShowsItsObjectsFacingTheView) {
    SceneObject& view = world.createObject("View");
    view.setTag("MainCamera");
    view.addComponent<shadeon::Camera>();
    view.transform().setEuler({10, 70, 0});
    SceneObject& sign = world.createObject("Sign");
    SceneObject& arrow = world.createObject("Arrow");
    SceneObject& hidden = world.createObject("Hidden");
    hidden.setActive(false);

    auto& z = static_cast<Check_obj&>(zone("Check_obj"));
    // The names are set before the first step, since the start looks the objects up by them. It
    // must also find them before hiding them, as an inactive object is not found.
    z.gbname1 = "Sign";
    z.gbname2 = "Arrow";
    auto& blind = static_cast<Check_obj&>(script("Check_obj", "Blind"));
    blind.gbname1 = "Hidden";  // inactive: not found
    blind.gbname2 = "Nothing";
    SceneObject& b = ball(kOutside);
    fixedSteps();
    EXPECT_EQ(z.first(), &sign);
    EXPECT_EQ(z.second(), &arrow);
    EXPECT_EQ(blind.first(), nullptr);
    EXPECT_FALSE(sign.activeSelf());
    EXPECT_FALSE(arrow.activeSelf());

    b.transform().setPosition({0, 0, 0});
    fixedSteps();
    EXPECT_TRUE(sign.activeSelf());
    EXPECT_TRUE(arrow.activeSelf());
    // The rotation is compared for equality: the signs take over the view's whole rotation, pitch
    // included, and not just its heading.
    EXPECT_EQ(sign.transform().rotation(), view.transform().rotation());
    EXPECT_EQ(arrow.transform().rotation(), view.transform().rotation());

    view.transform().setEuler({0, 200, 0});  // the view turns: the next stay follows it
    fixedSteps();
    EXPECT_EQ(sign.transform().rotation(), view.transform().rotation());

    b.transform().setPosition(kOutside);
    fixedSteps();
    EXPECT_FALSE(sign.activeSelf());
    EXPECT_FALSE(arrow.activeSelf());
}

}  // namespace
}  // namespace horrortest
