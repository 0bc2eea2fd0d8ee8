/*
 * Writes the checkpoint through the inherited file access, and reads it back only after a
 * successful write.
 */
#include "flow/saveone.h"

#include "core/ClassBuilder.h"
#include "io/DeviceFiles.h"

namespace shadeon::game {

using namespace shadeon;

void saveone::onStart() {
    _txtPath = kSaveFilePath;
    if (!SaveText()) return;
    GetdataFromText();
}

bool saveone::SaveText() {
    DeviceFiles* f = files();
    // Having no file service counts as a failed write.
    return f && f->replaceText(_txtPath, "1\n");
}

void saveone::describe(ClassBuilder<saveone>& c) {
    c.name("saveone").base<SaveTextFile>();
}

}  // namespace shadeon::game
