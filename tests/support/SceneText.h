#pragma once
// Scene text helpers shared by the data tests of several modules.
#include <stdexcept>
#include <string>

#include "core/SceneDescription.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon::test {

// Prepares and activates scene text; returns the refusal message, or "" when it loaded (and
// became the active scene).
inline std::string sceneRefusal(World& world, const std::string& text) {
    try {
        world.scenes().activateText(text);
        return "";
    } catch (const SceneDataError& e) {
        return e.what();
    }
}

// The component T on the object at `path`; throws when either is missing, so a test stops there.
template <class T>
T& componentAt(World& world, const char* path) {
    SceneObject* o = world.find(path);
    T* c = o ? o->getComponent<T>() : nullptr;
    if (!c) throw std::logic_error(std::string("no ") + (o ? "such component on " : "object at ") + path);
    return *c;
}

}  // namespace shadeon::test
