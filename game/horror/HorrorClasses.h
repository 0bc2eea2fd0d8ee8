#pragma once

// Registers the horror scripts (story triggers and scare events) and the animation classes their
// scenes use with the class registry.
void registerHorrorClasses();
