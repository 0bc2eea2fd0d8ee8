#include "core/World.h"

#include <algorithm>
#include <exception>

#include "core/SceneManager.h"
#include "core/Subsystem.h"
#include "core/detail/GuardedCall.h"

namespace shadeon {

// Its queue entry stays; runPendingStarts skips it.
void World::forgetStart(Component& c) { c.startPending_ = false; }

void World::runPendingStarts() {
    if (starting_ || startQueue_.empty()) return;
    starting_ = true;
    // Components enabled by a start step start in the same pass.
    while (!startQueue_.empty()) {
        startBatch_.clear();
        startBatch_.swap(startQueue_);
        for (std::size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i].get();
            if (!c || !c->startPending_) continue;
            c->startPending_ = false;
            if (!c->live_ || c->started_) continue;
            c->started_ = true;
            const Ref<Component> alive(c);
            detail::guarded(*this, *c, "start", [&] { c->onStart(); });
            if (alive.get() && c->live_) addToSteps(*c);
        }
        startBatch_.clear();
    }
    starting_ = false;
}

// A failing step may have ended its own component, which is then named only if it still exists.
// One still in its step-list slot surely does; otherwise it is looked for (this is rare, and it
// keeps the step lists free of any extra work per call).
void World::logStepError(bool stillListed, const Component* c, const char* step, const char* what) {
    bool alive = stillListed;
    for (std::size_t i = 0; i < objects_.size() && !alive; ++i)
        for (const auto& k : objects_[i]->components_)
            if (k.get() == c) alive = true;
    if (alive) logCallbackError(*c, step, what);
    else log_.error(std::string("A component that was destroyed in its ") + step + " failed: " + what);
}

template <class Fn>
void World::runStepList(std::vector<Component*>& list, Fn&& call, const char* name) {
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        try {
            call(c);
        } catch (const std::exception& e) {
            logStepError(list[i] == c, c, name, e.what());
        } catch (...) {
            logStepError(list[i] == c, c, name, "unknown error");
        }
    }
}

void World::step(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    inFrame_ = true;
    Time& t = time_;
    ++t.frameCount_;
    t.unscaledFrameTime_ = static_cast<float>(realSeconds);
    t.frameTime_ = std::min(static_cast<float>(realSeconds), t.maxFrameTime_) * t.scale_;
    t.smoothedFrameTime_ = t.frameCount_ == 0 ? t.frameTime_ : t.smoothedFrameTime_ * 0.8f + t.frameTime_ * 0.2f;

    for (Subsystem* s : subsystems_) s->frameBegin(*this);

    t.fixedAccumulator_ += t.frameTime_;
    const double fixed = t.fixedStep_;
    while (t.scale_ > 0 && t.fixedAccumulator_ >= fixed - 1e-9) {
        t.fixedAccumulator_ -= fixed;
        // Behaviours made before this step (before the frame, or during the previous step)
        // start before their first fixed step and trigger notification.
        runPendingStarts();
        t.inFixedStep_ = true;
        ++t.fixedStepCount_;
        runStepList(fixedList_, [](Component* c) { c->onFixedStep(); }, "fixed step");
        for (Subsystem* s : subsystems_) s->physicsStep(*this, t.fixedStep_);
        for (Subsystem* s : subsystems_) s->afterPhysicsStep(*this);
        routines_.resumeFixedWaits();
        t.fixedTime_ += fixed;
        t.inFixedStep_ = false;
    }

    runPendingStarts();
    runStepList(frameList_, [](Component* c) { c->onFrame(); }, "frame step");
    for (Subsystem* s : subsystems_) s->afterFrameStep(*this);
    routines_.resumeFrameWaits();
    delayedCalls_.runDue();
    runStepList(lateList_, [](Component* c) { c->onLateFrame(); }, "late step");
    for (Subsystem* s : subsystems_) s->render(*this);
    routines_.resumeEndOfFrameWaits();
    flushDestroys();
    scenes_->processEndOfFrame();
    for (Subsystem* s : subsystems_) s->frameEnd(*this);
    compactLists();

    t.gameTime_ += t.frameTime_;
    t.unscaledTime_ += realSeconds;
    inFrame_ = false;
}

}  // namespace shadeon
