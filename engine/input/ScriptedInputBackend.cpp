#include "input/ScriptedInputBackend.h"

#include <utility>

namespace shadeon {

ScriptedInputBackend::ScriptedInputBackend(InputScript script)
    : script_(std::move(script)), applied_(script_.events().size(), false) {}

void ScriptedInputBackend::poll(int frame, double unscaledTime, RawInput& state) {
    builder_.beginFrame(unscaledTime, state);
    const auto& events = script_.events();
    for (size_t i = firstPending_; i < events.size(); ++i) {
        if (applied_[i] || !events[i].when.isDue(frame, unscaledTime)) continue;
        builder_.apply(events[i].action, state);
        applied_[i] = true;
    }
    while (firstPending_ < events.size() && applied_[firstPending_]) ++firstPending_;
    builder_.endFrame(state);
}

std::vector<UiAction> ScriptedInputBackend::takeUiActions() { return builder_.takeUiActions(); }

}  // namespace shadeon
