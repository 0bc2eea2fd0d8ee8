#pragma once
#include <string>
#include <vector>

#include "Sound.h"

namespace assetgen {

// The game's sounds. `seconds` is the exact length: where a scene declares a clip's length (or
// leaves the default of one second) the file keeps it, since the scripts time repeats by it.
struct SoundRecipe {
    std::string name;
    std::string description;
    double seconds;
    bool wav;  // 16-bit WAV (tiny clips) instead of Ogg Vorbis
    Sound (*make)(const SoundRecipe&);
};

const std::vector<SoundRecipe>& soundRecipes();

}  // namespace assetgen
