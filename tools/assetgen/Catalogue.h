#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// One file the tool makes: its path under assets/, how it is made, and the maker.
struct Asset {
    std::string path;    // e.g. "textures/concrete.png"
    std::string origin;  // one line for ORIGINS.md
    std::function<std::vector<std::uint8_t>()> make;
};

// Every file, in a fixed order; ORIGINS.md comes last and lists all the others.
std::vector<Asset> catalogue();

}  // namespace assetgen
