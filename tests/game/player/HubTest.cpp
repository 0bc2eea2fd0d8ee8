// The kit's class-wide event hub: call order, error isolation, unsubscribing by (target, handler),
// the speed events that follow movement raises, and changes made during a raise.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/StaticState.h"
#include "player/FPS_Events.h"

using namespace shadeon::game;

namespace {

using shadeon::Vec3;

// Every call of every listener, in order, e.g. "B vec (3,0,4)" or "speed 5".
std::vector<std::string> calls;

// Components are cut to whole numbers, so 3.9 would read as 3; vectors in these tests therefore
// use integers.
std::string text(Vec3 v) {
    auto n = [](float f) { return std::to_string(static_cast<int>(f)); };
    return "(" + n(v.x) + "," + n(v.y) + "," + n(v.z) + ")";
}

// Writes each call to the shared log under its own name. The hub identifies a listener by its
// address, so a listener must stay alive and in place while it can still be called.
struct Listener {
    std::string name;
    int throwsLeft = 0;  // this many calls throw before the listener behaves again

    void onVector(Vec3 v) {
        // Logged before the throw, so a failing call still shows up in the expected order.
        calls.push_back(name + " vec " + text(v));
        if (throwsLeft > 0) {
            --throwsLeft;
            throw std::runtime_error("listener failed");
        }
    }
    void onOther(Vec3 v) { calls.push_back(name + " other " + text(v)); }
    // to_string gives six decimals, and three characters keep "5.0" of "5.000000". That suits
    // speeds below 10; 10 would become "10.".
    void onSpeed(float s) { calls.push_back(name + " speed " + std::to_string(s).substr(0, 3)); }
    void onFire() { calls.push_back(name + " fire"); }
    void onHealth(int h) { calls.push_back(name + " health " + std::to_string(h)); }
    void onMotor(O_CharacterMotor* m) { calls.push_back(name + (m ? " motor" : " no motor")); }
};

class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
        shadeon::resetStaticState();
        calls.clear();
    }
    void TearDown() override { shadeon::resetStaticState(); }
    // Hands over the log and leaves it empty, so each expectation sees only the calls made since
    // the previous one.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
};

// The two movement raises behave alike: their vector event, then the length on their speed event.
struct MovementPair {
    const char* name;
    // References, so that add reaches the hub's own lists and not copies of them.
    KitEvent<Vec3>& vectors;
    KitEvent<float>& speeds;
    void (*raise)(Vec3);
};

std::vector<MovementPair> movementPairs() {
    return {{"input", FPS_Events::OnInputMovementVector, FPS_Events::OnInputSpeed, &FPS_Events::InputMovementVector},
            {"agent", FPS_Events::OnAgentMovementVector, FPS_Events::OnAgentSpeed, &FPS_Events::AgentMovementVector}};
}

TEST_F(HubTest, MovementReachesSubscribersInOrderThenItsLength) {
    for (const MovementPair& p : movementPairs()) {
        Listener a{"A"}, b{"B"}, c{"C"};
        p.vectors.add(&a, &Listener::onVector);
        // C joins the speed event before B and C join the vector event, yet its speed call must
        // come last: the follow-up waits for every vector handler, whatever the order of
        // subscribing.
        p.speeds.add(&c, &Listener::onSpeed);
        p.vectors.add(&b, &Listener::onVector);
        p.vectors.add(&c, &Listener::onVector);

        // The length is sqrt(9 + 16) = 5, logged as "5.0".
        p.raise({3, 0, 4});
        EXPECT_EQ(take(), (std::vector<std::string>{"A vec (3,0,4)", "B vec (3,0,4)", "C vec (3,0,4)", "C speed 5.0"}))
            << p.name;
        // A zero vector is raised like any other, so listeners learn that movement has stopped.
        p.raise({0, 0, 0});
        EXPECT_EQ(take(), (std::vector<std::string>{"A vec (0,0,0)", "B vec (0,0,0)", "C vec (0,0,0)", "C speed 0.0"}))
            << p.name;
        // The listeners live only for this pass of the loop, so the hub must drop their addresses
        // before the next pass raises the other pair.
        shadeon::resetStaticState();
    }
}

