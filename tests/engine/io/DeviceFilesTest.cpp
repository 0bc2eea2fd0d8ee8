/*
 * Checks that DeviceFiles maps device-style paths to host paths under one root folder, and reads,
 * rewrites, appends and removes text files there. The fixture gives every test its own temporary
 * folder, a root inside it with Android/data/files already made, and a log that DeviceFiles
 * reports to. Tests act through device paths and then look at the same files through the host file
 * system, so a wrong mapping would show. Refusals are judged by both the returned value and the
 * logged error, which is why the log is cleared between steps.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "TempDir.h"
#include "core/Log.h"
#include "io/DeviceFiles.h"

namespace {

using namespace shadeon;
namespace fs = std::filesystem;

std::string hostText(const fs::path& p) {
    // Binary mode keeps line ends exactly as stored. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DeviceFilesTest : public ::testing::Test {
protected:
    const test::TempDir outside{"io"};  // holds the root and a folder beside it
    // Members are built in the order declared, so outside has to precede root, and root and log
    // have to precede files. The DeviceFiles constructor also runs before SetUp, while the root
    // does not exist on disk yet.
    fs::path root = outside.path() / "root";
    Log log;
    DeviceFiles files{root, &log};
    void SetUp() override { fs::create_directories(root / "Android/data/files"); }
};

TEST_F(DeviceFilesTest, DevicePathsMapUnderTheRoot) {
    const std::pair<const char*, const char*> table[] = {
        {"/Android/data/files/Save.txt", "Android/data/files/Save.txt"},
        {"Android/data/files/Save.txt", "Android/data/files/Save.txt"},
        {"//Android/./data//files/Save.txt", "Android/data/files/Save.txt"},
        {"/Android/data/x/../files/Save.txt", "Android/data/files/Save.txt"},
        {"/", "."},
    };
    for (const auto& [device, host] : table) {
        SCOPED_TRACE(device);
        auto mapped = files.map(device);
        ASSERT_TRUE(mapped);
        // The comparison is on path text alone, so Save.txt need not exist. A path equal to the
        // root has the relative form ".", the result expected for "/".
        EXPECT_EQ(mapped->lexically_relative(files.root()).lexically_normal(), fs::path(host).lexically_normal());
    }
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(DeviceFilesTest, EscapesAreRefusedWithALogError) {
    fs::create_directories(outside.path() / "elsewhere");
    std::ofstream(outside.path() / "elsewhere/secret.txt") << "secret\n";
    fs::create_directory_symlink(outside.path() / "elsewhere", root / "Android/out");
    fs::create_symlink(outside.path() / "elsewhere/secret.txt", root / "Android/data/files/link.txt");
    // The target is not created, so a write that followed this link would make none.txt outside
    // the root; the check after the loop looks for it.
    fs::create_symlink(outside.path() / "elsewhere/none.txt", root / "Android/data/files/dangling.txt");
    fs::create_directory_symlink(root / "Android/data", root / "inside");  // stays in: allowed
    // The second path climbs above the root and then names root again. It would end up inside, yet
    // it is refused: passing out at any point is enough.
    const std::pair<const char*, const char*> table[] = {
        {"/../secret.txt", "leaves the data folder"},
        {"/Android/../../root/x", "leaves the data folder"},
        {"/Android/out/secret.txt", "leads out of the data folder"},
        {"/Android/data/files/link.txt", "leads out of the data folder"},
        {"/Android/data/files/dangling.txt", "leads nowhere"},
        {"", "empty path"},
    };
    for (const auto& [device, reason] : table) {
        SCOPED_TRACE(device);
        // Clearing per case ties front() to the current path. The exact count is left open, since
        // four calls in a row may each log.
        log.clear();
        EXPECT_FALSE(files.map(device));
        EXPECT_FALSE(files.readLines(device));
        EXPECT_FALSE(files.replaceText(device, "x\n"));
        EXPECT_FALSE(files.appendLine(device, "x"));
        ASSERT_GE(log.count(LogLevel::Error), 1u);
        EXPECT_NE(log.entries().front().text.find(reason), std::string::npos) << log.entries().front().text;
        EXPECT_NE(log.entries().front().text.find(device), std::string::npos);
    }
    EXPECT_EQ(hostText(outside.path() / "elsewhere/secret.txt"), "secret\n");
    EXPECT_FALSE(fs::exists(outside.path() / "elsewhere/none.txt"));
    EXPECT_FALSE(fs::exists(outside.path() / "x"));
    // The explicit length of 4 keeps the zero byte and the b after it; built from the bare
    // literal, the string would stop at "/a".
    EXPECT_FALSE(files.map(std::string("/a\0b", 4)));

    log.clear();
    // The link inside points at Android/data, so this path lands in Android/data/files, where the
    // next line finds it.
    EXPECT_TRUE(files.replaceText("/inside/files/ok.txt", "ok\n"));
    EXPECT_EQ(hostText(root / "Android/data/files/ok.txt"), "ok\n");
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(DeviceFilesTest, LinesAreReadWithoutTheirEnds) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // A line end closes a line and does not open another, so "1\n" is one line and "\n\n" is two
    // empty ones. The carriage return before a line feed and a leading UTF-8 byte order mark are
    // dropped; other non-ASCII bytes come back unchanged.
    const Case table[] = {
        {"", {}},
        {"1\n", {"1"}},
        {"1", {"1"}},
        {"1\n2", {"1", "2"}},
        {"1\r\n2\r\n", {"1", "2"}},
        {"\n\n", {"", ""}},
        {"\xEF\xBB\xBF" "1\n", {"1"}},
        {"\xE5\xBD\x93\xE5\x89\x8D\n", {"\xE5\xBD\x93\xE5\x89\x8D"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.text);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before readLines opens the file.
        std::ofstream(root / "Android/data/files/t.txt", std::ios::binary) << c.text;
        auto lines = files.readLines("/Android/data/files/t.txt");
        ASSERT_TRUE(lines);
        EXPECT_EQ(*lines, c.lines);
    }
}

TEST_F(DeviceFilesTest, AppendCreatesThenAddsAndReplaceRewrites) {
    const char* path = "/Android/data/files/Save.txt";
    EXPECT_FALSE(files.exists(path));
    EXPECT_TRUE(files.appendLine(path, "1"));
    EXPECT_TRUE(files.appendLine(path, "two"));
    // appendLine adds the line end itself, after the text, so two calls give two complete lines.
    EXPECT_EQ(hostText(root / "Android/data/files/Save.txt"), "1\ntwo\n");
    EXPECT_TRUE(files.replaceText(path, "1\n"));
    EXPECT_EQ(hostText(root / "Android/data/files/Save.txt"), "1\n");
    // No temporary sibling may stay behind after a successful replace.
    EXPECT_FALSE(fs::exists(root / "Android/data/files/Save.txt.tmp"));
    EXPECT_TRUE(files.remove(path));
    EXPECT_TRUE(files.remove(path));  // already gone: fine
    EXPECT_FALSE(files.exists(path));
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(DeviceFilesTest, FailuresNameThePathAndTheReason) {
    EXPECT_FALSE(files.readLines("/Android/data/files/none.txt"));
    EXPECT_TRUE(log.contains("/Android/data/files/none.txt: cannot open for reading: No such file or directory",
                             LogLevel::Error));
    log.clear();
    // Missing parent folders are not created on the way. Each of the two calls logs one error,
    // hence the count of 2.
    EXPECT_FALSE(files.replaceText("/Android/missing/Save.txt", "1\n"));
    EXPECT_FALSE(files.appendLine("/Android/missing/Save.txt", "1"));
    EXPECT_EQ(log.count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.contains("/Android/missing/Save.txt: cannot create: No such file or directory"));
    EXPECT_FALSE(files.readLines("/Android/data"));  // a folder is not a text file
    if (::geteuid() != 0) {  // root writes anywhere
        // Without write permission on the folder no new entry can be made in it. Full rights are
        // restored below so that the temporary folder can be emptied afterwards.
        fs::permissions(root / "Android/data/files", fs::perms::owner_read | fs::perms::owner_exec);
        log.clear();
        EXPECT_FALSE(files.replaceText("/Android/data/files/Save.txt", "1\n"));
        EXPECT_TRUE(log.contains("Permission denied"));
        fs::permissions(root / "Android/data/files", fs::perms::owner_all);
    }
    // A full disk: /dev/full fails every write with "No space left on device".
    if (fs::exists("/dev/full")) {
        fs::create_symlink("/dev/full", root / "full");
        // With /dev as its root, this second object maps the device path /full to the host's
        // /dev/full.
        DeviceFiles devices("/dev", &log);
        log.clear();
        EXPECT_FALSE(devices.appendLine("/full", "1"));
        EXPECT_TRUE(log.contains("No space left on device")) << (log.entries().empty() ? "" : log.entries()[0].text);
    }
}

}  // namespace
