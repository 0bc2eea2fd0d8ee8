#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "PlayOptions.h"
#include "RunOptions.h"

namespace shadeon::app {

// The result of reading the command line: what to run, or the exit status to end with.
struct CommandLine {
    enum class Command { None, Run, Play } command = Command::None;
    RunOptions run;
    PlayOptions play;
    int exitStatus = 0;  // used when command is None (help printed: 0, bad arguments: 2)
};

// Parses `shadeon run [options]` and `shadeon play [options]`. Bad arguments print one line naming the problem to `err`.
CommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shadeon::app
