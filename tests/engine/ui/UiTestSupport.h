#pragma once
// Shared doubles for the UI tests: a behaviour whose handlers record how bindings called them,
// and a fixture that loads scene text with the UI classes registered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "SceneText.h"
#include "core/Behaviour.h"
#include "core/ClassRegistry.h"
#include "core/SceneDescription.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "ui/UiActions.h"

namespace shadeon::test {

// Records each handler call as "Name" or "Name(argument)".
class Receiver : public Behaviour {
public:
    std::vector<std::string> calls;

    void ping() { calls.push_back("Ping"); }
    void add(int n) { calls.push_back("Add(" + std::to_string(n) + ")"); }
    void level(float v) { calls.push_back("Level(" + std::to_string(v) + ")"); }
    void flag(bool on) { calls.push_back(on ? "Flag(true)" : "Flag(false)"); }
    void say(std::string s) { calls.push_back("Say(" + s + ")"); }
    void boom() { throw std::runtime_error("kaboom"); }

    static void describe(ClassBuilder<Receiver>& c) {
        c.name("Receiver").base<Behaviour>();
        c.handler("Ping", &Receiver::ping).handler("Add", &Receiver::add).handler("Level", &Receiver::level);
        c.handler("Flag", &Receiver::flag).handler("Say", &Receiver::say).handler("Boom", &Receiver::boom);
    }
};

// A second class with a handler of the same name, to show which component a binding picks.
class OtherReceiver : public Behaviour {
public:
    int pings = 0;
    void ping() { ++pings; }
    static void describe(ClassBuilder<OtherReceiver>& c) {
        c.name("OtherReceiver").base<Behaviour>().handler("Ping", &OtherReceiver::ping);
    }
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        registerUiClasses();
        registerClass<Receiver>();
        registerClass<OtherReceiver>();
    }

    // Prepares and activates scene text; fails the test on refused data.
    void load(const std::string& text) {
        try {
            world.scenes().activateText(text);
        } catch (const SceneDataError& e) {
            FAIL() << e.what();
        }
    }
    // The refusal message of scene text, "" when it loads (and becomes the active scene).
    std::string refusal(const std::string& text) { return sceneRefusal(world, text); }
    template <class T>
    T& get(const char* path) {
        SceneObject* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->getComponent<T>() : nullptr;
        if (!c) throw std::logic_error(std::string("no such component on ") + path);
        return *c;
    }
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const LogEntry& e : world.log().entries())
            if (e.level == LogLevel::Error) out.push_back(e.text);
        return out;
    }
    void frames(int n, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world.step(seconds);
    }

    World world;
};

}  // namespace shadeon::test
