/*
 * Simulates the scene's start steps on a private copy of the active flags, so the loaded objects
 * themselves stay unchanged. Simulation queues the live behaviours, takes them one by one, and
 * applies each one's program or switch lists through ActiveState. Objects switched on along the
 * way put their behaviours at the end of the queue. Look-ups are judged against the flags at that
 * very moment, so the order of queue and steps decides which findings appear.
 */
#include "check/TagLookupRule.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "check/ComponentFields.h"
#include "check/StartPrograms.h"
#include "core/Behaviour.h"
#include "core/Component.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "flow/StartSwitches.h"

using namespace shadeon::game;

namespace shadeon::app::check {

namespace {

// The active flags of the scene's objects as the start steps change them.
class ActiveState {
public:
    // Only objects touched by a simulated step have an entry; for the rest the object's own flag
    // holds.
    bool activeSelf(const SceneObject* o) const {
        auto it = self_.find(o);
        return it != self_.end() ? it->second : o->activeSelf();
    }
    // An object counts as active only if it and all its ancestors are switched on.
    bool active(const SceneObject* o) const {
        for (const Transform* t = &o->transform(); t; t = t->parent())
            if (!activeSelf(&t->object())) return false;
        return true;
    }
    // The name of the last switcher is kept when an object goes on again. That does no harm, as
    // offBy reads it only for an object that is off, and each switch to off overwrites it.
    void set(SceneObject* o, bool on, const std::string& by) {
        self_[o] = on;
        if (!on) switchedOffBy_[o] = by;
    }
    // Who switched the object (or the nearest inactive parent) off, if a start step did.
    std::string offBy(const SceneObject* o) const {
        for (const Transform* t = &o->transform(); t; t = t->parent()) {
            const SceneObject* p = &t->object();
            if (activeSelf(p)) continue;
            auto it = switchedOffBy_.find(p);
            // An empty result means that no start step did it: the object was already inactive
            // when the scene was loaded.
            return it != switchedOffBy_.end() ? it->second : std::string();
        }
        return {};
    }

private:
    std::unordered_map<const SceneObject*, bool> self_;
    std::unordered_map<const SceneObject*, std::string> switchedOffBy_;
};

// Lists an object and everything below it, parents before children, which is also the order in
// which their behaviours get queued.
void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* child : o.transform().children()) collect(child->object(), out);
}

class Simulation {
public:
    Simulation(const CheckContext& context, std::vector<Finding>& out, const char* rule)
        : context_(context), out_(out), rule_(rule), objects_(context.objects()) {}

    void run() {
        for (SceneObject* o : objects_) queueLive(*o);
        while (!queue_.empty()) {
            Component* c = queue_.front();
            queue_.pop_front();
            // Activity is tested when the component's turn comes, not when it was queued, because
            // an earlier start step may have switched its object off in between.
            if (!state_.active(&c->object())) {
                waiting_.insert(c);  // starts when it is switched on again
                if (looksUp(*c))
                    context_.report(out_, Severity::Error, rule_, &c->object(), c->classInfo().name,
                                    "its look-ups wait for its start step, but " + state_.offBy(&c->object()) +
                                        " switches it off first; place it before that script");
                continue;
            }
            start(*c);
        }
    }

private:
    static bool looksUp(const Component& c) {
        for (const StartStep& step : startProgram(c.classInfo()))
            if (step.kind == StartStep::Kind::Look || step.kind == StartStep::Kind::Find) return true;
        return false;
    }

    // Queues the behaviours of `o` that are live now and have not started.
    void queueLive(SceneObject& o) {
        if (!state_.active(&o)) return;
        for (const auto& c : o.components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            // Marking a behaviour as seen when it is queued keeps it from being queued again if
            // its object goes off and on.
            if (!b || !b->enabled() || seen_.count(c.get())) continue;
            seen_.insert(c.get());
            queue_.push_back(c.get());
        }
    }

