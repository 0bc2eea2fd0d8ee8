#pragma once
#include <array>
#include <string>
#include <string_view>

namespace shadeon {

// The 32 named layers. Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and
// 5 "UI" are built in; the game names the others from its configuration.
class Layers {
public:
    static constexpr int kCount = 32;
    Layers();

    // -1 when no layer has the name.
    int layerOf(std::string_view name) const;
    // [Limit: 0 <= layer < 32]. Returns false for an out-of-range index.
    bool setName(int layer, std::string name);
    // Bit mask of the named layers; unknown names are ignored.
    static constexpr unsigned maskOf(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }

    // Reads a JSON array of up to 32 names (empty strings for unnamed layers). Throws
    // std::runtime_error naming the file on bad data.
    void loadFile(const std::string& path);

private:
    std::array<std::string, kCount> names_;
};

}  // namespace shadeon
