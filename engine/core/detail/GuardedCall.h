#pragma once
#include <exception>

#include "core/ClassInfo.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/World.h"

namespace shadeon::detail {

// Runs one script callback; an error it raises is logged and the frame goes on. The callback
// may destroy its own component, so nothing of it is read afterwards unless it still exists.
template <class F>
void guarded(World& w, Component& c, const char* step, F&& f) {
    const Ref<Component> alive(&c);
    const ClassInfo& cls = c.classInfo();
    try {
        f();
    } catch (const std::exception& e) {
        w.logCallbackError(alive, cls, step, e.what());
    } catch (...) {
        w.logCallbackError(alive, cls, step, "unknown error");
    }
}

}  // namespace shadeon::detail
