#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace shadeon::app {

// Settings of `shadeon map`.
struct MapOptions {
    std::string scene;
    std::string inputFile;  // empty: no scripted input
    double seconds = 30;
    double fps = 60;
    uint64_t seed = 0;
    std::string out;
    std::optional<float> bandLow, bandHigh;  // one chosen height band; unset: every storey
    float pixelsPerMetre = 16;
    std::string contentDir;
    std::string dataDir;
};

}  // namespace shadeon::app
