// assetgen: makes the game's textures, pictures, sounds and movie into an assets folder.
//
//   assetgen OUT_DIR [--only PATH]... [--sheet FILE] [--waves FILE] [--frames FILE] [--report]
//
// --only limits the run to the named files (paths under assets/, e.g. sounds/rain.ogg);
// --sheet writes a contact sheet of every texture and picture, --waves one of every sound's
// waveform, --frames one of the movie's frames, and --report prints each sound's length, peak, loudness and clipped samples.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Catalogue.h"
#include "Image.h"
#include "Movie.h"
#include "Pictures.h"
#include "Sounds.h"
#include "StrokeFont.h"
#include "Textures.h"

using namespace assetgen;

namespace {

// Lays every texture and then every picture out in one grid, six to a row, each above its own
// name. It makes each image afresh through its recipe, so neither an output folder nor --only
// affects what is shown.
Image contactSheet() {
    std::vector<std::pair<std::string, Image>> items;
    // Textures are shown 2 x 2 at half size, so a seam would show as a cross.
    for (const TextureRecipe& r : textureRecipes()) {
        const Image one = r.make().shrunk(2);
        // The tile is as large as the full texture again: a 512 x 512 texture is halved to 256 and
        // four copies fill 512 x 512.
        Image tiled(one.width() * 2, one.height() * 2);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) tiled.draw(one, i * one.width(), j * one.height());
        items.emplace_back(r.name, tiled);
    }
    for (const PictureRecipe& r : pictureRecipes()) items.emplace_back(r.name, r.make());
    constexpr int cell = 280, cols = 6;
    // Rounds up so a part-filled last row still gets space: 13 items give (13 + 5) / 6 = 3 rows.
    const int rows = static_cast<int>((items.size() + cols - 1) / cols);
    Image sheet(cols * cell, rows * (cell + 20), hex("#404448"));
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Item 7 lands in column 1, row 1, so its cell starts at x 280, y 300. The extra 20 in the
        // row height leaves room for the caption.
        const int cx = static_cast<int>(i % cols) * cell, cy = static_cast<int>(i / cols) * (cell + 20);
        // A copy, because the loop below replaces it with ever smaller versions until both sides
        // fit 260, which leaves a 10 pixel margin in the 280 wide cell. A 512 x 512 tile needs one
        // halving.
        Image img = items[i].second;
        while (img.width() > 260 || img.height() > 260) img = img.shrunk(2);
        // A checker behind shows transparency.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                sheet.at(cx + 10 + x, cy + 10 + y) = ((x / 8 + y / 8) % 2) ? hex("#8c8c8c") : hex("#b4b4b4");
        sheet.draw(img, cx + 10, cy + 10);
        TextStyle s;
        s.height = 10, s.weight = 0.9;
        drawText(sheet, items[i].first, cx + 10, cy + cell - 2, s, hex("#ffffff"));
    }
    return sheet;
}

// Frames run left to right, six to a row, with 4 pixels between them. The row count is a whole
// division, so kMovieFrames has to be a multiple of 6 for the last row to fit.
Image movieSheet() {
    constexpr int cols = 6;
    Image sheet(cols * (kMovieWidth + 4), (kMovieFrames / cols) * (kMovieHeight + 4), hex("#303030"));
    for (int i = 0; i < kMovieFrames; ++i) sheet.draw(movieFrame(i), (i % cols) * (kMovieWidth + 4), (i / cols) * (kMovieHeight + 4));
    return sheet;
}

// Draws each sound as a column-by-column envelope on a shared scale, so both length and loudness
// can be compared between plots.
Image waveSheet() {
    const auto& recipes = soundRecipes();
    constexpr int w = 600, h = 70, cols = 3;
    const int rows = static_cast<int>((recipes.size() + cols - 1) / cols);
    Image sheet(cols * w, rows * h, hex("#101214"));
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const int ox = static_cast<int>(i % cols) * w, oy = static_cast<int>(i / cols) * h;
        const Sound s = recipes[i].make(recipes[i]);
        // The 580 columns stand for 4 seconds, about 304 samples each at a rate of 44100. Anything
        // after 4 seconds is not drawn. Full scale reaches 25 pixels either side of mid, which
        // stays inside the 70 pixel row.
        const int plotW = w - 20, mid = oy + 40, half = 25;
        // One column per 1/4 s at most 4 s wide: the time axis is shared, so lengths compare.
        const double perPx = 4.0 * s.rate / plotW;
        for (int x = 0; x < plotW; ++x) {
            const std::size_t a = static_cast<std::size_t>(x * perPx), b = static_cast<std::size_t>((x + 1) * perPx);
            // A sound shorter than 4 seconds leaves the rest of its plot empty.
            if (a >= s.size()) break;
            // Starting both at zero makes every bar touch the middle line, so silence still shows
            // as a thin line.
            float lo = 0, hi = 0;
            for (std::size_t j = a; j < std::min(b, s.size()); ++j) lo = std::min(lo, s.samples[j]), hi = std::max(hi, s.samples[j]);
            // Rows grow downwards, so the highest sample gives the top of the bar. With mid at 40,
            // samples from -0.5 to 0.5 fill rows 27 to 52.
            for (int y = static_cast<int>(mid - hi * half); y <= static_cast<int>(mid - lo * half); ++y)
                sheet.at(ox + 10 + x, y) = hex("#7fd0a0");
        }
        // Dotted lines mark full scale, +1 and -1. They are drawn after the wave so that loud
        // sounds don't hide them.
        for (int x = 0; x < plotW; x += 2) sheet.at(ox + 10 + x, mid - half) = sheet.at(ox + 10 + x, mid + half) = hex("#804040");
        TextStyle st;
        st.height = 8, st.weight = 0.8;
        drawText(sheet, recipes[i].name, ox + 10, oy + 4, st, hex("#ffffff"));
    }
    return sheet;
}

