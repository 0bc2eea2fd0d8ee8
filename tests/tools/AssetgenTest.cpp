// Our asset generator: the same recipe gives the same bytes, textures wrap without seams, sounds
// keep their exact length through Ogg Vorbis, and the movie encoder's output decodes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "Catalogue.h"
#include "Movie.h"
#include "Sound.h"
#include "Sounds.h"
#include "TempDir.h"
#include "Textures.h"
#include "audio/AudioClipLoader.h"
#include "video/VideoFile.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // a caller opens the file to read it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(AssetgenTest, OneRecipeOfEachKindGivesTheSameBytesTwice) {
    std::map<std::string, Asset> byPath;
    // The map entry copies the path before the asset is moved, as a pair builds its first member
    // first. A repeated path would keep its first asset; the next test is what rules repeats out.
    for (Asset& a : catalogue()) byPath.emplace(a.path, std::move(a));
    struct Case {
        const char* path;
        std::string magic;
    };
    const Case cases[] = {
        {"textures/wood.png", "\x89PNG"},      {"textures/button_jump.png", "\x89PNG"},
        {"pictures/title.png", "\x89PNG"},     {"pictures/newspaper_burnt.png", "\x89PNG"},
        {"sounds/ghost_scream_2.ogg", "OggS"}, {"sounds/rain.ogg", "OggS"},
        {"sounds/ui_click.wav", "RIFF"},       {"ORIGINS.md", "# Where"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(byPath.count(c.path));
        // Two calls in one process: a recipe that carried random state from one call into the next
        // would give different bytes here.
        const auto first = byPath.at(c.path).make(), second = byPath.at(c.path).make();
        ASSERT_GE(first.size(), c.magic.size());
        EXPECT_EQ(std::string(first.begin(), first.begin() + static_cast<long>(c.magic.size())), c.magic);
        // Compared as a plain bool, so a failure does not print the bytes.
        EXPECT_TRUE(first == second);
    }
}

TEST(AssetgenTest, EveryFileHasAnOriginAndNoPathRepeats) {
    const std::vector<Asset> all = catalogue();
    ASSERT_FALSE(all.empty());
    // The list of origins must come last in the catalogue; the lookup of its text below relies on
    // that.
    EXPECT_EQ(all.back().path, "ORIGINS.md");
    const auto origins = all.back().make();
    const std::string text(origins.begin(), origins.end());
    std::map<std::string, int> seen;
    for (const Asset& a : all) {
        EXPECT_EQ(++seen[a.path], 1) << a.path;
        EXPECT_FALSE(a.origin.empty()) << a.path;
        if (a.path != "ORIGINS.md") {
            // The bars and spaces around the path keep it from matching inside a longer one.
            EXPECT_NE(text.find("| " + a.path + " | "), std::string::npos) << a.path;
        }
    }
}

// The mean difference between neighbouring columns (or rows) of a picture, and across its wrap.
struct Seam {
    double inside = 0, across = 0;
};

