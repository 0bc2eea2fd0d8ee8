/*
 * Links an Input object to a world for as long as this object lives, and drives it once per frame.
 * The snapshot is taken before UI actions are collected, so a handler already sees the new frame's
 * input.
 */
#include "input/InputSystem.h"

#include "core/World.h"
#include "input/ScriptedInputBackend.h"

namespace shadeon {

InputSystem::InputSystem(World& world, InputConfig config) : world_(world), input_(std::move(config)) {
    input_.setErrorSink([&world](const std::string& text) { world.log().error(text); });
    world.provide<Input>(&input_);
    world.addSubsystem(this);
}

InputSystem::~InputSystem() {
    world_.removeSubsystem(this);
    world_.provide<Input>(nullptr);
}

void InputSystem::setBackend(InputBackend* backend) {
    scripted_ = nullptr;
    input_.setBackend(backend);
}

void InputSystem::setScriptedBackend(ScriptedInputBackend* backend) {
    input_.setBackend(backend);
    scripted_ = backend;
}

void InputSystem::frameBegin(World& world) {
    const Time& t = world.time();
    input_.setTouchesPressMouse(world.app().isMobile());
    input_.beginFrame(static_cast<int>(t.frameCount()), t.unscaledTime(), t.unscaledFrameTime());
    if (!scripted_) return;
    // Actions are taken even when no handler is set; they are then dropped.
    for (const UiAction& action : scripted_->takeUiActions()) {
        if (uiHandler_) uiHandler_(action);
    }
}

}  // namespace shadeon
