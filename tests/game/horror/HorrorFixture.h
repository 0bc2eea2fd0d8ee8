#pragma once
// The standard world for the horror script tests: scripts created by their data name with an
// object per scene-object field, a table runner for the switching pattern, and trigger volumes
// with moving colliders to drive the scripts the way a level does.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "StandardWorld.h"
#include "core/ClassRegistry.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/Time.h"
#include "core/World.h"
#include "horror/HorrorClasses.h"
#include "physics/Physics.h"
#include "WorldContext.h"

using namespace shadeon::game;

namespace horrortest {

using shadeon::Collider;
using shadeon::Component;
using shadeon::Ref;
using shadeon::SceneObject;
using shadeon::Vec3;
using shadeon::VolumeListener;

// One script's switching table. Each phase is written "+a -b": the fields switched on and off;
// every other field's object must keep its state. `tags` lists the fields looked up by tag.
struct SwitchCase {
    const char* script;
    std::vector<std::pair<const char*, const char*>> tags;
    std::string start;
    std::string enter;
    std::string stay;
    std::string exit;
};

// "+quxiao1 +quxiao2 ..." for fields PREFIX1 .. PREFIXlast, with sign '+' or '-'.
inline std::string numbered(char sign, const std::string& prefix, int first, int last) {
    std::string out;
    for (int i = first; i <= last; ++i) out += (out.empty() ? "" : " ") + std::string(1, sign) + prefix + std::to_string(i);
    return out;
}

class HorrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        shadeon::resetStaticState();
    }
    void TearDown() override { shadeon::resetStaticState(); }

    // A script created by its data name on a new object.
    Component& script(const std::string& className, const std::string& objectName = "Zone") {
        const shadeon::ClassInfo* cls = shadeon::ClassRegistry::global().find(className);
        if (!cls) throw std::logic_error("unregistered class " + className);
        return world.createObject(objectName).addComponent(*cls);
    }
    // The scene-object fields of a script, by name, in declaration order.
    static std::vector<std::pair<std::string, Ref<SceneObject>*>> objectFields(Component& c) {
        std::vector<std::pair<std::string, Ref<SceneObject>*>> out;
        void* self = c.classInfo().self(&c);
        for (const shadeon::FieldInfo& f : c.classInfo().fields.fields)
            if (std::string(f.codec->typeName()) == "reference")
                out.emplace_back(f.name, static_cast<Ref<SceneObject>*>(f.address(self)));
        return out;
    }
    static Ref<SceneObject>& field(Component& c, const std::string& name) {
        for (auto& [n, ref] : objectFields(c))
            if (n == name) return *ref;
        throw std::logic_error("no field " + name);
    }
    // Gives every scene-object field its own active object named after the field; fields in
    // `tags` get a tagged object for the script's look-up instead of a designer value.
    std::map<std::string, Ref<SceneObject>> populate(Component& c,
                                                     const std::vector<std::pair<const char*, const char*>>& tags = {}) {
        std::map<std::string, Ref<SceneObject>> objects;
        for (auto& [name, ref] : objectFields(c)) {
            SceneObject& o = world.createObject(name);
            objects[name] = &o;
            bool tagged = false;
            for (const auto& [f, tag] : tags)
                if (name == f) {
                    o.setTag(tag);
                    tagged = true;
                }
            if (!tagged) ref->reset(&o);
        }
        return objects;
    }
    // A frame without a fixed step: runs the start steps of new scripts.
    void startScripts() { world.step(0); }
    // World frames of exactly one fixed step each.
    void fixedSteps(int n = 1) {
        context.frames(n, 0.02);
    }

    // A collider to hand to handlers called directly.
    Collider& visitor() {
        if (!visitor_) visitor_ = &world.createObject("Visitor").addComponent<shadeon::SphereCollider>();
        return *visitor_;
    }
    static VolumeListener& listener(Component& c) { return dynamic_cast<VolumeListener&>(c); }

    // A static 4 m trigger box at `centre` carrying the script.
    Component& zone(const std::string& className, Vec3 centre = {}) {
        Component& c = script(className);
        c.object().transform().setPosition(centre);
        auto& box = c.object().addComponent<shadeon::BoxCollider>();
        box.setSize({4, 4, 4});
        box.setTrigger(true);
        return c;
    }
public:
    // Public, so case tables can build movers through the fixture.

    // A ball on a kinematic body, moved by hand: a moving party for trigger volumes.
    SceneObject& ball(Vec3 position, const std::string& name = "Ball") {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<shadeon::SphereCollider>();
        o.addComponent<shadeon::RigidBody>().setKinematic(true);
        return o;
    }

protected:
    // Runs one table case: start switches, then each of enter, stay and leave from an all-on and
    // an all-off state.
    void runCase(const SwitchCase& c);

public:
    shadeon::app::StandardWorld standard;
    shadeon::World& world = standard.world();
    shadeon::test::WorldContext context{world, 0.02};
    shadeon::PhysicsWorld& physics = standard.physics();

private:
    shadeon::SphereCollider* visitor_ = nullptr;
};

// "+a -b" as field -> wanted state.
inline std::map<std::string, bool> parseSwitches(const std::string& text) {
    std::map<std::string, bool> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word.size() < 2 || (word[0] != '+' && word[0] != '-')) throw std::logic_error("bad switch " + word);
        out[word.substr(1)] = word[0] == '+';
    }
    return out;
}

inline void HorrorTest::runCase(const SwitchCase& c) {
    SCOPED_TRACE(c.script);
    Component& s = script(c.script);
    auto objects = populate(s, c.tags);
    for (const std::string* phase : {&c.start, &c.enter, &c.stay, &c.exit})
        for (const auto& [name, on] : parseSwitches(*phase)) {
            (void)on;
            ASSERT_TRUE(objects.count(name)) << "the table names an unknown field " << name;
        }
    startScripts();
    for (const auto& [f, tag] : c.tags) EXPECT_EQ(field(s, f).get(), objects[f].get()) << f << " looked up by tag " << tag;

    const auto check = [&](const std::string& phase, const char* what, bool before) {
        const auto wanted = parseSwitches(phase);
        for (const auto& [name, obj] : objects) {
            auto it = wanted.find(name);
            const bool expected = it == wanted.end() ? before : it->second;
            EXPECT_EQ(obj->activeSelf(), expected) << what << ": " << name << (before ? " (all on before)" : " (all off before)");
        }
    };
    check(c.start, "start", true);

    struct Phase {
        const char* what;
        const std::string& switches;
        void (VolumeListener::*handler)(Collider&);
    };
    const Phase phases[] = {{"enter", c.enter, &VolumeListener::onVolumeEnter},
                            {"stay", c.stay, &VolumeListener::onVolumeStay},
                            {"exit", c.exit, &VolumeListener::onVolumeLeave}};
    for (const Phase& p : phases)
        for (bool before : {true, false}) {
            for (auto& [name, obj] : objects) obj->setActive(before);
            (listener(s).*p.handler)(visitor());
            check(p.switches, p.what, before);
        }
    world.destroyNow(s.object());
    for (auto& [name, obj] : objects) world.destroyNow(*obj);
    world.time().setScale(1);
}

}  // namespace horrortest
