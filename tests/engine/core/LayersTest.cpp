/*
 * Feeds malformed layer files to the loader one by one and checks the text of each resulting
 * exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "TempDir.h"
#include "core/Layers.h"
#include "core/Utf8.h"

namespace shadeon {
namespace {

// Every bad layers file is refused with a runtime_error naming the file, in valid UTF-8.
TEST(LayersTest, BadFilesAreRefusedNamingTheFile) {
    const test::TempDir dir("layers");
    const std::string path = (dir / "layers.json").string();
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"[\"Default\", 1e399]", "number overflow"},
        {"[\"Caf\xE9\"]", "ill-formed UTF-8"},
        {"[\"A\", 2]", "[1]: expected a string"},
        {"{}", "expected an array of at most 32 layer names"},
    };
    for (const auto& c : cases) {
        // The temporary stream replaces the previous case's text and is closed by the end of the
        // statement, before the file is loaded.
        std::ofstream(path, std::ios::binary) << c.text;
        Layers layers;
        try {
            layers.loadFile(path);
            // Reached only if loading did not throw.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind(path + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            // One case holds a lone 0xE9 byte, which must not be passed on raw in the message;
            // npos means that no ill-formed byte was found.
            EXPECT_EQ(invalidUtf8At(what), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace shadeon
