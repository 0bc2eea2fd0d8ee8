/*
 * Turns the argument list into one CommandLine value, or into an exit status and a message. The
 * options of the four subcommands are bound straight to fields of the result and to a few local
 * strings, the CLI library fills them, and the chosen command's branch then checks what a
 * single-option validator cannot: sizes, height bands, probe texts and shot frames against the
 * length of the run. The command field is set as the last step of a branch, so an early return
 * leaves it at None, with status 2 after an error and 0 after help.
 */
#include "CommandLine.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <regex>
#include <stdexcept>

#include <CLI/CLI.hpp>

#include "Probe.h"

namespace shadeon::app {

namespace {

// The pattern admits 1 to 99999 on both sides, so stoi cannot overflow and a size of zero or with
// a leading zero is refused. "1920x1080" gives w = 1920 and h = 1080; on a mismatch w and h keep
// their values, which lets callers pass fields that already hold defaults.
bool parseScreen(const std::string& text, int& w, int& h) {
    static const std::regex pattern(R"(^([1-9][0-9]{0,4})x([1-9][0-9]{0,4})$)");
    std::smatch m;
    if (!std::regex_match(text, m, pattern)) return false;
    w = std::stoi(m[1]);
    h = std::stoi(m[2]);
    return true;
}

// "0,30,120": frame numbers (0-based), at least one.
bool parseShotFrames(const std::string& text, std::vector<int>& frames) {
    // Nine digits at most per number keep stoi within int, and the pattern refuses blanks, signs
    // and empty items such as "0,,30".
    static const std::regex pattern(R"(^[0-9]{1,9}(,[0-9]{1,9})*$)");
    if (!std::regex_match(text, pattern)) return false;
    frames.clear();
    // With "0,30,120" the commas are found at 1 and 4, so `at` goes 0, 2, 5; the last search finds
    // none, the rest of the text is taken and `at` jumps to the end. Order and duplicates are kept
    // as typed.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t comma = text.find(',', at);
        frames.push_back(std::stoi(text.substr(at, comma - at)));
        at = comma == std::string::npos ? text.size() : comma + 1;
    }
    return true;
}

// A whole number from `lo` to `hi`; the message names the range in plain digits.
CLI::Validator wholeNumber(int64_t lo, uint64_t hi) {
    const std::string range = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    // The lambda copies its captures because the validator is run later, during parsing. An empty
    // string returned means the value is accepted; other text is the error message. `range` is
    // also handed over as the description.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            const char* first = text.data();
            const char* last = first + text.size();
            bool ok = false;
            // A range without negatives is read as unsigned so that limits up to UINT64_MAX fit; a
            // signed read would stop at half of that. Requiring end == last refuses trailing text
            // such as "60fps".
            if (lo >= 0) {
                uint64_t v = 0;
                auto [end, ec] = std::from_chars(first, last, v);
                ok = ec == std::errc() && end == last && v >= static_cast<uint64_t>(lo) && v <= hi;
            } else {
                int64_t v = 0;
                auto [end, ec] = std::from_chars(first, last, v);
                // The sign is tested before the cast, since a negative v turned into uint64_t
                // would become huge and fail the upper limit.
                ok = ec == std::errc() && end == last && v >= lo && (v < 0 || static_cast<uint64_t>(v) <= hi);
            }
            return ok ? std::string() : "expected " + range + ", got '" + text + "'";
        },
        range);
}

// A number in (lo, hi] or [lo, hi]; the message names the range.
CLI::Validator decimalNumber(double lo, double hi, bool lowOpen, const std::string& range) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // from_chars also reads "inf" and "nan", which isfinite turns away. With lowOpen the
            // lower limit itself is refused: for (0, 1e9], 0 fails and 0.001 passes.
            const bool ok = ec == std::errc() && end == text.data() + text.size() && std::isfinite(v) &&
                            (lowOpen ? v > lo : v >= lo) && v <= hi;
            return ok ? std::string() : "expected " + range + ", got '" + text + "'";
        },
        range);
}

}  // namespace

