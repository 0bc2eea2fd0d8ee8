#pragma once
#include <iosfwd>

#include "map/MapOptions.h"

namespace shadeon::app {

// `shadeon map`: runs the scene headless like `shadeon run` (same input, seed and frame rate give
// the same run) and writes a top-down picture of it. Returns 0, or 2 naming the problem.
int runMap(const MapOptions& options, std::ostream& out, std::ostream& err);

}  // namespace shadeon::app
