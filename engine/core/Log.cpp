/*
 * Keeps each log entry in a growing list and passes a copy of it on to the registered sinks, while
 * the queries scan that list from its start.
 */
#include "core/Log.h"

#include <algorithm>

namespace shadeon {

void Log::write(LogLevel level, std::string_view text) {
    entries_.push_back({level, std::string(text)});
    if (sinks_.empty()) return;
    const LogEntry entry = entries_.back();  // a sink may log again and move the vector
    // A sink that logs runs a whole nested write here, so the sinks after it get the newer entry
    // first.
    for (std::size_t i = 0; i < sinks_.size(); ++i) sinks_[i].second(entry);
}

int Log::addSink(Sink sink) {
    sinks_.emplace_back(nextSinkId_, std::move(sink));
    return nextSinkId_++;
}

void Log::removeSink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

// An empty text matches any entry of the level.
bool Log::contains(std::string_view text, LogLevel level) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(text) != std::string::npos;
    });
}

bool Log::contains(std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.text.find(text) != std::string::npos; });
}

std::size_t Log::count(LogLevel level) const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace shadeon
