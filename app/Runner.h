#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "RunOptions.h"
#include "StandardWorld.h"

namespace shadeon::app {

// Runs a scene headless for a number of frames of exactly 1/fps s each, replaying the input
// script and writing the trace. Returns the process exit status: 0 after a run, 1 when the
// start scene could not be loaded, 2 for bad arguments or input files.
int runTrace(const RunOptions& options, std::ostream& out, std::ostream& err);

// The folder with scenes/ and config/: the given one, else the working directory when it has
// scenes/, else the source tree this program was built from.
std::string findContentDir(const std::string& given);

// The default device file-system root: $XDG_DATA_HOME/shadeon or ~/.local/share/shadeon.
std::string defaultDataDir();

// The world of a command that starts on `scene`: the standard world made from `settings`, or
// null after one line on `err` when its configuration is refused or the scene does not exist
// (the command then exits with status 2).
std::unique_ptr<StandardWorld> openSceneWorld(StandardWorldSettings settings, const std::string& scene,
                                              std::ostream& err);

}  // namespace shadeon::app
