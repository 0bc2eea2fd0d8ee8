#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

namespace shadeon::test {

// A fresh, empty folder under the system's temporary folder, removed with everything in it when
// the object goes. Its name holds the running test's name, this process's id and a count, so
// CTest's side-by-side runs and two checkouts running the suite at once never share a folder.
// With `keepIfFailed` set, a failed test leaves the folder for a look at what it wrote.
class TempDir {
public:
    explicit TempDir(std::string_view tag = "tmp") : path_(std::filesystem::temp_directory_path() / uniqueName(tag)) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);  // a leftover of an earlier process with this id
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        if (keepIfFailed && ::testing::Test::HasFailure()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }

    bool keepIfFailed = false;

private:
    static std::string uniqueName(std::string_view tag) {
        static std::atomic<int> count{0};
        std::string test = "global";
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            test = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : test)
            if (c == '/' || c == '\\') c = '_';  // parameterised tests' names hold slashes
        return "shadeon-" + std::string(tag) + "-" + test + "-" + std::to_string(::getpid()) + "-" +
               std::to_string(count++);
    }

    std::filesystem::path path_;
};

}  // namespace shadeon::test
