#pragma once
// Built navigation meshes kept on disk, so a level whose geometry and settings have not changed
// loads its mesh instead of building it again. Included only by the module's own sources.
#include <cstdint>
#include <string>
#include <vector>

#include "nav/NavBuildSettings.h"
#include "nav/NavGeometry.h"

namespace shadeon::detail {

using NavTileBlobs = std::vector<std::vector<unsigned char>>;

// A hash of everything a build depends on: the file format, the settings, every triangle and
// every door leaf (name, pose and boxes).
uint64_t navCacheKey(const NavGeometry& geometry, const NavBuildSettings& settings);
// The cache file of `key` in the folder `dir`.
std::string navCacheFile(const std::string& dir, uint64_t key);
// The tiles stored for `key`; false (and nothing in `tiles`) when the file is missing, is for
// another key, is cut short or does not match its checksum.
bool readNavCache(const std::string& file, uint64_t key, NavTileBlobs& tiles);
// Stores the tiles for `key` (written aside and renamed, so a reader never sees half a file).
// Failing to write only costs the next load a build.
void writeNavCache(const std::string& file, uint64_t key, const NavTileBlobs& tiles);

}  // namespace shadeon::detail