// Problems are reported as a single line on `err` and help goes to `out`; both end in a return,
// not in an exit of the process, so the caller decides what to do with exitStatus.
CommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine result;
    CLI::App app{"Shadeon: a first-person horror and escape game.", "shadeon"};
    // Exactly one subcommand is required, which is why the branches after parsing may be tested in
    // sequence and whatever is left must be `run`.
    app.require_subcommand(1);
    CLI::App* run = app.add_subcommand("run", "Run a scene headless with scripted input and print its trace.");

    // Options hold references to their targets, so `result` and the local strings must stay alive
    // and in place until app.parse has returned.
    RunOptions& o = result.run;
    std::string platform = "desktop";
    std::string screen;
    // A negative value marks --seconds as not given; the validator admits only values above 0, so
    // the two cannot be confused.
    double seconds = -1;
    std::string trace;
    run->add_option("--scene", o.scene, "Scene to start with (default LOGO)");
    auto* framesOpt =
        run->add_option("--frames", o.frames, "Frames to run (default 600)")->check(wholeNumber(1, INT_MAX));
    auto* secondsOpt = run->add_option("--seconds", seconds, "Unscaled seconds to run")
                           ->check(decimalNumber(0, 1e9, true, "a number of seconds above 0, at most 1000000000"));
    // A later step turns seconds into frames and overwrites o.frames, so giving both would
    // silently drop one of them.
    framesOpt->excludes(secondsOpt);
    run->add_option("--fps", o.fps, "Frames per second; every frame lasts exactly 1/F s (default 60)")
        ->check(decimalNumber(1, 1000, false, "a number from 1 to 1000"));
    run->add_option("--platform", platform, "desktop, android or iphone (default desktop)")
        ->check(CLI::IsMember({"desktop", "android", "iphone"}));
    run->add_option("--input", o.inputFile, "Input script to replay")->check(CLI::ExistingFile);
    auto* traceOpt = run->add_option("--trace", trace, "Write the JSON-lines trace to FILE, or - for standard output");
    run->add_option("--watch", o.watch, "Object path, unique object name or tag:TAG to report every frame");
    run->add_option("--probe", o.probes, "PATH:Component.field to report every frame");
    run->add_option("--seed", o.seed, "Seed of the random generator (default 0)")
        ->check(wholeNumber(0, UINT64_MAX));
    run->add_option("--data-dir", o.dataDir, "Root folder of the device file system");
    run->add_option("--content", o.contentDir, "Folder holding scenes/ and config/")->check(CLI::ExistingDirectory);
    run->add_option("--screen", screen, "Screen size in pixels, WxH (default 1920x1080)");
    std::string shots;
    auto* shotOpt = run->add_option("--shot", shots, "Frames to draw and save as pictures: FRAME[,FRAME...]");
    run->add_flag("--real-time", o.realTime, "Pace the frames to the wall clock (for LAN play between two runs)");
    run->add_option("--shots", o.shotDir, "Folder for the pictures of --shot (default: the working directory)");

    CLI::App* play = app.add_subcommand("play", "Play the game in a window.");
    PlayOptions& p = result.play;
    std::string playPlatform = "desktop";
    std::string playScreen;
    play->add_option("--scene", p.scene, "Scene to start with (default LOGO)");
    play->add_option("--platform", playPlatform, "desktop, android or iphone (default desktop); on a phone platform the mouse is a finger")
        ->check(CLI::IsMember({"desktop", "android", "iphone"}));
    play->add_option("--screen", playScreen, "Window size in pixels, WxH (default 1280x720)");
    play->add_flag("--fullscreen", p.fullscreen, "Fill the screen");
    play->add_option("--seed", p.seed, "Seed of the random generator (default 0)");
    play->add_option("--record", p.recordFile, "Write what the devices delivered as an input script to FILE");
    play->add_option("--data-dir", p.dataDir, "Root folder of the device file system");
    play->add_option("--content", p.contentDir, "Folder holding scenes/ and config/")->check(CLI::ExistingDirectory);

    CLI::App* check = app.add_subcommand("check", "Check scenes against the rules their scripts rely on (all scenes when none is named).");
    check->add_option("scenes", result.checkScenes, "Scene names");
    check->add_option("--content", result.checkContentDir, "Folder holding scenes/ and config/")->check(CLI::ExistingDirectory);

    CLI::App* mapCmd = app.add_subcommand("map", "Run a scene headless and draw a top-down map of the run into a PNG file.");
    MapOptions& m = result.map;
    std::string band;
    mapCmd->add_option("--scene", m.scene, "Scene to run")->required();
    mapCmd->add_option("--input", m.inputFile, "Input script to replay")->check(CLI::ExistingFile);
    mapCmd->add_option("--seconds", m.seconds, "Unscaled seconds to run (default 30)")
        ->check(decimalNumber(0, 1e6, true, "a number of seconds above 0, at most 1000000"));
    mapCmd->add_option("--fps", m.fps, "Frames per second (default 60)")->check(decimalNumber(1, 1000, false, "a number from 1 to 1000"));
    mapCmd->add_option("--seed", m.seed, "Seed of the random generator (default 0)")->check(wholeNumber(0, UINT64_MAX));
    mapCmd->add_option("--out", m.out, "PNG file to write")->required();
    mapCmd->add_option("--band", band, "One height band LOW:HIGH in metres (default: every storey)");
    mapCmd->add_option("--scale", m.pixelsPerMetre, "Pixels per metre (default 16)")
        ->check(decimalNumber(1, 200, false, "a number from 1 to 200"));
    mapCmd->add_option("--data-dir", m.dataDir, "Root folder of the device file system");
    mapCmd->add_option("--content", m.contentDir, "Folder holding scenes/ and config/")->check(CLI::ExistingDirectory);

    // An unknown first word is caught here to name it along with the valid commands. Words
    // starting with '-' pass through so that `shadeon --help` reaches the parser, as does an empty
    // list, which then fails for want of a subcommand.
    if (!args.empty() && args[0] != "run" && args[0] != "play" && args[0] != "check" && args[0] != "map" && args[0].rfind("-", 0) != 0) {
        err << "shadeon: unknown command '" << args[0] << "' (commands: run, play, check, map; see shadeon --help)\n";
        result.exitStatus = 2;
        return result;
    }
    // This overload of parse takes the arguments last to first and consumes them, hence a reversed
    // copy.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // The two help requests are thrown as exceptions derived from ParseError, so their
        // handlers must stand before the general one or asking for help would end with status 2.
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // Help is printed for the subcommand already seen, so `shadeon run --help` lists the
        // options of run; without one the general help is shown.
        out << (run->parsed() ? run->help() : play->parsed() ? play->help() : check->parsed() ? check->help() : mapCmd->parsed() ? mapCmd->help() : app.help());
        result.exitStatus = 0;
        return result;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        result.exitStatus = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // Some parser messages span several lines; just the first is kept, to hold to one line per
        // problem.
        if (what.find('\n') != std::string::npos) what = what.substr(0, what.find('\n'));
        err << "shadeon: " << what << "\n";
        result.exitStatus = 2;
        return result;
    }
    if (mapCmd->parsed()) {
        if (!band.empty()) {
            // Groups 1 and 3 are the two numbers, groups 2 and 4 their optional fractions. "4:8"
            // gives 4 and 8, "-1.5:0" is fine, while "8:4" and "4:4" fail because LOW must lie
            // below HIGH. The match is tested first, as the groups hold nothing usable without it.
            static const std::regex pattern(R"(^(-?[0-9]+(\.[0-9]+)?):(-?[0-9]+(\.[0-9]+)?)$)");
            std::smatch bm;
            if (!std::regex_match(band, bm, pattern) || std::stof(bm[1]) >= std::stof(bm[3])) {
                err << "shadeon: --band: expected LOW:HIGH in metres with LOW below HIGH, such as 4:8, got '" << band << "'\n";
                result.exitStatus = 2;
                return result;
            }
            m.bandLow = std::stof(bm[1]);
            m.bandHigh = std::stof(bm[3]);
        }
        result.command = CommandLine::Command::Map;
        return result;
    }
    if (check->parsed()) {
        result.command = CommandLine::Command::Check;
        return result;
    }
    if (play->parsed()) {
        if (!playScreen.empty() && !parseScreen(playScreen, p.screenWidth, p.screenHeight)) {
            err << "shadeon: --screen: expected WIDTHxHEIGHT such as 1280x720, got '" << playScreen << "'\n";
            result.exitStatus = 2;
            return result;
        }
        // IsMember has already limited the text to the three known names, so no error branch is
        // needed here.
        parsePlatform(playPlatform, p.platform);
        result.command = CommandLine::Command::Play;
        return result;
    }
    if (!screen.empty() && !parseScreen(screen, o.screenWidth, o.screenHeight)) {
        err << "shadeon: --screen: expected WIDTHxHEIGHT such as 1920x1080, got '" << screen << "'\n";
        result.exitStatus = 2;
        return result;
    }
    // count() is asked instead of testing for empty text, so that an option given with an empty
    // value is reported and not taken as absent.
    if (shotOpt->count() > 0 && !parseShotFrames(shots, o.shotFrames)) {
        err << "shadeon: --shot: expected frame numbers such as 0,30,120, got '" << shots << "'\n";
        result.exitStatus = 2;
        return result;
    }
    for (const std::string& probe : o.probes) {
        try {
            // Built and thrown away at once: the constructor checks the shape of the text. Whether
            // the class, field and object exist can be told only with a world, in Probe::bind.
            Probe{probe};
        } catch (const std::invalid_argument& e) {
            err << "shadeon: " << e.what() << "\n";
            result.exitStatus = 2;
            return result;
        }
    }
    parsePlatform(platform, o.platform);
    if (seconds > 0) {
        // A part of a frame counts as a whole one: 0.51 s at 60 fps is 30.6 and becomes 31. The
        // small amount taken off keeps a product that rounding left a hair above a whole number
        // from gaining an extra frame; 0.5 s stays at 30.
        const double frames = std::ceil(seconds * o.fps - 1e-9);
        // Tested while still a double, because converting a value beyond int's range is undefined.
        // 1e9 s at 60 fps would be 6e10 frames.
        if (frames > INT_MAX) {
            err << "shadeon: --seconds: " << seconds << " s at " << o.fps << " frames per second is more than " << INT_MAX
                << " frames\n";
            result.exitStatus = 2;
            return result;
        }
        o.frames = static_cast<int>(frames);
    }
    if (traceOpt->count() > 0) o.trace = trace;
    // This has to wait until --seconds has settled o.frames. Frames count from 0, so a run of 600
    // accepts 599 and refuses 600.
    for (int f : o.shotFrames)
        if (f >= o.frames) {
            err << "shadeon: --shot: frame " << f << " is not in the run (frames 0 to " << o.frames - 1 << ")\n";
            result.exitStatus = 2;
            return result;
        }
    result.command = CommandLine::Command::Run;
    return result;
}

}  // namespace shadeon::app
