#pragma once
#include <cstdint>
#include <string>

#include "core/ClassInfo.h"
#include "core/Tracked.h"

namespace shadeon {

class SceneObject;
class Transform;
class World;

// A part of a scene object with lifecycle steps. The engine calls, in this order and only while
// the object is active in the hierarchy:
//   onEditorReset  when the loader adds the component, before designer values are applied;
//   onCreate       once, when the object is first active;
//   onEnable       each time the component becomes enabled and active;
//   onStart        once, before the component's first fixed step, trigger notification or frame
//                  step (also when created mid-frame);
//   onFixedStep    every fixed physics step;  onFrame every frame;  onLateFrame after onFrame;
//   onDisable      when it stops being enabled and active (also before onDestroy);
//   onDestroy      when it is destroyed (only if onCreate ran).
// A class opts into the frame, fixed and late steps simply by overriding them.
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const ClassInfo& classInfo() const { return *classInfo_; }

    // The designer's enabled flag. Components without one (the transform) ignore it.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // True while enabled on an object that is active in the hierarchy (onEnable ran).
    bool isActiveAndEnabled() const { return live_; }
    // True once its start step has run.
    bool hasStarted() const { return started_; }

    virtual void onEditorReset() {}
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFixedStep() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Called by the engine with the routines and delayed calls of the component; behaviours
    // override it to drop them.
    virtual void stopScheduled() {}

private:
    friend class World;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    const ClassInfo* classInfo_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startPending_ = false;
    bool destroyPending_ = false;
    int32_t frameSlot_ = -1;
    int32_t fixedSlot_ = -1;
    int32_t lateSlot_ = -1;
};

}  // namespace shadeon
