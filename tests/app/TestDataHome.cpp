// Runs in the app tests never write into the user's own data folder: the runner's default data
// dir ($XDG_DATA_HOME/shadeon) points at a folder of this test process, removed at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class TestDataHome : public ::testing::Environment {
public:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("shadeon-data-home-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new TestDataHome);

}  // namespace
