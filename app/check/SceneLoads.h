#pragma once
#include <optional>
#include <string>

namespace shadeon {
class Component;
}

namespace shadeon::app::check {

// The scene a component loads, where data decides it: a loader's target, a scene link's scene.
std::optional<std::string> loaderTarget(const Component& component);
// The scene a button handler of the main menu loads; nothing for other handlers.
std::optional<std::string> menuHandlerScene(const std::string& handler);

}  // namespace shadeon::app::check
