#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "TempDir.h"
#include "io/DeviceFiles.h"

namespace {

using namespace shadeon;

// A child process rewrites one file 1,000 times, alternating two contents of different sizes,
// and is killed at a random moment. Whenever it dies, the file holds one content or the other
// in full: never nothing, never a mix or a cut-off part.
TEST(ReplaceCrashTest, AKilledWriterLeavesTheOldOrTheNewContent) {
    const test::TempDir folder("io");
    const std::string a = "1\n";
    const std::string b(256 * 1024, 'b');  // big enough to be written in several pieces
    const char* device = "/Save.txt";
    const auto host = folder.path() / "Save.txt";
    std::mt19937 rng(20261225);
    int killedMidway = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        {
            DeviceFiles files(folder.path(), nullptr);
            ASSERT_TRUE(files.replaceText(device, a));
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            DeviceFiles files(folder.path(), nullptr);
            for (int i = 0; i < 1000; ++i)
                if (!files.replaceText(device, i % 2 ? a : b)) ::_exit(2);
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) ++killedMidway;
        else ASSERT_EQ(WEXITSTATUS(status), 0);
        std::ifstream in(host, std::ios::binary);
        ASSERT_TRUE(in) << "the file is missing";
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(text == a || text == b) << "partial content of " << text.size() << " bytes";
    }
    EXPECT_GT(killedMidway, 0);
}

}  // namespace
