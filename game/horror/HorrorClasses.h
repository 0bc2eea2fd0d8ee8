
namespace shadeon::game {

#pragma once

// Registers the horror scripts (story triggers, scare events, fades and texts, the sprint skill,
// hand lights and ambience, ghosts and the refuge zone) and the animation classes their scenes
// use with the class registry.
void registerHorrorClasses();

}  // namespace shadeon::game
