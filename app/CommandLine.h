#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "PlayOptions.h"
#include "RunOptions.h"
#include "map/MapOptions.h"

namespace shadeon::app {

// The result of reading the command line: what to run, or the exit status to end with.
struct CommandLine {
    enum class Command { None, Run, Play, Check, Map } command = Command::None;
    RunOptions run;
    PlayOptions play;
    std::vector<std::string> checkScenes;  // `check`: the scenes to check; empty: all
    std::string checkContentDir;
    MapOptions map;
    int exitStatus = 0;  // used when command is None (help printed: 0, bad arguments: 2)
};

// Parses `shadeon run [options]`, `shadeon play [options]` and `shadeon check [SCENE...]`. Bad arguments print one line naming the problem to `err`.
CommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shadeon::app
