/*
 * Picks the scene to resume by counting the entries of Allmytxt, which onStart fills through the
 * inherited reader.
 */
#include "flow/load.h"
#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/World.h"

namespace shadeon::game {

using namespace shadeon;

void load::onStart() {
    _txtPath = kSaveFilePath;
    GetdataFromText();
}

void load::LOADSAVE() {
    // Counted at the time of the call, so onStart must have run first: three entries give "save3",
    // none gives "save0".
    const std::string count = std::to_string(Allmytxt.size());
    log().info(count);
    world().scenes().loadScene("save" + count);
}

void load::describe(ClassBuilder<load>& c) {
    c.name("load").base<SaveTextFile>();
    c.handler("LOADSAVE", &load::LOADSAVE);
}

}  // namespace shadeon::game
