#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace shadeon::app {

// `shadeon check [SCENE...]`: checks the named scenes (all when none is named) and prints one
// line per finding to `out`. Returns 0 when no error was found, 1 on any error, 2 on bad arguments.
int runCheck(const std::vector<std::string>& scenes, const std::string& contentDir, std::ostream& out, std::ostream& err);

}  // namespace shadeon::app
