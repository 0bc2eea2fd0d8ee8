/*
 * Checks the atlas first, then the shape list, and reports only the first problem.
 */
#include "cards/AtlasDesc.h"

namespace shadeon::game {

std::optional<std::string> AtlasDesc::Validate() const {
    if (!Atlas) return "Atlas property is not set.";
    if (List.empty()) return "List of shapes is empty.";
    return std::nullopt;
}

}  // namespace shadeon::game
