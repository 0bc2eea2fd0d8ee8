#pragma once
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "core/Tracked.h"

namespace shadeon {

// Thrown when a script uses a reference that is unset or whose object was destroyed. The engine
// catches it around every script callback and logs it, so one broken reference does not stop the
// frame.
class MissingReferenceError : public std::runtime_error {
public:
    explicit MissingReferenceError(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] void throwMissingReference(const char* typeName);

// A weak reference to a scene object or component: reads as null once the target is destroyed.
// Converts implicitly to T*, so `if (ref)`, `ref == nullptr` and passing it on work as for
// pointers; `->` throws MissingReferenceError on null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        reset(static_cast<T*>(other.get()));
    }

    T* get() const {
        return static_cast<T*>(detail::resolveTracked(slot_, generation_));
    }
    operator T*() const { return get(); }
    T* operator->() const {
        T* p = get();
        if (!p) throwMissingReference(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }

    void reset(T* object = nullptr) {
        if (object) {
            const Tracked* t = object;
            slot_ = t->slotIndex();
            generation_ = t->slotGeneration();
        } else {
            slot_ = generation_ = 0;
        }
    }
    // True when the reference was set and its target no longer exists.
    bool isStale() const { return slot_ != 0 && get() == nullptr; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace shadeon
