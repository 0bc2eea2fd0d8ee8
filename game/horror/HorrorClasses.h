#pragma once

// Registers the horror scripts (story triggers, scare events, ghosts and the refuge zone) and the
// animation classes their scenes use with the class registry.
void registerHorrorClasses();
