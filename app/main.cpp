/*
 * Parses the command line and passes control to the one command it names, whose return value
 * becomes the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "LivePlay.h"
#include "check/CheckCommand.h"
#include "map/MapCommand.h"
#include "Runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    shadeon::app::CommandLine cmd = shadeon::app::parseCommandLine(args, std::cout, std::cerr);
    // None means there is nothing to run; the parser has already chosen the exit status.
    if (cmd.command == shadeon::app::CommandLine::Command::None) return cmd.exitStatus;
    if (cmd.command == shadeon::app::CommandLine::Command::Play) return shadeon::app::playLive(cmd.play, std::cerr);
    if (cmd.command == shadeon::app::CommandLine::Command::Check)
        return shadeon::app::runCheck(cmd.checkScenes, cmd.checkContentDir, std::cout, std::cerr);
    if (cmd.command == shadeon::app::CommandLine::Command::Map) return shadeon::app::runMap(cmd.map, std::cout, std::cerr);
    // Reached by whatever command is left after the tests above, so a new command needs its own
    // test before this line.
    return shadeon::app::runTrace(cmd.run, std::cout, std::cerr);
}
