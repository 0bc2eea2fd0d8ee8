#pragma once

namespace shadeon {

class World;

// An engine module's hooks into the frame (physics, input, audio, rendering). Where each hook
// runs in the frame, and in which order the systems get it, is in docs/ARCHITECTURE.md.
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
