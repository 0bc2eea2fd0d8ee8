// The files the shipped scenes name are in assets/: every sound with the length its scene
// declares (one second unless said otherwise, as the silent stand-in had, so traces keep their
// timing), every material texture and UI picture, the ending's movie with its declared timing,
// and every file's origin in assets/ORIGINS.md.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "audio/AudioClipLoader.h"
#include "video/VideoFile.h"

namespace shadeon::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every path below starts at the source tree, so the tests do not depend on the working directory.
const fs::path kRoot = SHADEON_SOURCE_DIR;

// The map and sets drop repeats, so a sound used by ten doors is checked once. Videos keep their
// whole JSON node because the movie test reads the timing from it.
struct Named {
    std::map<std::string, double> sounds;  // clip name -> declared length [s]
    std::set<std::string> textures, pictures;
    std::vector<json> videos;
    std::vector<std::string> where;  // scene files read
};

// The exclusions come first, since the field name alone cannot tell a sound from an animation or a
// movie. The suffix test is case-sensitive: "openClip" matches, a bare "Clip" does not.
bool isSoundField(const std::string& component, const std::string& field) {
    if (component == "Animator" || component == "VideoPlayer") return false;  // animation clips, movies
    if (component == "Animation" || component == "HeldAnimation") return false;  // clip animation
    return field == "clip" || field == "clips" || (field.size() > 4 && field.compare(field.size() - 4, 4, "Clip") == 0);
}

// emplace keeps the first length stored for a name, so a later mention does not change it. Null
// and other kinds of value add nothing; an object without a "name" throws.
void addSound(Named& n, const json& v) {
    if (v.is_string()) n.sounds.emplace(v.get<std::string>(), 1.0);
    if (v.is_object()) n.sounds.emplace(v.at("name").get<std::string>(), v.value("length", 1.0));
}

// Walks the tree depth first, carrying the type of the nearest enclosing component. For {"type":
// "Door", "fields": {"openClip": "creak"}} the outer object sets "Door", the step into "fields"
// passes it on, and "openClip" stores creak with length 1.0.
void collect(Named& n, const json& node, const std::string& component) {
    if (node.is_array()) {
        for (const json& v : node) collect(n, v, component);
        return;
    }
    if (!node.is_object()) return;
    // Both keys are needed: a nested object that has only a "type" still counts as part of the
    // component around it.
    const std::string type = node.contains("type") && node.contains("fields") ? node["type"].get<std::string>() : component;
    for (const auto& [key, value] : node.items()) {
        if (type == "VideoPlayer" && key == "clip") n.videos.push_back(value);
        // A clip-animation entry of a gun or a held object (it names its animation component)
        // holds an animation clip, not a sound.
        if (isSoundField(type, key) && !node.contains("animationComp")) {
            if (value.is_array()) {
                for (const json& v : value) addSound(n, v);
            } else {
                addSound(n, value);
            }
        }
        if (key == "mainTexture" && value.is_string() && !value.get<std::string>().empty()) n.textures.insert(value.get<std::string>());
        if (key == "picture" && value.is_string()) n.pictures.insert(value.get<std::string>());
        collect(n, value, type);
    }
}

// Built on the first call and then shared, so the scene files are parsed once however many tests
// run.
const Named& named() {
    static const Named n = [] {
        Named r;
        // directory_iterator does not descend into subfolders, so the prefabs folder is listed by
        // itself.
        for (const fs::path& dir : {kRoot / "scenes", kRoot / "scenes/prefabs"})
            for (const auto& e : fs::directory_iterator(dir))
                if (e.path().extension() == ".json") {
                    std::ifstream in(e.path());
                    collect(r, json::parse(in), "");
                    r.where.push_back(e.path().filename().string());
                }
        return r;
    }();
    return n;
}

TEST(ShippedAssetsTest, EverySoundTheScenesNameShipsWithItsDeclaredLength) {
    const Named& n = named();
    // Without this floor, a walk that found no sounds would let the loop below pass without
    // checking anything.
    ASSERT_GT(n.sounds.size(), 40u);  // the chapter's doors and ghosts, the showcase doors, the scares
    AudioClipLoader loader;
    for (const auto& [name, length] : n.sounds) {
        SCOPED_TRACE(name);
        const AudioClipPtr clip = loader.load(kRoot.string(), name);
        ASSERT_FALSE(clip->samples.empty()) << "no file assets/sounds/" << name << ".ogg or .wav";
        // Practically an exact frame count: 44100 frames at 44100 Hz give 1.0, and one frame more
        // already fails.
        EXPECT_DOUBLE_EQ(static_cast<double>(clip->frameCount()) / clip->frequency, length);
    }
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // 24 bytes reach just past the height: 8 of signature, 8 of chunk length and type, then 4 each
    // for width and height.
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    // A missing or short file leaves the stream failed, so it yields 0 x 0 like a wrong signature,
    // and the callers' size checks reject it.
    if (!in || std::memcmp(h, "\x89PNG\r\n\x1a\n", 8) != 0) return {0, 0};
    // Big-endian: the bytes 0, 0, 2, 0 give 2 << 8 = 512.
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

TEST(ShippedAssetsTest, EveryTextureAndPictureTheScenesNameIsAPngOfUsableSize) {
    const Named& n = named();
    ASSERT_FALSE(n.textures.empty());
    ASSERT_FALSE(n.pictures.empty());
    for (const std::string& t : n.textures) {
        const auto [w, h] = pngSize(kRoot / "assets/textures" / (t + ".png"));
        EXPECT_TRUE(w > 0 && w <= 512 && h > 0 && h <= 512) << t << ": " << w << "x" << h;
    }
    for (const std::string& p : n.pictures) {
        const auto [w, h] = pngSize(kRoot / "assets/pictures" / (p + ".png"));
        EXPECT_TRUE(w > 0 && h > 0) << p;
    }
}

TEST(ShippedAssetsTest, EveryMovieTheScenesNameShipsWithItsDeclaredTiming) {
    const Named& n = named();
    ASSERT_FALSE(n.videos.empty());
    for (const json& clip : n.videos) {
        const std::string name = clip.at("name");
        SCOPED_TRACE(name);
        const auto file = VideoFile::open((kRoot / "assets/video" / (name + ".mkv")).string());
        // A clip that declares no timing must have 30 frames at 30 per second, which is one
        // second.
        EXPECT_EQ(file->info().frameCount, clip.value("frameCount", 30));
        EXPECT_DOUBLE_EQ(file->info().frameRate, clip.value("frameRate", 30.0));
    }
}

TEST(ShippedAssetsTest, EveryAssetFileHasItsOriginWrittenDown) {
    std::ifstream in(kRoot / "assets/ORIGINS.md");
    const std::string origins((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(origins.empty());
    std::uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / "assets")) {
        if (!e.is_regular_file()) continue;
        // Added before the skip below, so ORIGINS.md counts toward the size limit too.
        total += e.file_size();
        const std::string rel = fs::relative(e.path(), kRoot / "assets").generic_string();
        if (rel == "ORIGINS.md") continue;
        // The bars on both sides demand a whole table cell, so a path that is only part of a
        // longer one does not pass. generic_string() gives forward slashes on every platform.
        EXPECT_NE(origins.find("| " + rel + " | "), std::string::npos) << rel;
    }
    EXPECT_LT(total, 4u << 20) << "assets/ should stay a few megabytes";
}

}  // namespace
}  // namespace shadeon::app
