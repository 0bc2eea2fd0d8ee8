/*
 * Builds a per-process content folder out of symbolic links to the source tree, so a fuzz target
 * can replace single files and leave the originals alone. contentDir() makes it on first use, and
 * the other file helpers go through it. settingsFor() also resets static state, so call it before
 * building each world.
 */
#include "FuzzContent.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/Application.h"
#include "core/StaticState.h"
#include "core/World.h"

namespace shadeon::fuzz {

namespace fs = std::filesystem;

namespace {

// Links every entry of `from` into `to`, except the folders named in `skip`, which get a real
// folder of their own (so files can be added to them).
void linkEntries(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& e : fs::directory_iterator(from)) {
        const fs::path target = to / e.path().filename();
        // "prefabs" becomes a real folder because a file created inside a linked one would land in
        // the source tree.
        if (e.is_directory() && e.path().filename() == "prefabs") linkEntries(e.path(), target);
        else if (!fs::exists(fs::symlink_status(target))) fs::create_symlink(e.path(), target);
    }
}

}  // namespace

const std::string& contentDir() {
    static const std::string dir = [] {
        const fs::path root = fs::temp_directory_path() / ("shadeon-fuzz-" + std::to_string(getpid()));
        // Process ids are reused, so an old folder may be there. remove_all deletes links without
        // following them.
        fs::remove_all(root);
        const fs::path source = SHADEON_SOURCE_DIR;
        linkEntries(source / "scenes", root / "scenes");
        linkEntries(source / "config", root / "config");
        fs::create_symlink(source / "assets", root / "assets");
        return root.string();
    }();
    return dir;
}

void writeContentFile(const std::string& relative, std::string_view text) {
    const fs::path path = fs::path(contentDir()) / relative;
    // Opening a link for writing would overwrite the file it points to, so the link is removed
    // first.
    fs::remove(path);
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

app::StandardWorldSettings settingsFor(Platform platform) {
    resetStaticState();
    app::StandardWorldSettings s;
    s.contentDir = contentDir();
    s.platform = platform;
    s.dataDir = contentDir() + "/data";
    return s;
}

void runFrames(app::StandardWorld& world, int frames) {
    for (int i = 0; i < frames; ++i) world.world().step(1.0 / 60.0);
}

}  // namespace shadeon::fuzz
