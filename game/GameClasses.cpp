#include "GameClasses.h"

namespace shadeon::game {

void registerGameClasses() {
    // The game's scripts are listed here as they are written.
}

}  // namespace shadeon::game
