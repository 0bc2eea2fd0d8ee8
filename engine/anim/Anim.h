#pragma once

namespace shadeon {

// Registers the animation component classes (Animator, Animation) with the class registry, for scene files.
void registerAnimClasses();

}  // namespace shadeon
