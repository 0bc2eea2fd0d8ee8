#include "CommandLine.h"

#include <cmath>
#include <ostream>
#include <regex>

#include <CLI/CLI.hpp>

namespace shadeon::app {

namespace {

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
    static const std::regex pattern(R"(^[0-9]{1,9}(,[0-9]{1,9})*$)");
    if (!std::regex_match(text, pattern)) return false;
    frames.clear();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t comma = text.find(',', at);
        frames.push_back(std::stoi(text.substr(at, comma - at)));
        at = comma == std::string::npos ? text.size() : comma + 1;
    }
    return true;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine result;
    CLI::App app{"Shadeon: a first-person horror and escape game.", "shadeon"};
    app.require_subcommand(1);
    CLI::App* run = app.add_subcommand("run", "Run a scene headless with scripted input and print its trace.");

    RunOptions& o = result.run;
    std::string platform = "desktop";
    std::string screen;
    double seconds = -1;
    std::string trace;
    run->add_option("--scene", o.scene, "Scene to start with (default LOGO)");
    auto* framesOpt = run->add_option("--frames", o.frames, "Frames to run (default 600)")->check(CLI::PositiveNumber);
    auto* secondsOpt = run->add_option("--seconds", seconds, "Unscaled seconds to run")->check(CLI::PositiveNumber);
    framesOpt->excludes(secondsOpt);
    run->add_option("--fps", o.fps, "Frames per second; every frame lasts exactly 1/F s (default 60)")
        ->check(CLI::Range(1.0, 1000.0));
    run->add_option("--platform", platform, "desktop, android or iphone (default desktop)")
        ->check(CLI::IsMember({"desktop", "android", "iphone"}));
    run->add_option("--input", o.inputFile, "Input script to replay")->check(CLI::ExistingFile);
    auto* traceOpt = run->add_option("--trace", trace, "Write the JSON-lines trace to FILE, or - for standard output");
    run->add_option("--watch", o.watch, "Object path, unique object name or tag:TAG to report every frame");
    run->add_option("--seed", o.seed, "Seed of the random generator (default 0)");
    run->add_option("--data-dir", o.dataDir, "Root folder of the device file system");
    run->add_option("--content", o.contentDir, "Folder holding scenes/ and config/")->check(CLI::ExistingDirectory);
    run->add_option("--screen", screen, "Screen size in pixels, WxH (default 1920x1080)");
    std::string shots;
    auto* shotOpt = run->add_option("--shot", shots, "Frames to draw and save as pictures: FRAME[,FRAME...]");
    run->add_flag("--real-time", o.realTime, "Pace the frames to the wall clock (for LAN play between two runs)");
    run->add_option("--shots", o.shotDir, "Folder for the pictures of --shot (default: the working directory)");

    if (!args.empty() && args[0] != "run" && args[0].rfind("-", 0) != 0) {
        err << "shadeon: unknown command '" << args[0] << "' (commands: run; see shadeon --help)\n";
        result.exitStatus = 2;
        return result;
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << (run->parsed() ? run->help() : app.help());
        result.exitStatus = 0;
        return result;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        result.exitStatus = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        if (what.find('\n') != std::string::npos) what = what.substr(0, what.find('\n'));
        err << "shadeon: " << what << "\n";
        result.exitStatus = 2;
        return result;
    }
    if (!screen.empty() && !parseScreen(screen, o.screenWidth, o.screenHeight)) {
        err << "shadeon: --screen: expected WIDTHxHEIGHT such as 1920x1080, got '" << screen << "'\n";
        result.exitStatus = 2;
        return result;
    }
    if (shotOpt->count() > 0 && !parseShotFrames(shots, o.shotFrames)) {
        err << "shadeon: --shot: expected frame numbers such as 0,30,120, got '" << shots << "'\n";
        result.exitStatus = 2;
        return result;
    }
    parsePlatform(platform, o.platform);
    if (seconds > 0) o.frames = static_cast<int>(std::ceil(seconds * o.fps - 1e-9));
    if (traceOpt->count() > 0) o.trace = trace;
    result.command = CommandLine::Command::Run;
    return result;
}

}  // namespace shadeon::app