// Averages the difference between lines i and i + 1, and between the last line and the first, with
// the three colour channels added up. Grey columns of 0, 0.1, 0.2 and 0.3 give inside 0.3 and
// across 0.9; the test below would refuse them, as 0.3 * 2.5 + 0.01 is 0.76. The picture needs at
// least two lines, because inside is divided by n - 1.
Seam seam(const Image& img, bool columns) {
    const int n = columns ? img.width() : img.height(), m = columns ? img.height() : img.width();
    auto at = [&](int i, int j) -> const Rgba& { return columns ? img.at(i, j) : img.at(j, i); };
    auto diff = [&](int a, int b) {
        double sum = 0;
        for (int j = 0; j < m; ++j) {
            const Rgba &p = at(a, j), &q = at(b, j);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
        return sum / m;
    };
    Seam s;
    for (int i = 0; i + 1 < n; ++i) s.inside += diff(i, i + 1);
    s.inside /= n - 1;
    s.across = diff(n - 1, 0);
    return s;
}

TEST(AssetgenTest, SurfaceTexturesWrapWithoutSeams) {
    for (const TextureRecipe& r : textureRecipes()) {
        // Touch buttons and the card table's atlas and banners are single pictures.
        if (r.name.rfind("button_", 0) == 0 || r.name.rfind("card_", 0) == 0) continue;
        SCOPED_TRACE(r.name);
        const Image img = r.make();
        EXPECT_LE(img.width(), 512);
        EXPECT_EQ(img.width(), img.height());
        for (bool columns : {true, false}) {
            // The 0.01 added to the limit lets a flat picture pass, where both means are 0.
            const Seam s = seam(img, columns);
            // Crossing the edge looks like any step inside (grout lines and board seams included).
            EXPECT_LT(s.across, s.inside * 2.5 + 0.01) << (columns ? "left-right" : "top-bottom");
        }
    }
}

TEST(AssetgenTest, SoundsKeepTheirExactLengthAndLevelsThroughOggVorbis) {
    const shadeon::test::TempDir scratch("assetgen");
    for (const SoundRecipe& r : soundRecipes()) {
        if (r.name != "door_opening" && r.name != "far_scream" && r.name != "ui_click") continue;
        SCOPED_TRACE(r.name);
        const Sound s = r.make(r);
        const SoundStats st = measure(s);
        // At 22050 samples a second, a recipe of 0.5 s must give 11025 samples.
        EXPECT_EQ(s.size(), static_cast<std::size_t>(std::llround(r.seconds * 22050)));
        EXPECT_EQ(st.clipped, 0u);
        EXPECT_GT(st.peak, 0.2);
        const fs::path path = scratch / (r.name + (r.wav ? ".wav" : ".ogg"));
        writeBytes(path, r.wav ? wavBytes(s) : oggBytes(s, 0.1f, 1));
        const auto clip = shadeon::AudioClipLoader::loadFile(path.string(), r.name);
        // Ogg Vorbis codes in blocks, so a length that does not end on a block survives only if
        // the file records the exact end and the loader honours it.
        EXPECT_EQ(clip->frameCount(), s.size());
        EXPECT_EQ(clip->frequency, 22050);
        EXPECT_EQ(clip->channels, 1);
    }
}

TEST(AssetgenTest, TheMovieEncoderIsBitExactAndDecodesBack) {
    // Three flat frames: red, green, blue.
    std::vector<Image> frames;
    for (Rgba c : {Rgba{0.8f, 0.1f, 0.1f, 1}, Rgba{0.1f, 0.8f, 0.1f, 1}, Rgba{0.1f, 0.1f, 0.8f, 1}}) frames.emplace_back(64, 48, c);
    const shadeon::test::TempDir scratch("assetgen");
    const fs::path a = scratch / "a.mkv", b = scratch / "b.mkv";
    encodeMovie(frames, 24, a.string());
    encodeMovie(frames, 24, b.string());
    EXPECT_EQ(fs::file_size(a), fs::file_size(b));
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    // This form of std::equal stops at the end of the first file; extra bytes in the second are
    // caught by the size comparison above.
    EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(fa), {}, std::istreambuf_iterator<char>(fb)));

    auto file = shadeon::VideoFile::open(a.string());
    EXPECT_EQ(file->info().frameCount, 3);
    EXPECT_EQ(file->info().width, 64);
    EXPECT_DOUBLE_EQ(file->info().frameRate, 24);
    for (int i = 0; i < 3; ++i) {
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(file->frameRgba(i, rgba));
        // Row 24, column 32 is the middle of a 64 x 48 frame, at four bytes a pixel.
        const std::uint8_t* centre = &rgba[(24 * 64 + 32) * 4];
        // 0.8 * 255 is 204 and 0.1 * 255 is 25.5, and frame i is bright in channel i; the 12
        // leaves room for small colour shifts on the way through the codec.
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(centre[ch], ch == i ? 204 : 26, 12) << "frame " << i << " channel " << ch;
    }
}

}  // namespace
}  // namespace assetgen
