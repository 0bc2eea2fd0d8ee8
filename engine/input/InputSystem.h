#pragma once
#include <functional>
#include <vector>

#include "core/Subsystem.h"
#include "input/Input.h"
#include "input/UiAction.h"

namespace shadeon {

class InputBackend;
class ScriptedInputBackend;
class World;

// Joins the input service to a world: takes the input snapshot at the start of every frame,
// offers Input to scripts as a world service (world.service<Input>()) and reports unknown axis
// and button names to the engine log.
class InputSystem final : public Subsystem {
public:
    InputSystem(World& world, InputConfig config);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    Input& input() { return input_; }
    // Not owned. A scripted backend's UI actions go to the handler after each poll.
    void setBackend(InputBackend* backend);
    void setScriptedBackend(ScriptedInputBackend* backend);
    void setUiActionHandler(std::function<void(const UiAction&)> handler) { uiHandler_ = std::move(handler); }

    void frameBegin(World& world) override;

private:
    World& world_;
    Input input_;
    ScriptedInputBackend* scripted_ = nullptr;
    std::function<void(const UiAction&)> uiHandler_;
};

}  // namespace shadeon
