#pragma once

namespace shadeon {

class World;

// An engine module's hooks into the frame (physics, input, audio, rendering). The world calls
// them in the order of the frame:
//   frameBegin            input snapshot
//   per fixed step: start steps not yet run, fixed-step handlers, physicsStep, afterPhysicsStep
//                   (trigger notifications), routines waiting for a fixed step
//   start steps not yet run, frame handlers, afterFrameStep (navigation agents move), routines
//   and delayed calls, late handlers
//   render; end-of-frame routines; destruction; scene switch; frameEnd
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void frameBegin(World&) {}
    virtual void physicsStep(World&, float /*fixedStep*/) {}
    virtual void afterPhysicsStep(World&) {}
    // Once per frame, after the frame handlers: sees what they asked for in this frame.
    virtual void afterFrameStep(World&) {}
    virtual void render(World&) {}
    virtual void frameEnd(World&) {}
    // The objects of the current scene are about to end (a scene switch).
    virtual void sceneUnloading(World&) {}
};

}  // namespace shadeon