TEST_F(HubTest, AnErrorStopsTheRestOfThatRaiseOnly) {
    for (const MovementPair& p : movementPairs()) {
        // B throws on its first call only, which lets the second raise show the full sequence.
        Listener a{"A"}, b{"B", 1}, c{"C"};
        for (Listener* l : {&a, &b, &c}) p.vectors.add(l, &Listener::onVector);
        // A took the vector without trouble, yet its speed call is missing from the first raise:
        // one failure cancels the follow-up for everybody.
        p.speeds.add(&a, &Listener::onSpeed);

        // The exception ends inside the raise and never reaches the caller.
        EXPECT_NO_THROW(p.raise({1, 0, 0}));
        // B failed: C and the speed event are skipped in this raise.
        EXPECT_EQ(take(), (std::vector<std::string>{"A vec (1,0,0)", "B vec (1,0,0)"})) << p.name;
        // Nobody was dropped for failing: B is called again in its old place, and C and the speed
        // event follow.
        p.raise({1, 0, 0});
        EXPECT_EQ(take(), (std::vector<std::string>{"A vec (1,0,0)", "B vec (1,0,0)", "C vec (1,0,0)", "A speed 1.0"}))
            << p.name;
        shadeon::resetStaticState();
    }
    // The same isolation on an event without a follow-up.
    Listener a{"A", 1}, b{"B"};
    FPS_Events::OnInputRotationVector.add(&a, &Listener::onVector);
    FPS_Events::OnInputRotationVector.add(&b, &Listener::onVector);
    // The very first listener fails here, so B never hears 5 and gets its first call with 6.
    EXPECT_NO_THROW(FPS_Events::InputRotationVector({5, 0, 0}));
    FPS_Events::InputRotationVector({6, 0, 0});
    EXPECT_EQ(take(), (std::vector<std::string>{"A vec (5,0,0)", "A vec (6,0,0)", "B vec (6,0,0)"}));
}

TEST_F(HubTest, UnsubscribingTakesOutTheMostRecentEqualCallback) {
    struct Case {
        const char* what;
        // The lambdas below capture nothing, so they convert to this plain function pointer; all
        // they work on comes in as arguments or from the hub.
        void (*change)(Listener& a, Listener& b);
        std::vector<std::string> after;
    };
    const Case cases[] = {
        // A, B, A subscribed: removing A takes the last one, so A still comes first.
        {"equal pair", [](Listener& a, Listener&) { FPS_Events::OnInputRotationVector.remove(&a, &Listener::onVector); },
         {"A vec (1,0,0)", "B vec (1,0,0)"}},
        {"twice", [](Listener& a, Listener&) {
             // From A, B, A the first removal leaves A, B and the second leaves B alone. One call
             // takes out one subscription, not all equal ones.
             FPS_Events::OnInputRotationVector.remove(&a, &Listener::onVector);
             FPS_Events::OnInputRotationVector.remove(&a, &Listener::onVector);
         },
         {"B vec (1,0,0)"}},
        // Same target, other handler; other target, same handler: neither is equal.
        {"other handler", [](Listener& a, Listener&) { FPS_Events::OnInputRotationVector.remove(&a, &Listener::onOther); },
         {"A vec (1,0,0)", "B vec (1,0,0)", "A vec (1,0,0)"}},
        {"other target", [](Listener&, Listener&) {
             // Has the same handler as A and B but its own address, so nothing matches, and
             // removing what was never added changes nothing.
             Listener stranger{"S"};
             FPS_Events::OnInputRotationVector.remove(&stranger, &Listener::onVector);
         },
         {"A vec (1,0,0)", "B vec (1,0,0)", "A vec (1,0,0)"}},
        {"nothing removed", [](Listener&, Listener&) {}, {"A vec (1,0,0)", "B vec (1,0,0)", "A vec (1,0,0)"}},
    };
    for (const Case& c : cases) {
        // Each case needs exactly A, B, A; subscriptions left from the previous case would add
        // calls and point at listeners that are gone.
        shadeon::resetStaticState();
        Listener a{"A"}, b{"B"};
        FPS_Events::OnInputRotationVector.add(&a, &Listener::onVector);
        FPS_Events::OnInputRotationVector.add(&b, &Listener::onVector);
        FPS_Events::OnInputRotationVector.add(&a, &Listener::onVector);
        c.change(a, b);
        FPS_Events::InputRotationVector({1, 0, 0});
        EXPECT_EQ(take(), c.after) << c.what;
    }
}