// Makes the parent folders first, since opening a stream does not create them. A folder that can't
// be made throws, while a failed open or write returns false.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

// Returns 0 on success, 1 when making or writing fails, and 2 for bad arguments or an unknown
// --only path.
int main(int argc, char** argv) {
    std::filesystem::path outDir, sheetPath, wavesPath, framesPath;
    std::set<std::string> only;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, without its value, fails this test and ends in the usage error
        // below.
        if ((arg == "--only" || arg == "--sheet" || arg == "--waves" || arg == "--frames") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--only") only.insert(value);
            else if (arg == "--sheet") sheetPath = value;
            else if (arg == "--frames") framesPath = value;
            else wavesPath = value;
        } else if (arg == "--report") {
            report = true;
        } else if (!arg.empty() && arg[0] != '-' && outDir.empty()) {
            // Only the first bare argument is taken. A second one finds outDir already set and is
            // rejected.
            outDir = arg;
        } else {
            std::fprintf(stderr, "assetgen: unexpected argument \"%s\"\n"
                                 "usage: assetgen OUT_DIR [--only PATH]... [--sheet FILE] [--waves FILE] [--frames FILE] [--report]\n",
                         arg.c_str());
            return 2;
        }
    }
    // The output folder may be left out when a sheet or the report is asked for, but --only by
    // itself gives nothing to do.
    if (outDir.empty() && sheetPath.empty() && wavesPath.empty() && framesPath.empty() && !report) {
        std::fprintf(stderr, "usage: assetgen OUT_DIR [--only PATH]... [--sheet FILE] [--waves FILE] [--frames FILE] [--report]\n");
        return 2;
    }
    try {
        if (!outDir.empty()) {
            std::size_t made = 0, bytes = 0;
            std::set<std::string> known;
            for (const Asset& a : catalogue()) {
                // Recorded before the filter, so the check after the loop knows the whole
                // catalogue and not just the files made.
                known.insert(a.path);
                if (!only.empty() && !only.count(a.path)) continue;
                const auto data = a.make();
                if (!writeFile(outDir / a.path, data)) {
                    std::fprintf(stderr, "assetgen: cannot write %s\n", (outDir / a.path).c_str());
                    return 1;
                }
                ++made, bytes += data.size();
            }
            // This runs after the loop, so correctly named files are already written when a
            // misspelt one ends the run, before any sheet or report.
            for (const std::string& p : only)
                if (!known.count(p)) {
                    std::fprintf(stderr, "assetgen: no asset \"%s\"\n", p.c_str());
                    return 2;
                }
            std::printf("assetgen: %zu files, %zu bytes into %s\n", made, bytes, outDir.c_str());
        }
        if (!sheetPath.empty()) writeFile(sheetPath, contactSheet().png());
        if (!wavesPath.empty()) writeFile(wavesPath, waveSheet().png());
        if (!framesPath.empty()) writeFile(framesPath, movieSheet().png());
        if (report) {
            // Covers every sound, whatever --only says, and makes each one again to measure it.
            for (const SoundRecipe& r : soundRecipes()) {
                // In the line printed from this, a peak of 0.5 reads as -6.0 dBFS. The 1e-9 floor
                // keeps the logarithm finite, so pure silence reads as -180.0.
                const SoundStats st = measure(r.make(r));
                std::printf("%-20s %6.3f s  peak %5.3f (%6.1f dBFS)  rms %5.3f  clipped %zu\n", r.name.c_str(), st.seconds,
                            st.peak, 20 * std::log10(std::max(st.peak, 1e-9)), st.rms, st.clipped);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
