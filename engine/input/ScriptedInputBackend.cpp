#include "input/ScriptedInputBackend.h"

#include <algorithm>
#include <utility>

namespace shadeon {

ScriptedInputBackend::ScriptedInputBackend(InputScript script) : script_(std::move(script)) {
    const auto& events = script_.events();
    for (uint32_t i = 0; i < events.size(); ++i) (events[i].when.inSeconds ? bySeconds_ : byFrame_).push_back(i);
    // Stable, so events due at the same moment keep their file order.
    std::stable_sort(byFrame_.begin(), byFrame_.end(),
                     [&](uint32_t a, uint32_t b) { return events[a].when.frame < events[b].when.frame; });
    std::stable_sort(bySeconds_.begin(), bySeconds_.end(),
                     [&](uint32_t a, uint32_t b) { return events[a].when.seconds < events[b].when.seconds; });
}

void ScriptedInputBackend::poll(int frame, double unscaledTime, RawInput& state) {
    builder_.beginFrame(unscaledTime, state);
    const auto& events = script_.events();
    // Each queue is in order of due time, so the events due now are at its front.
    due_.clear();
    while (nextFrame_ < byFrame_.size() && events[byFrame_[nextFrame_]].when.isDue(frame, unscaledTime))
        due_.push_back(byFrame_[nextFrame_++]);
    while (nextSeconds_ < bySeconds_.size() && events[bySeconds_[nextSeconds_]].when.isDue(frame, unscaledTime))
        due_.push_back(bySeconds_[nextSeconds_++]);
    std::sort(due_.begin(), due_.end());  // applied in file order
    for (uint32_t i : due_) builder_.apply(events[i].action, state);
    builder_.endFrame(state);
}

std::vector<UiAction> ScriptedInputBackend::takeUiActions() { return builder_.takeUiActions(); }

}  // namespace shadeon