TEST_F(HubTest, SubscribingTwiceCallsTwice) {
    Listener a{"A"};
    // The list does not merge equal entries, so code that subscribes twice must also unsubscribe
    // twice.
    FPS_Events::OnWeaponFire.add(&a, &Listener::onFire);
    FPS_Events::OnWeaponFire.add(&a, &Listener::onFire);
    FPS_Events::OnChangePlayerHealth.add(&a, &Listener::onHealth);
    FPS_Events::OnChangePlayerHealth.add(&a, &Listener::onHealth);
    FPS_Events::WeaponFire();
    FPS_Events::ChangePlayerHealth(75);
    EXPECT_EQ(take(), (std::vector<std::string>{"A fire", "A fire", "A health 75", "A health 75"}));
}

TEST_F(HubTest, RaisingWithoutSubscribersDoesNothing) {
    // Nothing subscribed anywhere: every raise returns quietly.
    EXPECT_NO_THROW({
        FPS_Events::InputMovementVector({1, 0, 0});
        FPS_Events::InputSpeed({1, 0, 0});
        FPS_Events::InputRotationVector({1, 0, 0});
        FPS_Events::AgentMovementVector({1, 0, 0});
        FPS_Events::AgentSpeed({1, 0, 0});
        FPS_Events::AgentRotationVector({1, 0, 0});
        FPS_Events::ChangeCharacterMotor(nullptr);
        FPS_Events::WeaponFire();
        FPS_Events::ChangePlayerHealth(1);
    });
    // Speed listeners alone hear nothing of a movement raise that nobody takes.
    Listener a{"A"};
    // With no vector subscriber the movement raise ends before it gets to the speed event, so
    // neither of these two is called.
    FPS_Events::OnInputSpeed.add(&a, &Listener::onSpeed);
    FPS_Events::OnAgentSpeed.add(&a, &Listener::onSpeed);
    FPS_Events::InputMovementVector({3, 0, 4});
    FPS_Events::AgentMovementVector({3, 0, 4});
    EXPECT_TRUE(take().empty());
    // The speed raises themselves still reach them.
    FPS_Events::InputSpeed({0, 2, 0});
    // InputSpeed takes a vector too and passes on its length: (0, 2, 0) gives 2.0. It depends on
    // no vector subscriber.
    EXPECT_EQ(take(), (std::vector<std::string>{"A speed 2.0"}));
}

TEST_F(HubTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    // Changes the list from inside a call made by that same list, adding one entry at the end and
    // removing its own.
    struct Adder {
        Listener* late;
        void onMotor(O_CharacterMotor*) {
            calls.push_back("adder");
            FPS_Events::OnChangeCharacterMotor.add(late, &Listener::onMotor);
            FPS_Events::OnChangeCharacterMotor.remove(this, &Adder::onMotor);
        }
    };
    Listener late{"L"}, b{"B"};
    Adder adder{&late};
    // The adder stands before B on purpose: if the raise walked the live list, removing the first
    // entry would shift B forward and could skip it.
    FPS_Events::OnChangeCharacterMotor.add(&adder, &Adder::onMotor);
    FPS_Events::OnChangeCharacterMotor.add(&b, &Listener::onMotor);
    FPS_Events::ChangeCharacterMotor(nullptr);
    // The adder removed itself and added L: B is still called, L not yet.
    EXPECT_EQ(take(), (std::vector<std::string>{"adder", "B no motor"}));
    // L was appended, so it now comes after B, and the adder is gone.
    FPS_Events::ChangeCharacterMotor(nullptr);
    EXPECT_EQ(take(), (std::vector<std::string>{"B no motor", "L no motor"}));
}

TEST_F(HubTest, ResettingStaticStateEmptiesEveryList) {
    Listener a{"A"};
    // One list for each of three argument types: a vector, a motor pointer and a float. The other
    // tests rely on this reset to start with empty lists.
    FPS_Events::OnInputMovementVector.add(&a, &Listener::onVector);
    FPS_Events::OnChangeCharacterMotor.add(&a, &Listener::onMotor);
    FPS_Events::OnAgentSpeed.add(&a, &Listener::onSpeed);
    shadeon::resetStaticState();
    EXPECT_TRUE(FPS_Events::OnInputMovementVector.empty());
    EXPECT_TRUE(FPS_Events::OnChangeCharacterMotor.empty());
    EXPECT_TRUE(FPS_Events::OnAgentSpeed.empty());
}

}  // namespace
