/*
 * Drives the run command from its arguments to its output and judges it by exit status, error text
 * and the text of the trace. Most tests hand an argument list to run() and search the returned
 * streams. Those that need a particular content folder or output stream parse the arguments
 * themselves, set contentDir on the parsed options and only then call runTrace. The last test goes
 * below the runner and attaches a TraceWriter straight to a World. Expected times follow from 60
 * frames a second, so frame 3 is at 0.05 s and frame 5 at 0.083333 s.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "RunCommand.h"
#include "Runner.h"
#include "TempDir.h"
#include "TraceWriter.h"
#include "core/Log.h"
#include "core/World.h"

namespace shadeon::app {
namespace {

using Result = test::RunResult;
Result run(const std::vector<std::string>& args) { return test::runCommand(args); }

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is handed to a run. The bytes go out as given, so a test can write invalid UTF-8
// on purpose.
std::string writeTemp(const shadeon::test::TempDir& dir, const std::string& name, const std::string& text) {
    const auto path = dir / name;
    std::ofstream(path) << text;
    return path.string();
}

TEST(RunnerTest, SameArgumentsGiveTheSameTrace) {
    const shadeon::test::TempDir tmp("runner");
    // A bare number counts frames and a number with "s" counts seconds: the key goes down at frame
    // 0 and up at 0.5 s, frame 30, well inside the 120 frames.
    const std::string input = writeTemp(tmp, "same.input", "0 key w down\n0.5s key w up\n");
    const std::vector<std::string> args{"run", "--scene", "Blink", "--frames", "120", "--trace", "-",
                                        "--watch",  "Lamp",  "--input",  input,   "--seed",  "7"};
    Result a = run(args);
    Result b = run(args);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out.find(R"({"frame":0,"time":0,"event":"scene","name":"Blink"})"), std::string::npos) << a.out;
    // This fragment leaves out the frame and time, so a match in any frame will do.
    EXPECT_NE(a.out.find(R"("event":"object","object":"Lamp","active":true,"position":[1,2,3],"euler":[0,90,0]})"),
              std::string::npos);
}

// Each case must be refused with status 2 and a single line naming the problem. A limit can also
// be broken by a combination: 1e9 seconds is within the range for --seconds, but at 60 frames a
// second it makes 60000000000 frames, more than 2147483647.
TEST(RunnerTest, BadArgumentsAndInputFilesExitWithStatusTwo) {
    const shadeon::test::TempDir tmp("runner");
    const std::string bad = writeTemp(tmp, "bad.input", "# comment\n0 key w down\n5 jmp\n");
    // Columns count from 1: "0.1s click Caf" takes 14, which puts the byte 0xE9 at column 15.
    const std::string latin1 = writeTemp(tmp, "latin1.input", "0 key w down\n0.1s click Caf\xE9\n");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"run", "--fps", "0"}, "--fps"},
        {{"run", "--frames", "10", "--seconds", "2"}, "excludes"},
        {{"run", "--platform", "nokia"}, "--platform"},
        {{"run", "--screen", "12x"}, "--screen: expected WIDTHxHEIGHT"},
        {{"run", "--input", "/nonexistent/file.input"}, "--input"},
        {{"run", "--scene", "Nowhere"}, "no scene 'Nowhere'"},
        {{"run", "--input", bad}, "bad.input:3: unknown action 'jmp'"},
        {{"run", "--input", latin1}, "latin1.input:2: not valid UTF-8: byte 0xE9 at column 15"},
        {{"fly"}, "fly"},
        // numeric limits name their range in plain digits
        {{"run", "--frames", "-5"}, "--frames: expected a whole number from 1 to 2147483647, got '-5'"},
        {{"run", "--frames", "99999999999"}, "--frames: expected a whole number from 1 to 2147483647"},
        {{"run", "--seconds", "1e300"}, "--seconds: expected a number of seconds above 0, at most 1000000000"},
        {{"run", "--seconds", "1e9"}, "more than 2147483647 frames"},
        {{"run", "--fps", "5000"}, "--fps: expected a number from 1 to 1000, got '5000'"},
        {{"run", "--seed", "-1"}, "--seed: expected a whole number from 0 to 18446744073709551615"},
    };
    for (const Case& c : cases) {
        Result r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The first newline must also be the last character. Empty error text would pass this
        // comparison, since both sides are then npos, so the search for the message above is what
        // proves that something was written.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

TEST(RunnerTest, ReadableTraceWithoutTraceOption) {
    Result r = run({"run", "--scene", "Blink", "--frames", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("scene Blink"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace shadeon::app

namespace shadeon::app {
namespace {

TEST(RunnerTest, QuitFromTheMenuEndsTheRunWithAQuitEvent) {
    const shadeon::test::TempDir tmp("runner");
    const std::string input = writeTemp(tmp, "quit.input", "5 click Quit\n");
    std::ostringstream out, err;
    // No --frames or --seconds is given here; the click at frame 5 is what has to end the run.
    CommandLine cmd = parseCommandLine({"run", "--scene", "MENU", "--input", input, "--trace", "-"}, out, err);
    ASSERT_EQ(cmd.command, CommandLine::Command::Run);
    cmd.run.contentDir = SHADEON_SOURCE_DIR;
    ASSERT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
    const std::string trace = out.str();
    EXPECT_NE(trace.find(R"({"frame":5,"time":0.083333,"event":"quit"})"), std::string::npos) << trace;
    // As a prefix this also matches frames 60 to 69, 600 and so on, so a run that carried on would
    // still be noticed.
    EXPECT_EQ(trace.find(R"("frame":6)"), std::string::npos);  // nothing after the quit
}

}  // namespace
}  // namespace shadeon::app

namespace shadeon::app {
namespace {

TEST(RunnerTest, SoundStartsAreTracedOncePerStart) {
    Result json = run({"run", "--scene", "Sound", "--frames", "30", "--trace", "-"});
    ASSERT_EQ(json.status, 0) << json.err;
    const std::string event = R"({"frame":0,"time":0,"event":"sound","object":"Radio/Speaker","clip":"static"})";
    const std::size_t at = json.out.find(event);
    EXPECT_NE(at, std::string::npos) << json.out;
    // The looping clip wraps three times in half a second without starting again.
    EXPECT_EQ(json.out.find(R"("event":"sound")", at + event.size()), std::string::npos) << json.out;

    Result readable = run({"run", "--scene", "Sound", "--frames", "2"});
    ASSERT_EQ(readable.status, 0) << readable.err;
    EXPECT_NE(readable.out.find("[     0     0.000s] sound Radio/Speaker static"), std::string::npos) << readable.out;
}

// A 0.05 s clip started at 0 ends at the start of frame 3, once; a looping one plays on.
TEST(RunnerTest, SoundEndsAreTraced) {
    Result json = run({"run", "--scene", "Probes", "--frames", "10", "--trace", "-"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find(R"({"frame":3,"time":0.05,"event":"sound-end","object":"Radio","clip":"beep"})"),
              std::string::npos)
        << json.out;
    // First and last match coincide only if there is no second one. They would also coincide with
    // no match at all, which the check before this rules out.
    EXPECT_EQ(json.out.find(R"("event":"sound-end")"), json.out.rfind(R"("event":"sound-end")"));  // once

    Result looping = run({"run", "--scene", "Sound", "--frames", "30"});
    EXPECT_EQ(looping.out.find("sound-end"), std::string::npos) << looping.out;
    Result readable = run({"run", "--scene", "Probes", "--frames", "4"});
    EXPECT_NE(readable.out.find("[     3     0.050s] sound-end Radio beep\n"), std::string::npos) << readable.out;
}

}  // namespace
}  // namespace shadeon::app

namespace shadeon::app {
namespace {

// The doors showcase played by its input script: every door turns a quarter, and each door's
// opening sound is traced.
TEST(RunnerTest, DoorsShowcaseOpensEveryDoor) {
    struct Door {
        const char* object;  // the door's own object
        const char* root;    // its assembly
        const char* clip;    // its opening sound
    } doors[] = {{"SingleDoorDoor", "SingleDoor", "single-opening"}, {"LoopedDoorDoor", "LoopedDoor", "looped-opening"},
                 {"SwingDoorDoor", "SwingDoor", "swing-opening"},    {"PivotDoorDoor", "PivotDoor", "pivot-opening"},
                 {"ResetDoorDoor", "ResetDoor", "reset-opening"},    {"KeyDoorDoor", "KeyDoor", "key-opening"}};
    // 1620 frames are 27 s, the time the input script has to work through all six doors.
    std::vector<std::string> args{"run", "--scene", "doors", "--input",
                                  std::string(SHADEON_SOURCE_DIR) + "/config/doors.input", "--frames", "1620", "--trace", "-"};
    for (const Door& d : doors) {
        args.push_back("--watch");
        args.push_back(d.object);
    }
    std::ostringstream out, err;
    CommandLine cmd = parseCommandLine(args, out, err);
    ASSERT_EQ(cmd.command, CommandLine::Command::Run) << err.str();
    cmd.run.contentDir = SHADEON_SOURCE_DIR;
    ASSERT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
    const std::string trace = out.str();
    EXPECT_EQ(trace.find(R"("level":"error")"), std::string::npos) << trace.substr(0, 2000);
    for (const Door& d : doors) {
        // The trace gives an object's full path, while --watch takes the bare name. The leading
        // slash and the closing quote make the match cover the whole last part of the path.
        SCOPED_TRACE(d.object);
        // Turned a quarter at some frame (yaw 90 or 270, read back in [0, 360)).
        const std::string name = std::string("/") + d.object + "\"";
        // One matching frame is enough, so a door that closes again later still counts. The angles
        // are compared as text, so the yaw must be written as exactly 90 or 270.
        bool turned = false;
        std::istringstream lines(trace);
        for (std::string line; std::getline(lines, line);) {
            if (line.find(name) == std::string::npos || line.find(R"("event":"object")") == std::string::npos) continue;
            if (line.find(R"("euler":[0,270,0])") != std::string::npos || line.find(R"("euler":[0,90,0])") != std::string::npos)
                turned = true;
        }
        EXPECT_TRUE(turned);
        EXPECT_NE(trace.find(std::string(R"("event":"sound","object":")") + d.root + "/"), std::string::npos);
        EXPECT_NE(trace.find(std::string("\"clip\":\"") + d.clip + "\""), std::string::npos);
    }
}

}  // namespace
}  // namespace shadeon::app

namespace shadeon::app {
namespace {

// A stream that takes nothing, as standard output on a full disk.
class FullBuffer : public std::streambuf {
protected:
    // A streambuf without a buffer of its own passes single characters here and blocks to xsputn.
    // The end-of-file result and the count of 0 both make the ostream set its badbit, which is how
    // a writer can notice the failure.
    int overflow(int) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(RunnerTest, ATraceThatCannotBeWrittenFailsTheRun) {
    // /dev/full is a Linux device that fails every write for lack of space, so it covers a trace
    // file; the other pass covers standard output through FullBuffer.
    for (const bool toFile : {true, false}) {
        SCOPED_TRACE(toFile);
        std::ostringstream err;
        FullBuffer full;
        std::ostream out(&full);
        CommandLine cmd = parseCommandLine({"run", "--scene", "Blink", "--frames", "30", "--trace", toFile ? "/dev/full" : "-"},
                                           out, err);
        ASSERT_EQ(cmd.command, CommandLine::Command::Run) << err.str();
        cmd.run.contentDir = std::string(SHADEON_SOURCE_DIR) + "/tests/app/data";
        // Status 1 sets a failed write apart from the 2 given for bad arguments. The error text is
        // compared whole, so nothing else may be printed there.
        EXPECT_EQ(runTrace(cmd.run, out, err), 1);
        EXPECT_EQ(err.str(), std::string("shadeon: the trace could not be written to ") +
                                 (toFile ? "'/dev/full'" : "standard output") + " (disk full?)\n");
    }
}

// Text that is not UTF-8 (a log line quoting bad input, a typed byte) is written with U+FFFD in
// place of each bad byte, and the run goes on.
TEST(RunnerTest, TraceReplacesBytesThatAreNotUtf8) {
    for (const bool json : {true, false}) {
        World world;
        std::ostringstream out, err;
        TraceWriter trace(out, json, {}, err);
        trace.attach(world);
        // The world is never stepped, so both lines belong to frame 0. The second one shows that
        // the trace goes on after the bad byte.
        world.log().error("no object 'Caf\xE9'");
        world.log().info("fine");
        trace.detach();
        // EF BF BD is U+FFFD in UTF-8, expected in the JSON form only; the readable form is
        // expected to pass the byte E9 through as it came.
        const std::string expected = json ? "{\"frame\":0,\"time\":0,\"event\":\"log\",\"level\":\"error\",\"text\":\"no object 'Caf\xEF\xBF\xBD'\"}"
                                          : "error: no object 'Caf\xE9'";
        EXPECT_NE(out.str().find(expected), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("fine"), std::string::npos) << out.str();
    }
}

}  // namespace
}  // namespace shadeon::app
