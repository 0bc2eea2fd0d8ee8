// The card table played through the runner with its shipped scripts: the seeded rounds end in
// the results their headers name, on the keys and with clicks on the button objects, and the
// menu's Cards button reaches the table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Runner.h"
#include "TempDir.h"

namespace shadeon::app {
namespace {

struct TableRun {
    std::vector<std::string> results;  // messages as they come on, in order
    int dealerDraws = 0;               // "HitDealer" lines
};

// Runs the scene through the command line with the trace sent to `out`, then reads the results
// back from it, one JSON object per line. An empty `script` runs without input; otherwise it is a
// file name under config/.
TableRun play(const std::string& scene, const std::string& script, const std::string& seconds, int seed) {
    std::vector<std::string> args{"run", "--scene", scene, "--seconds", seconds, "--trace", "-", "--seed", std::to_string(seed)};
    if (!script.empty()) {
        args.push_back("--input");
        args.push_back(std::string(SHADEON_SOURCE_DIR) + "/config/" + script);
    }
    std::ostringstream out, err;
    CommandLine cmd = parseCommandLine(args, out, err);
    cmd.run.contentDir = SHADEON_SOURCE_DIR;
    // A failed run is reported but does not stop here, so whatever trace was written is still read
    // below.
    EXPECT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
    TableRun r;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        const std::string kind = e["event"];
        // The kind is tested before other keys are read: `e` is const, and operator[] on a const
        // object needs the key to exist. Messages going off are skipped.
        if (kind == "active" && e["value"].get<bool>()) {
            const std::string object = e["object"];
            // rfind at 0 is a prefix test; the prefix is 16 characters long, so
            // "CardGame/MessageTie" gives "Tie".
            if (object.rfind("CardGame/Message", 0) == 0) r.results.push_back(object.substr(16));
        }
        if (kind == "log" && e["text"] == "HitDealer") ++r.dealerDraws;
    }
    return r;
}

TEST(CardScriptsTest, SeededRoundsEndAsTheirScriptsSay) {
    struct Case {
        const char* script;
        int seed;
        const char* seconds;
        std::vector<std::string> results;
    };
    const Case cases[] = {
        {"cards-keys.input", 12, "26", {"Tie", "PlayerWins", "PlayerWins", "DealerWins", "DealerWins"}},
        {"cards-clicks.input", 16, "21", {"Tie", "Tie", "PlayerWins", "DealerWins"}},
    };
    for (const Case& c : cases) {
        const TableRun r = play("cards", c.script, c.seconds, c.seed);
        EXPECT_EQ(r.results, c.results) << c.script;
        // Makes sure the dealer drew at least once, which the results alone don't show.
        EXPECT_GT(r.dealerDraws, 0) << c.script;
    }
    // Two separate runs with seed 12 must agree with each other.
    EXPECT_EQ(play("cards", "cards-keys.input", "26", 12).results, play("cards", "cards-keys.input", "26", 12).results);
}

TEST(CardScriptsTest, TheMenuCardsButtonOpensTheTable) {
    const shadeon::test::TempDir tmp("cards");
    const std::string script = (tmp / "script.input").string();
    // The temporary stream closes at the end of this statement, so the script is written out
    // before the run reads it.
    std::ofstream(script) << "5 click Canvas/Cards\n";
    std::vector<std::string> args{"run", "--scene", "MENU", "--frames", "30", "--trace", "-", "--input", script};
    std::ostringstream out, err;
    CommandLine cmd = parseCommandLine(args, out, err);
    cmd.run.contentDir = SHADEON_SOURCE_DIR;
    EXPECT_EQ(runTrace(cmd.run, out, err), 0) << err.str();
    // The click at frame 5 has to bring up the table in that same frame: 5 / 60 = 0.083333 s.
    EXPECT_NE(out.str().find("\"frame\":5,\"time\":0.083333,\"event\":\"scene\",\"name\":\"cards\""), std::string::npos);
}

}  // namespace
}  // namespace shadeon::app
