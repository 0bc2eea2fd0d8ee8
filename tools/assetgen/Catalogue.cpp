/*
 * Gathers the makers of the textures, pictures, sounds and ending movie into one ordered list,
 * pairing each output path with a one-line origin and a function that returns the file's bytes.
 * Building the list draws and encodes nothing; that work happens when a caller invokes an entry's
 * make. The origins table is the exception: its text is put together while the list is built, from
 * the entries already in it.
 */
#include "Catalogue.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

#include "Movie.h"
#include "Pictures.h"
#include "Sounds.h"
#include "Textures.h"

namespace assetgen {

namespace {

// The encoder writes to a path rather than to memory, so the movie goes through a temporary file
// that is read back whole and then deleted. All frames are held in memory at once.
std::vector<std::uint8_t> movieBytes() {
    std::vector<Image> frames;
    for (int i = 0; i < kMovieFrames; ++i) frames.push_back(movieFrame(i));
    static std::atomic<int> counter{0};
    // The process id keeps two runs apart and the counter keeps two calls within one run apart, so
    // neither overwrites the other's file.
    const auto tmp = std::filesystem::temp_directory_path() /
                     ("assetgen-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".mkv");
    encodeMovie(frames, kMovieFps, tmp.string());
    std::ifstream in(tmp, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(tmp);
    return bytes;
}

std::string originsText(const std::vector<Asset>& assets) {
    std::string text =
        "# Where our assets come from\n\n"
        "Every file under assets/ is made by our own generator, tools/assetgen (C++, built by CMake as\n"
        "the `assetgen` target), from seeded procedural recipes: value and cellular noise, shapes drawn\n"
        "from distance fields, our own stroke letters, and sound synthesis (impulses through resonant\n"
        "filters, formant voices, filtered noise, a small reverb). Nothing is copied from elsewhere and no\n"
        "outside input is read. `scripts/make-assets` rebuilds them all; the same tool gives the same\n"
        "bytes on the same build. Libraries from Debian do the encoding only: PNG by stb_image_write\n"
        "(libstb-dev), Ogg Vorbis by libvorbisenc (libvorbis-dev), the movie by FFmpeg's libavcodec and\n"
        "libavformat (MPEG-4 Part 2 video in Matroska).\n\n"
        "This file is written by the same tool.\n\n"
        "| file | how it is made |\n|---|---|\n";
    // Path and origin go in unescaped, so a vertical bar or line break in either would break the
    // table row.
    for (const Asset& a : assets) text += "| " + a.path + " | " + a.origin + " |\n";
    return text;
}

}  // namespace

std::vector<Asset> catalogue() {
    std::vector<Asset> list;
    // Each maker holds a reference to its recipe, not a copy, so the recipe lists must outlive the
    // returned assets.
    for (const TextureRecipe& r : textureRecipes())
        list.push_back({"textures/" + r.name + ".png", "texture, " + r.description, [&r] { return r.make().png(); }});
    for (const PictureRecipe& r : pictureRecipes())
        list.push_back({"pictures/" + r.name + ".png", "picture, " + r.description, [&r] { return r.make().png(); }});
    for (const SoundRecipe& r : soundRecipes()) {
        // std::to_string gives six decimals and the cut keeps four characters: 1.5 becomes "1.50"
        // and 12.5 becomes "12.5".
        const std::string seconds = std::to_string(r.seconds).substr(0, 4);
        const std::string kind = r.wav ? "16-bit WAV" : "Ogg Vorbis";
        list.push_back({"sounds/" + r.name + (r.wav ? ".wav" : ".ogg"),
                        "sound, " + seconds + " s mono 22050 Hz " + kind + ", " + r.description, [&r] {
                            const Sound s = r.make(r);
                            // The number passed to the encoder comes from the sound's name, so
                            // reordering the list leaves it unchanged. The mask keeps 31 bits, so
                            // the cast to int cannot turn negative.
                            return r.wav ? wavBytes(s) : oggBytes(s, 0.1f, static_cast<int>(Rng::hashName(r.name) & 0x7FFFFFFF));
                        }});
    }
    list.push_back({"video/ending.mkv",
                    "movie, 48 frames at 24 fps, 320 x 180: a school at night in the rain, lightning, a figure in "
                    "the one lit window; frames drawn by the tool, encoded with libavcodec",
                    movieBytes});
    // Must follow every other push_back, since an entry added later would be left out of the
    // table. The lambda keeps its own copy of the text.
    const std::string text = originsText(list);
    list.push_back({"ORIGINS.md", "this list", [text] { return std::vector<std::uint8_t>(text.begin(), text.end()); }});
    return list;
}

}  // namespace assetgen
