// Built meshes kept in a folder: a second build of the same input reads the file, and a file
// that is damaged, cut short or for other input (other geometry, settings or door leaves) is
// never trusted: the mesh is built again and the file replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "nav/NavMesh.h"
#include "nav/detail/NavMeshCache.h"

namespace shadeon::test {
namespace {

namespace fs = std::filesystem;

float pathLength(const std::vector<Vec3>& path) {
    float total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) total += Vec3::distance(path[i - 1], path[i]);
    return total;
}

class NavMeshCacheTest : public ::testing::Test {
protected:
    // A 20 x 20 m floor; `wall`: with a wall across it (open at its ends), so the path from
    // z = -5 to z = 5 goes round it.
    static NavGeometry floor(bool wall) {
        NavGeometry g;
        g.addBox(Mat4::identity(), {0, -0.5f, 0}, {20, 1, 20});
        if (wall) g.addBox(Mat4::identity(), {0, 1.5f, 0}, {16, 3, 0.4f});
        return g;
    }
    static float across(const NavMesh& mesh) { return pathLength(mesh.findPath({0, 0, -5}, {0, 0, 5})); }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        if (fs::exists(dir))
            for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().string());
        return out;
    }
    static std::vector<char> bytesOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeBytes(const std::string& file, const std::vector<char>& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    const TempDir tmp{"navcache"};
    const fs::path dir = tmp / "cache";  // made by the first build that keeps a file
};

TEST_F(NavMeshCacheTest, ASecondBuildReadsTheFileAndOtherInputGetsItsOwn) {
    const NavGeometry walled = floor(true), open = floor(false);
    const auto built = NavMesh::build(walled, {}, dir.string());
    ASSERT_EQ(files().size(), 1u);
    const auto again = NavMesh::build(walled, {}, dir.string());
    EXPECT_EQ(again->polygonCount(), built->polygonCount());
    EXPECT_FLOAT_EQ(across(*again), across(*built));
    EXPECT_GT(across(*built), 15);  // round the wall

    // The file is what the second build used: with the open floor's tiles stored under the walled
    // floor's key, the walled floor "builds" without its wall.
    const auto plain = NavMesh::build(open, {}, dir.string());
    ASSERT_EQ(files().size(), 2u);
    EXPECT_LT(across(*plain), 10.5f);
    const uint64_t walledKey = detail::navCacheKey(walled, {}), openKey = detail::navCacheKey(open, {});
    detail::NavTileBlobs openTiles;
    ASSERT_TRUE(detail::readNavCache(detail::navCacheFile(dir.string(), openKey), openKey, openTiles));
    detail::writeNavCache(detail::navCacheFile(dir.string(), walledKey), walledKey, openTiles);
    EXPECT_LT(across(*NavMesh::build(walled, {}, dir.string())), 10.5f);

    // Settings and door leaves are part of the key.
    NavBuildSettings wide;
    wide.agentRadius = 0.6f;
    EXPECT_NE(detail::navCacheKey(walled, wide), walledKey);
    NavGeometry withLeaf = floor(true), leafMoved = floor(true);
    const int a = withLeaf.addDoorLeaf("Door", Mat4::translation({9, 0, 0}));
    withLeaf.addDoorLeafBox(a, Mat4::identity(), {0, 1.1f, 0}, {1.2f, 2.2f, 0.1f});
    const int b = leafMoved.addDoorLeaf("Door", Mat4::translation({9, 0, 0.5f}));
    leafMoved.addDoorLeafBox(b, Mat4::identity(), {0, 1.1f, 0}, {1.2f, 2.2f, 0.1f});
    EXPECT_NE(detail::navCacheKey(withLeaf, {}), walledKey);
    EXPECT_NE(detail::navCacheKey(withLeaf, {}), detail::navCacheKey(leafMoved, {}));
}

TEST_F(NavMeshCacheTest, ADamagedOrForeignFileIsBuiltAgainAndReplaced) {
    const NavGeometry walled = floor(true), open = floor(false);
    const float expected = across(*NavMesh::build(walled, {}));
    const uint64_t key = detail::navCacheKey(walled, {});
    const std::string file = detail::navCacheFile(dir.string(), key);
    NavMesh::build(walled, {}, dir.string());
    const std::vector<char> good = bytesOf(file);
    ASSERT_GT(good.size(), 100u);

    struct Damage {
        const char* what;
        std::vector<char> bytes;
    };
    std::vector<char> flipped = good;
    flipped[flipped.size() / 2] ^= 0x5a;
    std::vector<char> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 3));
    NavMesh::build(open, {}, dir.string());
    const std::vector<char> foreign = bytesOf(detail::navCacheFile(dir.string(), detail::navCacheKey(open, {})));
    const Damage cases[] = {
        {"a flipped byte", flipped}, {"cut short", cut}, {"empty", {}}, {"another input's file", foreign},
        {"not a cache file", std::vector<char>(good.size(), 'x')},
    };
    for (const Damage& d : cases) {
        writeBytes(file, d.bytes);
        std::shared_ptr<NavMesh> mesh;
        ASSERT_NO_THROW(mesh = NavMesh::build(walled, {}, dir.string())) << d.what;
        EXPECT_FLOAT_EQ(across(*mesh), expected) << d.what;
        EXPECT_EQ(bytesOf(file), good) << d.what << ": the file is not replaced";
    }
}

TEST_F(NavMeshCacheTest, AFolderThatCannotBeWrittenOnlyCostsABuild) {
    fs::create_directories(dir);
    const fs::path blocked = dir / "file";
    std::ofstream(blocked) << "not a folder";
    std::shared_ptr<NavMesh> mesh;
    ASSERT_NO_THROW(mesh = NavMesh::build(floor(true), {}, (blocked / "navmesh").string()));
    EXPECT_GT(across(*mesh), 15);
}

}  // namespace
}  // namespace shadeon::test
