#pragma once
#include <array>
#include <cstdint>
#include <type_traits>

#include "core/ClassInfo.h"
#include "core/Component.h"

namespace shadeon::detail {

// dynamic_cast<T*>(c), with whether it succeeds remembered per component class: every component
// of one class is made by that class's create function, so it is the same C++ type and the answer
// is the same for all of them. The cast runs its type-name comparisons only the first time a class
// is met (or when another class took its slot in the small table).
template <class T>
T* componentAs(Component* c) {
    struct Slot {
        const ClassInfo* cls = nullptr;
        bool is = false;
    };
    thread_local std::array<Slot, 64> slots;
    const ClassInfo* cls = &c->classInfo();
    Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(cls) >> 4) & 63];
    if (slot.cls != cls) slot = {cls, dynamic_cast<T*>(c) != nullptr};
    if (!slot.is) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
}

}  // namespace shadeon::detail
