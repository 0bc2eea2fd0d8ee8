/*
 * Runs one scene in process: a command line is built and parsed, the run writes its trace into a
 * string, and the JSON lines of that string are folded into a Played. Switches and poses keep
 * their last value, objects coming on keep their first time, and sounds and logs are kept in
 * order. The two helpers ahead of it check such results for the tests.
 */
#include "ChapterRun.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <cmath>
#include <sstream>

#include "CommandLine.h"
#include "Runner.h"

namespace shadeon::app::test {

void expectOnInOrder(const std::map<std::string, double>& firstOn, const std::vector<std::string>& beats) {
    for (std::size_t i = 0; i < beats.size(); ++i) {
        // A missing beat ends this helper but not the calling test, and it keeps at() below from
        // throwing. Equal times pass: two beats at 3.2 s count as in order.
        ASSERT_TRUE(firstOn.count(beats[i])) << beats[i] << " never came on";
        if (i > 0) {
            EXPECT_LE(firstOn.at(beats[i - 1]), firstOn.at(beats[i])) << beats[i - 1] << " before " << beats[i];
        }
    }
}

void expectDeathView(const Played& r) {
    EXPECT_TRUE(r.logs.empty()) << r.logs.front();
    EXPECT_LT(r.longestStep, 0.25f) << "frame " << r.longestStepFrame;
    EXPECT_TRUE(r.active.at("Canvas/DeathView"));
    EXPECT_TRUE(r.active.at("DeathCamera"));
    EXPECT_FALSE(r.active.at("Player/Camera"));
    EXPECT_FALSE(r.active.at("TouchControls"));
    EXPECT_FALSE(r.watchedActive.at("Player"));
}

Played playChapter(const std::string& scene, const std::string& script, const std::string& seconds, int seed) {
    std::vector<std::string> args{"run", "--scene", scene, "--seconds", seconds, "--trace", "-",
                                  "--watch", "Player", "GhostA", "--seed", std::to_string(seed)};
    if (!script.empty()) {
        args.push_back("--input");
        args.push_back(std::string(SHADEON_SOURCE_DIR) + "/config/" + script);
    }
    std::ostringstream out, err;
    CommandLine cmd = parseCommandLine(args, out, err);
    cmd.run.contentDir = SHADEON_SOURCE_DIR;
    Played r;
    const int status = runTrace(cmd.run, out, err);
    // Non-fatal, since the ASSERT macros cannot be used in a function that returns a value; after
    // a failed run the trace is still read and ok is false.
    EXPECT_EQ(status, 0) << err.str();
    r.ok = status == 0;
    std::istringstream lines(out.str());
    int catchFrame = -1;
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        const std::string kind = e["event"];
        if (kind == "active") {
            const std::string object = e["object"];
            r.active[object] = e["value"];
            if (e["value"].get<bool>()) {
                // Only the first time is kept: on at 4 s, off, and on again at 9 s leaves 4.
                if (!r.firstOn.count(object)) r.firstOn[object] = e["time"];
                r.everOn.insert(object);
                if (object == "Canvas/DeathView") {
                    catchFrame = e["frame"];
                    ++r.catches;
                }
            }
        } else if (kind == "object") {
            const std::vector<float> p = e["position"].get<std::vector<float>>();
            // A step needs an earlier pose to measure from. The catch frame is left out only if
            // its death view event is read before the player's pose.
            if (e["object"] == "Player" && r.position.count("Player") && e["frame"] != catchFrame) {
                const std::vector<float>& q = r.position.at("Player");
                const float step = std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
                if (step > r.longestStep) {
                    r.longestStep = step;
                    r.longestStepFrame = e["frame"];
                }
            }
            // Stored after the step is measured, because q refers to this same entry.
            r.position[e["object"]] = p;
            r.watchedActive[e["object"]] = e["active"];
        } else if (kind == "sound") {
            r.sounds.push_back(e["clip"]);
        } else if (kind == "log") {
            r.logs.push_back(e["text"]);
        }
    }
    return r;
}

}  // namespace shadeon::app::test
