#pragma once
// Runs `shadeon run ARGS…` in this process on the app tests' own content (tests/app/data) and
// keeps what it printed.
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Runner.h"

namespace shadeon::app::test {

struct RunResult {
    int status;
    std::string out, err;
};

inline RunResult runCommand(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    CommandLine cmd = parseCommandLine(args, out, err);
    if (cmd.command == CommandLine::Command::None) return {cmd.exitStatus, out.str(), err.str()};
    cmd.run.contentDir = std::string(SHADEON_SOURCE_DIR) + "/tests/app/data";
    const int status = runTrace(cmd.run, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace shadeon::app::test
