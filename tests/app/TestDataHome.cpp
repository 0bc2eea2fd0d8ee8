// Runs in the app tests never write into the user's own data folder: the runner's default data
// dir ($XDG_DATA_HOME/shadeon) points at a folder of this test process, removed at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "TempDir.h"

namespace {

class TestDataHome : public ::testing::Environment {
public:
    void SetUp() override {
        dir_ = std::make_unique<shadeon::test::TempDir>("data-home");
        setenv("XDG_DATA_HOME", dir_->path().c_str(), 1);
    }
    void TearDown() override { dir_.reset(); }

private:
    std::unique_ptr<shadeon::test::TempDir> dir_;
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new TestDataHome);

}  // namespace