    void start(Component& c) {
        const std::string who = c.object().path() + " (" + c.classInfo().name + ")";
        // StartSwitches carries its own lists and needs no program. Switch-ons come first, so an
        // object named in both lists ends up off.
        if (auto* s = dynamic_cast<StartSwitches*>(&c)) {
            for (auto& o : s->switchOn)
                if (o) setActive(*o, true, who);
            for (auto& o : s->switchOff)
                if (o) setActive(*o, false, who);
            return;
        }
        // Results of this script's look-ups, by field name. They live only for this one start step
        // and are not written to the component.
        std::unordered_map<std::string, SceneObject*> bound;
        for (const StartStep& step : startProgram(c.classInfo())) {
            const std::string field = c.classInfo().name + "." + step.field;
            switch (step.kind) {
                case StartStep::Kind::Look: bound[step.field] = lookUp(c, field, "tag", step.key); break;
                case StartStep::Kind::Find: {
                    const std::string* name = textField(c, step.key);
                    // A missing or empty text field gives no object and no finding.
                    bound[step.field] = name && !name->empty() ? lookUp(c, field, "name", *name) : nullptr;
                    break;
                }
                case StartStep::Kind::On:
                case StartStep::Kind::Off: {
                    SceneObject* target = nullptr;
                    // A field filled by a look-up in this step takes precedence over the reference
                    // stored in the scene, even if the look-up found nothing; in that case nothing
                    // is switched.
                    if (auto it = bound.find(step.field); it != bound.end()) target = it->second;
                    else if (Ref<SceneObject>* ref = objectField(c, step.field)) target = ref->get();
                    if (target) setActive(*target, step.kind == StartStep::Kind::On, who);
                    break;
                }
            }
        }
    }

    void setActive(SceneObject& o, bool on, const std::string& who) {
        const bool was = state_.active(&o);
        state_.set(&o, on, who);
        // Behaviours wake only when the object really becomes active. Switching on a child of an
        // inactive parent changes its flag but starts nothing until the parent goes on too.
        if (on && !was && state_.active(&o)) {
            std::vector<SceneObject*> subtree;
            collect(o, subtree);
            for (SceneObject* s : subtree) {
                // Behaviours that lost their turn while inactive are already marked as seen, so
                // queueLive would skip them; they have to be moved back from the waiting set here.
                for (const auto& c : s->components())
                    if (waiting_.erase(c.get())) queue_.push_back(c.get());
                queueLive(*s);
            }
        }
    }

    bool matches(const SceneObject& o, const std::string& kind, const std::string& key) const {
        if (kind == "tag") return o.tag() == key;
        // A name with a slash is compared with the full path, one without only with the object's
        // own name.
        return key.find('/') != std::string::npos ? o.path() == key : o.name() == key;
    }

    // Sorts the matches into all and active ones and judges by the counts. Two carriers with one
    // active give a warning, two active ones an error, and none active an error that says who
    // switched the first carrier off. With several active, the first in scene order is returned,
    // so later steps go on with it.
    SceneObject* lookUp(Component& c, const std::string& field, const std::string& kind, const std::string& key) {
        std::vector<SceneObject*> all, active;
        for (SceneObject* o : objects_)
            if (matches(*o, kind, key)) {
                all.push_back(o);
                if (state_.active(o)) active.push_back(o);
            }
        const std::string what = kind + " \"" + key + "\"";
        if (all.empty()) {
            context_.report(out_, Severity::Error, rule_, &c.object(), field, "looks up the " + what + ", which no object carries");
        } else if (active.empty()) {
            const std::string by = state_.offBy(all.front());
            context_.report(out_, Severity::Error, rule_, &c.object(), field,
                            "looks up the " + what + " in its start step, but \"" + all.front()->path() + "\" is inactive then" +
                                (by.empty() ? " (inactive in the file)" : " (switched off by " + by + ")"));
        } else if (active.size() > 1) {
            context_.report(out_, Severity::Error, rule_, &c.object(), field,
                            "looks up the " + what + ", which " + std::to_string(active.size()) +
                                " active objects carry; it gets the first, \"" + active.front()->path() + "\" (also \"" +
                                active[1]->path() + "\")");
        } else if (all.size() > 1) {
            context_.report(out_, Severity::Warning, rule_, &c.object(), field,
                            "looks up the " + what + ", which " + std::to_string(all.size()) +
                                " objects carry; only \"" + active.front()->path() + "\" is active then");
        }
        return active.empty() ? nullptr : active.front();
    }

    const CheckContext& context_;
    std::vector<Finding>& out_;
    const char* rule_;
    std::vector<SceneObject*> objects_;
    ActiveState state_;
    std::deque<Component*> queue_;
    // seen_ holds every behaviour ever queued, waiting_ those whose turn came while their object
    // was inactive.
    std::unordered_set<Component*> seen_, waiting_;
};

}  // namespace

void TagLookupRule::check(const CheckContext& context, std::vector<Finding>& out) const {
    Simulation(context, out, name()).run();
}

}  // namespace shadeon::app::check
