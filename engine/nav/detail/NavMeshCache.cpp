/*
 * Keeps built navigation mesh tiles on disk under a key hashed from the geometry and build
 * settings, so changed input leads to another file name. The key names the file and is also stored
 * inside it, and reading succeeds only if both it and a closing checksum match. Writer and reader
 * go through the same fields in the same order as raw memory bytes, so a change to one needs the
 * same change in the other. Reading reports failure by returning false with no tiles, while
 * writing fails silently.
 */
#include "nav/detail/NavMeshCache.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>
#include <unistd.h>

namespace shadeon::detail {

namespace {

constexpr char kMagic[8] = {'S', 'H', 'N', 'A', 'V', 'M', 'S', 'H'};
// Raised whenever the build or the file layout changes, so older files no longer match.
constexpr uint32_t kFormat = 1;

// FNV-1a, 64 bits.
class Hash {
public:
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) value_ = (value_ ^ b[i]) * 1099511628211ull;
    }
    // Hashes the memory of the value, so T must have no padding bytes, whose contents could differ
    // between equal values.
    template <class T>
    void add(const T& v) { bytes(&v, sizeof v); }
    void add(const Mat4& m) { bytes(&m, sizeof m); }
    // The length goes first so that neighbouring strings keep their borders: "ab", "c" and "a",
    // "bc" give different input.
    void add(const std::string& s) {
        add(s.size());
        bytes(s.data(), s.size());
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 14695981039346656037ull;
};

template <class T>
void put(std::vector<unsigned char>& out, const T& v) {
    const auto* b = reinterpret_cast<const unsigned char*>(&v);
    out.insert(out.end(), b, b + sizeof v);
}

// Needs `at` to be no greater than the size, or the subtraction would wrap. On failure `at` and
// `v` stay as they were.
template <class T>
bool take(const std::vector<unsigned char>& in, std::size_t& at, T& v) {
    if (in.size() - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

}  // namespace

// The order of the calls is part of the key, and each count precedes its items to mark where a run
// ends. A new setting that affects the tiles must be added here, or old files would still match.
uint64_t navCacheKey(const NavGeometry& g, const NavBuildSettings& s) {
    Hash h;
    h.add(kFormat);
    h.add(s.agentRadius);
    h.add(s.agentHeight);
    h.add(s.agentClimb);
    h.add(s.agentMaxSlope);
    h.add(s.cellSize);
    h.add(s.cellHeight);
    h.add(s.tileSize);
    h.add(g.vertices().size());
    h.bytes(g.vertices().data(), g.vertices().size() * sizeof(float));
    h.add(g.triangles().size());
    h.bytes(g.triangles().data(), g.triangles().size() * sizeof(int));
    h.add(g.doorLeaves().size());
    for (const NavGeometry::DoorLeaf& leaf : g.doorLeaves()) {
        h.add(leaf.name);
        h.add(leaf.leafToWorld);
        h.add(leaf.boxes.size());
        for (const NavGeometry::DoorLeafBox& b : leaf.boxes) {
            h.add(b.toLeaf);
            h.add(b.center.x), h.add(b.center.y), h.add(b.center.z);
            h.add(b.size.x), h.add(b.size.y), h.add(b.size.z);
        }
    }
    return h.value();
}

// The key is padded to 16 hex digits: 42 gives navmesh-000000000000002a.bin.
std::string navCacheFile(const std::string& dir, uint64_t key) {
    return (std::filesystem::path(dir) / fmt::format("navmesh-{:016x}.bin", key)).string();
}

bool readNavCache(const std::string& file, uint64_t key, NavTileBlobs& tiles) {
    tiles.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Layout: magic, format, key, tile count, (size, bytes) per tile, then the hash of all before.
    if (bytes.size() < sizeof kMagic + sizeof(uint64_t) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return false;
    // At least 16 bytes are present here, so `body` is 8 or more and covers the magic that `at`
    // skips below.
    const std::size_t body = bytes.size() - sizeof(uint64_t);
    Hash h;
    h.bytes(bytes.data(), body);
    uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + body, sizeof stored);
    if (stored != h.value()) return false;
    const std::vector<unsigned char> content(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(body));
    std::size_t at = sizeof kMagic;
    uint32_t format = 0;
    uint64_t fileKey = 0, count = 0;
    if (!take(content, at, format) || format != kFormat || !take(content, at, fileKey) || fileKey != key ||
        !take(content, at, count))
        return false;
    NavTileBlobs read;
    for (uint64_t t = 0; t < count; ++t) {
        uint64_t size = 0;
        // Compares with the bytes left, as `at + size` could overflow for a huge size. One empty
        // tile rejects the whole file.
        if (!take(content, at, size) || size == 0 || size > content.size() - at) return false;
        read.emplace_back(content.begin() + static_cast<std::ptrdiff_t>(at),
                          content.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    }
    if (at != content.size()) return false;
    // Handed over only once everything has matched, so a failure midway leaves `tiles` empty.
    tiles = std::move(read);
    return true;
}

// One tile of 100 bytes gives 28 bytes of header, 8 of size, 100 of data and 8 of hash, 144 in
// all.
void writeNavCache(const std::string& file, uint64_t key, const NavTileBlobs& tiles) {
    std::vector<unsigned char> out(kMagic, kMagic + sizeof kMagic);
    put(out, kFormat);
    put(out, key);
    put(out, static_cast<uint64_t>(tiles.size()));
    for (const auto& t : tiles) {
        put(out, static_cast<uint64_t>(t.size()));
        out.insert(out.end(), t.begin(), t.end());
    }
    Hash h;
    h.bytes(out.data(), out.size());
    put(out, h.value());

    std::error_code ec;
    const std::filesystem::path path(file);
    std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path aside = path;
    // A name of this process and call alone, as loads in several processes may store one mesh.
    static std::atomic<unsigned> calls{0};
    aside += fmt::format(".{}-{}.part", static_cast<long>(::getpid()), calls++);
    {
        std::ofstream o(aside, std::ios::binary | std::ios::trunc);
        if (!o) return;
        o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        if (!o) {
            o.close();
            std::filesystem::remove(aside, ec);
            return;
        }
    }
    // The temporary file lies in the same directory, so the rename replaces an existing file in
    // one step and readers never meet a half-written one under the final name.
    std::filesystem::rename(aside, path, ec);
    if (ec) std::filesystem::remove(aside, ec);
}

}  // namespace shadeon::detail
