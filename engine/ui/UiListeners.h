#pragma once
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"

namespace shadeon {

// The runtime listeners of one UI event, in the order they were added. Ids are handed out by
// the owning element, so one removeListener(id) serves all of its events.
template <class... Args>
class UiListeners {
public:
    using Listener = std::function<void(Args...)>;

    void add(int id, Listener listener) { entries_.push_back({id, std::move(listener)}); }
    bool remove(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == id) {
                entries_.erase(it);
                return true;
            }
        return false;
    }
    bool empty() const { return entries_.empty(); }

    // The listeners as they are now. A notification calls this copy, so listeners added or
    // removed meanwhile (or the element destroyed) take effect from the next one.
    std::vector<Listener> snapshot() const {
        std::vector<Listener> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.second);
        return out;
    }

private:
    std::vector<std::pair<int, Listener>> entries_;
};

// Calls each listener; one that throws is logged as an error naming `where` and the rest still run.
template <class... Args, class... Values>
void callUiListeners(const std::vector<std::function<void(Args...)>>& listeners, Log& log, const std::string& where,
                     const Values&... values) {
    for (const auto& listener : listeners) {
        try {
            listener(values...);
        } catch (const std::exception& e) {
            log.error("UI listener on '" + where + "' failed: " + e.what());
        } catch (...) {
            log.error("UI listener on '" + where + "' failed");
        }
    }
}

}  // namespace shadeon
