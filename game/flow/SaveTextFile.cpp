/*
 * Reads and appends the lines of one text file through the world's device file system. Every read
 * goes through ReadOutTxt, which replaces the shared line list that the other methods then use.
 */
#include "flow/SaveTextFile.h"

#include "core/Behaviour.h"
#include "core/Log.h"
#include "core/World.h"
#include "io/DeviceFiles.h"

namespace shadeon::game {

using namespace shadeon;

DeviceFiles* SaveTextFile::files() {
    DeviceFiles* f = world().tryService<DeviceFiles>();
    if (!f) log().error("Save file " + _txtPath + ": no device file system");
    return f;
}

void SaveTextFile::ReadOutTxt() {
    // Cleared before any check, so a missing file system, a missing file or a failed read leaves
    // an empty list, not old lines.
    Allmytxt.clear();
    DeviceFiles* f = files();
    if (!f) return;
    if (!f->exists(_txtPath)) {
        log().info("Save file " + _txtPath + ": not found");
        return;
    }
    if (auto lines = f->readLines(_txtPath)) Allmytxt = std::move(*lines);
}

std::vector<std::string> SaveTextFile::GetmytxtList() {
    ReadOutTxt();
    return Allmytxt;
}

void SaveTextFile::GetdataFromText() {
    ReadOutTxt();
    for (const std::string& line : Allmytxt) {
        // A file of three lines gives six entries, with 3 before each line; an empty one gives
        // none.
        log().error(std::to_string(Allmytxt.size()));
        log().error(line);
    }
}

bool SaveTextFile::WriteIntoTxt(const std::string& message) {
    DeviceFiles* f = files();
    // False when there is no file system, without trying to write.
    return f && f->appendLine(_txtPath, message);
}

void SaveTextFile::describe(ClassBuilder<SaveTextFile>& c) {
    c.name("SaveTextFile").base<Behaviour>();
    c.handler("ReadOutTxt", &SaveTextFile::ReadOutTxt).handler("GetdataFromText", &SaveTextFile::GetdataFromText);
}

}  // namespace shadeon::game
