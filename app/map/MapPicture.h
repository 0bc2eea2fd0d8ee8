#pragma once
#include <memory>
#include <string>
#include <vector>

#include "map/RunRecord.h"
#include "render/Image.h"

namespace shadeon {
class World;
}

namespace shadeon::app::map {

// A horizontal slice of the level: what stands, moves and happens between two heights.
struct HeightBand {
    float low = 0, high = 4;  // [Unit: m, world y]
};

struct MapStyle {
    float pixelsPerMetre = 16;
    float storeyHeight = 4;  // [Unit: m] bands of this height when none is chosen
    std::string fontPath;    // legend text; empty or unreadable: boxes
};

// Where a band's panel lies in the picture and how world x and z map onto it.
struct MapPanel {
    HeightBand band;
    int left = 0, top = 0, width = 0, height = 0;  // [Unit: px] rows from the top
    float minX = 0, maxZ = 0, pixelsPerMetre = 1;   // pixel x = left + (x - minX) * ppm, y = top + (maxZ - z) * ppm
};

// Draws the top-down map of a run (x to the right, z up): one panel per band, top band first,
// each with the walls that cross its cutting height (1.2 m above the band's floor), the
// navigation mesh, trigger volumes by kind, door leaves as they stand at the end, the player's
// path coloured by time, the ghosts' paths and the event markers; a legend and a scale bar below.
Image drawRunMap(World& world, const RunRecord& run, const std::vector<HeightBand>& bands, const MapStyle& style,
                 std::vector<MapPanel>* panels = nullptr);

// The storeys the run and the level occupy, `storeyHeight` apart from the lowest floor.
std::vector<HeightBand> storeyBands(World& world, const RunRecord& run, float storeyHeight);

}  // namespace shadeon::app::map
