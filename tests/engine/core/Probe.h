#pragma once
// Recording doubles for the core tests: behaviours that log every callback they receive so a
// test can assert the order.
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/ClassRegistry.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon::test {

inline std::vector<std::string>& events() {
    static std::vector<std::string> list;
    return list;
}

// The label the next Probe is made with (so its creation steps are logged under it).
inline std::string& nextLabel() {
    static std::string label = "p";
    return label;
}

// The events without the editor resets, which the loader runs on every component it adds.
inline std::vector<std::string> lifecycleEvents() {
    std::vector<std::string> out;
    for (const std::string& e : events())
        if (e.size() < 6 || e.compare(e.size() - 6, 6, ".reset") != 0) out.push_back(e);
    return out;
}

// Logs "label.step" for every lifecycle step.
class Probe : public Behaviour {
public:
    std::string label = nextLabel();
    int count = 0;
    float speed = 1.0f;
    Ref<SceneObject> target;
    Ref<Probe> peer;
    std::vector<int> numbers;

    void onEditorReset() override { note("reset"); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFixedStep() override { note("fixed"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void ping() { note("ping"); }
    void add(int n) { count += n; }
    void say(std::string s) { note("say " + s); }

    void note(const std::string& step) { events().push_back(label + "." + step); }

    static void describe(ClassBuilder<Probe>& c) {
        c.name("Probe").base<Behaviour>();
        c.field("label", &Probe::label).field("count", &Probe::count).field("speed", &Probe::speed);
        c.field("target", &Probe::target).field("peer", &Probe::peer).field("numbers", &Probe::numbers);
        c.handler("Ping", &Probe::ping).handler("Add", &Probe::add).handler("Say", &Probe::say);
    }
};

// A behaviour without frame steps (stays off the step lists).
class Quiet : public Behaviour {
public:
    int value = 0;
    static void describe(ClassBuilder<Quiet>& c) { c.name("Quiet").base<Behaviour>().field("value", &Quiet::value); }
};

// What a Hazard does from the one step it is armed for.
enum class Mischief {
    DestroyObjectNow,
    DestroySelfNow,
    DestroyPeerNow,
    Reenable,
    DetachSelf,
    SpawnChild,
    StartRoutine,
};

// Logs its lifecycle steps like a Probe (without the per-frame ones) and, once, from the step
// named in `armedAt`, does something that disturbs the engine pass running that step.
class Hazard : public Behaviour {
public:
    std::string label = nextLabel();
    std::string armedAt;
    Mischief mischief = Mischief::DestroyObjectNow;
    Ref<Component> peer;

    void onCreate() override { step("create"); }
    void onEnable() override { step("enable"); }
    void onStart() override { step("start"); }
    void onDisable() override { step("disable"); }
    void onDestroy() override { step("destroy"); }

    static void describe(ClassBuilder<Hazard>& c) { c.name("Hazard").base<Behaviour>(); }

private:
    void step(const std::string& name) {
        events().push_back(label + "." + name);
        if (armedAt != name) return;
        armedAt.clear();
        // Nothing may touch this object after the mischief: it may be gone.
        switch (mischief) {
            case Mischief::DestroyObjectNow: world().destroyNow(object()); break;
            case Mischief::DestroySelfNow: world().destroyNow(*this); break;
            case Mischief::DestroyPeerNow: if (peer) world().destroyNow(*peer); break;
            case Mischief::Reenable:
                setEnabled(false);
                setEnabled(true);
                break;
            case Mischief::DetachSelf: transform().setParent(nullptr); break;
            case Mischief::SpawnChild: world().createObject("Spawned", &transform()); break;
            case Mischief::StartRoutine: startRoutine(ticking()); break;
        }
    }
    Routine ticking() {
        for (;;) {
            co_await nextFrame();
            events().push_back(label + ".tick");
        }
    }
};

inline Hazard& hazard(SceneObject& o, const std::string& label) {
    nextLabel() = label;
    Hazard& h = o.addComponent<Hazard>();
    nextLabel() = "p";
    return h;
}

inline void registerTestClasses() {
    registerClass<Probe>();
    registerClass<Quiet>();
}

inline std::string testContentRoot() { return std::string(SHADEON_SOURCE_DIR) + "/tests/scenes"; }

// Steps a world at 60 frames per second.
inline void frames(World& w, int n = 1) {
    for (int i = 0; i < n; ++i) w.step(1.0 / 60.0);
}

inline Probe& probe(SceneObject& o, const std::string& label) {
    nextLabel() = label;
    Probe& p = o.addComponent<Probe>();
    nextLabel() = "p";
    return p;
}

}  // namespace shadeon::test
