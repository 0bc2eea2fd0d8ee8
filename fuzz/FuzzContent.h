#pragma once
// What every fuzz target shares: a content folder that is the shipped one except for the file
// under test, and a few frames of the standard world, as `shadeon run` plays them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "StandardWorld.h"
#include "core/Application.h"
#include "core/SceneManager.h"
#include "core/World.h"

namespace shadeon::fuzz {

// A folder of this process whose scenes/, scenes/prefabs/, config/ and assets/ entries link to
// the shipped ones, made on first use. Files written into it replace the shipped ones.
const std::string& contentDir();

// Writes a file below contentDir() (relative path), replacing a link of the same name.
void writeContentFile(const std::string& relative, std::string_view text);

// A world on contentDir() for the given platform, with the static state of the last one reset.
app::StandardWorldSettings settingsFor(Platform platform);

// Steps the world for `frames` frames of 1/60 s.
void runFrames(app::StandardWorld& world, int frames);

inline std::string_view textOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace shadeon::fuzz
