// Tile-by-tile navigation mesh build: voxelise the triangles, keep walkable spans with room for
// an agent, erode by the agent radius, partition into regions, trace contours, make polygons and
// their height detail, and hand each tile to Detour. Tiles are built side by side on worker threads.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "nav/detail/BuildWorkers.h"
#include "nav/detail/Doorways.h"
#include "nav/detail/NavMeshCache.h"
#include "nav/detail/NavMeshData.h"
#include "nav/detail/SpanColumns.h"
#include "nav/detail/TileOrder.h"
#include "nav/detail/TriangleVoxeliser.h"
#include "nav/detail/WalkableSpaceBuild.h"

namespace shadeon::detail {

namespace {

template <class T, void (*Free)(T*)>
struct RcPtr {
    T* p;
    explicit RcPtr(T* ptr) : p(ptr) {
        if (!p) throw std::runtime_error("navigation mesh build: out of memory");
    }
    ~RcPtr() { Free(p); }
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
};

void check(bool ok, const char* step) {
    if (!ok) throw std::runtime_error(std::string("navigation mesh build failed: ") + step);
}

// Whole cells for a length, held to what the build's integers can take (values are checked by
// NavBuildSettings, but a huge one over a small cell still overflows an int).
int cellsFor(double length, double cell, bool up) {
    const double n = up ? std::ceil(length / cell) : std::floor(length / cell);
    return static_cast<int>(std::clamp(n, 0.0, 1e6));
}

// A tile's side in cells, with its border, may not exceed this (its heightfield holds the square).
constexpr int kMaxTileCells = 4096;
constexpr int kMaxTileBits = 14;

int bitsFor(int n) {
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    return bits;
}

// The ground plans of one door leaf's boxes as built, and the area id its doorway's ground gets
// (one of 1 ... 62, apart from plain ground's RC_WALKABLE_AREA, so regions and polygons never
// reach across a doorway's edge).
struct LeafPlan {
    unsigned char area = 0;
    std::vector<Footprint> boxes;
};

std::vector<LeafPlan> leafPlans(const NavGeometry& g) {
    std::vector<LeafPlan> plans;
    for (const NavGeometry::DoorLeaf& leaf : g.doorLeaves()) {
        LeafPlan p;
        p.area = static_cast<unsigned char>(1 + plans.size() % (RC_WALKABLE_AREA - 1));
        for (const auto& b : leaf.boxes) p.boxes.push_back(footprintOf(leaf.leafToWorld * b.toLeaf, b.center, b.size));
        plans.push_back(std::move(p));
    }
    return plans;
}

// A tile built on a worker: its Detour data (freed unless handed to the mesh) or its error.
struct BuiltTile {
    unsigned char* data = nullptr;
    int size = 0;
    std::exception_ptr error;
    BuiltTile() = default;
    BuiltTile(const BuiltTile&) = delete;
    BuiltTile& operator=(const BuiltTile&) = delete;
    ~BuiltTile() {
        if (data) dtFree(data);
    }
};

// Threads for one build: the cores this process may run on, at most kMaxBuildThreads.
constexpr int kMaxBuildThreads = 8;
int buildThreads() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
    return std::clamp(cores, 1, kMaxBuildThreads);
}

// What a worker keeps from tile to tile, so that its memory is taken once.
struct TileScratch {
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    SpanColumns columns;
};

// One tile's polygons as Detour tile data, or null when the tile has no walkable ground.
unsigned char* buildTile(rcContext& ctx, TileScratch& scratch, const rcConfig& base, const NavGeometry& g, const NavBuildSettings& s,
                         const std::vector<LeafPlan>& leaves, int tx, int ty, const float* meshMin, int& dataSize) {
    rcConfig cfg = base;
    const float tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    cfg.bmin[0] = meshMin[0] + static_cast<float>(tx) * tileWidth;
    cfg.bmin[1] = meshMin[1];
    cfg.bmin[2] = meshMin[2] + static_cast<float>(ty) * tileWidth;
    cfg.bmax[0] = cfg.bmin[0] + tileWidth;
    cfg.bmax[1] = base.bmax[1];
    cfg.bmax[2] = cfg.bmin[2] + tileWidth;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] -= border;
    cfg.bmin[2] -= border;
    cfg.bmax[0] += border;
    cfg.bmax[2] += border;

    const float* verts = g.vertices().data();
    const int nverts = static_cast<int>(g.vertices().size() / 3);
    const int* tris = g.triangles().data();
    const int ntris = static_cast<int>(g.triangleCount());

    // Only the triangles that reach into the tile (with its border) are voxelised.
    std::vector<unsigned char>& areas = scratch.areas;
    std::vector<int>& local = scratch.triangles;
    areas.clear();
    local.clear();
    for (int t = 0; t < ntris; ++t) {
        float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a) {
                const float v = verts[tris[t * 3 + k] * 3 + a];
                lo[a] = std::min(lo[a], v);
                hi[a] = std::max(hi[a], v);
            }
        if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[2] < cfg.bmin[2] || lo[2] > cfg.bmax[2]) continue;
        local.insert(local.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
    }
    if (local.empty()) return nullptr;
    const int nlocal = static_cast<int>(local.size() / 3);
    areas.assign(static_cast<std::size_t>(nlocal), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, local.data(), nlocal, areas.data());

    const VoxelGrid grid{{cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]}, {cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]}, cfg.cs, cfg.ch};
    SpanColumns& solid = scratch.columns;
    solid.reset(cfg.width, cfg.height);
    voxeliseTriangles(verts, local.data(), areas.data(), nlocal, grid, cfg.walkableClimb, solid);
    solid.seal();
    solid.keepLowObstaclesWalkable(cfg.walkableClimb);
    solid.dropLedgesAndLowCeilings(cfg.walkableHeight, cfg.walkableClimb);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    check(buildWalkableSpace(solid, grid, cfg.walkableHeight, cfg.walkableClimb, *chf), "compact heightfield");
    check(erodeWalkableSpace(cfg.walkableRadius, *chf), "erode");
    // The ground a door leaf stands on, and an agent radius around it, becomes its doorway.
    for (const LeafPlan& leaf : leaves)
        for (const Footprint& f : leaf.boxes) {
            float corners[12];
            f.corners(s.agentRadius, corners);
            rcMarkConvexPolyArea(&ctx, corners, 4, f.minY - s.agentClimb, f.maxY, leaf.area, *chf);
        }
    check(buildEdgeDistances(*chf), "distance field");
    check(rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea), "regions");

    RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    check(rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset), "contours");
    if (cset->nconts == 0) return nullptr;
    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    check(rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh), "polygons");
    if (pmesh->npolys == 0) return nullptr;
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    check(rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh), "detail");
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] != RC_NULL_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    check(dtCreateNavMeshData(&params, &data, &dataSize), "tile data (too many vertices in a tile?)");
    return data;
}

// Hands each doorway the polygons built over its leaf's ground plan, and closes it.
void collectDoorways(const NavGeometry& g, const NavBuildSettings& s, const std::vector<LeafPlan>& leaves,
                     NavMeshData& out) {
    const dtNavMesh& mesh = *out.mesh;
    out.doorways.resize(leaves.size());
    for (std::size_t d = 0; d < leaves.size(); ++d) out.doorways[d].leaf = g.doorLeaves()[d];
    if (leaves.empty()) return;
    const float slack = s.agentRadius + s.cellSize;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            const unsigned char area = poly.getArea();
            if (area == RC_WALKABLE_AREA || poly.vertCount == 0) continue;
            float c[3] = {0, 0, 0};
            for (int k = 0; k < poly.vertCount; ++k) dtVadd(c, c, &tile->verts[poly.verts[k] * 3]);
            dtVscale(c, c, 1.0f / static_cast<float>(poly.vertCount));
            for (std::size_t d = 0; d < leaves.size(); ++d) {
                if (leaves[d].area != area) continue;
                const bool inside = std::any_of(leaves[d].boxes.begin(), leaves[d].boxes.end(), [&](const Footprint& f) {
                    return f.distance(c[0], c[2]) <= slack && c[1] >= f.minY - s.agentClimb - s.cellHeight &&
                           c[1] <= f.maxY;
                });
                if (!inside) continue;
                out.doorways[d].polys.push_back(base | static_cast<dtPolyRef>(i));
                break;
            }
        }
    }
    for (std::size_t d = 0; d < out.doorways.size(); ++d) out.setDoorwayOpen(d, false);
}

// Builds every tile (on worker threads, see above) and adds them to `mesh` in row order; with
// `blobs`, keeps a copy of each tile's data as built.
void addBuiltTiles(dtNavMesh& mesh, const rcConfig& cfg, const NavGeometry& g, const NavBuildSettings& s,
                   const std::vector<LeafPlan>& leaves, int tilesX, int tilesY, const float* meshMin, NavTileBlobs* blobs) {
    // The tiles are built on worker threads, each with its own Recast context, costliest first,
    // and handed to Detour afterwards in row order, so the mesh is the same as one built tile
    // after tile.
    const int tileTotal = tilesX * tilesY;
    const std::vector<int> order = tilesCostliestFirst(g, meshMin, static_cast<float>(cfg.tileSize) * cfg.cs,
                                                       static_cast<float>(cfg.borderSize) * cfg.cs, cfg.cs, tilesX, tilesY);
    std::vector<BuiltTile> built(static_cast<std::size_t>(tileTotal));
    std::atomic<int> next{0};
    auto work = [&](int) {
        // Each worker keeps its scratch memory from build to build.
        thread_local TileScratch scratch;
        rcContext ctx(false);
        for (int i = next++; i < tileTotal; i = next++) {
            const int t = order[static_cast<std::size_t>(i)];
            BuiltTile& b = built[static_cast<std::size_t>(t)];
            try {
                b.data = buildTile(ctx, scratch, cfg, g, s, leaves, t % tilesX, t / tilesX, meshMin, b.size);
            } catch (...) {
                b.error = std::current_exception();
            }
        }
    };
    runOnBuildWorkers(std::min(tileTotal, buildThreads()), work);
    for (int t = 0; t < tileTotal; ++t) {
        BuiltTile& b = built[static_cast<std::size_t>(t)];
        if (b.error) std::rethrow_exception(b.error);
        if (!b.data) continue;
        if (blobs) blobs->emplace_back(b.data, b.data + b.size);
        dtTileRef ref = 0;
        unsigned char* data = std::exchange(b.data, nullptr);
        if (dtStatusFailed(mesh.addTile(data, b.size, DT_TILE_FREE_DATA, 0, &ref))) {
            dtFree(data);
            throw std::runtime_error("navigation mesh build failed: tile " + std::to_string(t % tilesX) + ", " +
                                     std::to_string(t / tilesX) + " (too many polygons; lower tileSize)");
        }
    }
}

// Adds tiles read from the cache in their order; false as soon as Detour refuses one.
bool addCachedTiles(dtNavMesh& mesh, const NavTileBlobs& tiles) {
    for (const auto& t : tiles) {
        if (t.size() < sizeof(dtMeshHeader) || t.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.size()), DT_ALLOC_PERM));
        if (!data) return false;
        std::memcpy(data, t.data(), t.size());
        dtTileRef ref = 0;
        if (dtStatusFailed(mesh.addTile(data, static_cast<int>(t.size()), DT_TILE_FREE_DATA, 0, &ref))) {
            dtFree(data);
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<NavMeshData> buildNavMeshData(const NavGeometry& g, const NavBuildSettings& s, const std::string& cacheDir) {
    if (auto problem = s.check()) throw std::runtime_error("navigation mesh settings: " + problem.field + " " + problem.what);
    auto out = std::make_unique<NavMeshData>();
    out->settings = s;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = std::max(3, cellsFor(s.agentHeight, cfg.ch, true));
    cfg.walkableClimb = cellsFor(s.agentClimb, cfg.ch, false);
    cfg.walkableRadius = cellsFor(s.agentRadius, cfg.cs, true);
    if (s.tileSize + 2 * (cfg.walkableRadius + 3) > kMaxTileCells)
        throw std::runtime_error("navigation mesh settings: agentRadius is too large for cellSize and tileSize");
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    float meshMin[3] = {0, 0, 0}, meshMax[3] = {0, 0, 0};
    if (!g.empty()) {
        const Vec3 lo = g.boundsMin(), hi = g.boundsMax();
        const auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
        if (!finite(lo) || !finite(hi) || !std::isfinite(hi.y + s.agentHeight))
            throw std::runtime_error("navigation mesh build: the level's geometry is not of finite size");
        // The grid's vertical origin sits on a whole number of cells (just above it), so that
        // ground at such a height, as levels are usually built, is voxelised at its true height
        // rather than a cell higher.
        const float originY = (std::floor(lo.y / s.cellHeight) - 1) * s.cellHeight + s.cellHeight * 1e-3f;
        meshMin[0] = lo.x; meshMin[1] = originY; meshMin[2] = lo.z;
        meshMax[0] = hi.x; meshMax[1] = hi.y + s.agentHeight; meshMax[2] = hi.z;
    }
    rcVcopy(cfg.bmin, meshMin);
    rcVcopy(cfg.bmax, meshMax);
    // Counted in floating point first: a vast level overflows the grid's integers.
    const auto tilesAlong = [&](int axis) {
        const double cells = std::floor((static_cast<double>(meshMax[axis]) - meshMin[axis]) / cfg.cs + 0.5);
        return std::max(1.0, std::ceil(cells / cfg.tileSize));
    };
    const double tileCount = tilesAlong(0) * tilesAlong(2);
    if (tileCount > static_cast<double>(1 << kMaxTileBits))
        throw std::runtime_error("navigation mesh build: the level needs " + std::to_string(std::llround(std::min(tileCount, 1e18))) +
                                 " tiles; raise tileSize or cellSize");
    const int tilesX = static_cast<int>(tilesAlong(0)), tilesY = static_cast<int>(tilesAlong(2));
    const int tileBits = bitsFor(tilesX * tilesY);
    const int polyBits = 22 - tileBits;

    dtNavMeshParams np{};
    rcVcopy(np.orig, meshMin);
    np.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    np.tileHeight = np.tileWidth;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << polyBits;
    check(out->mesh->init(&np) == DT_SUCCESS, "mesh parameters");

    const std::vector<LeafPlan> leaves = leafPlans(g);
    if (!g.empty()) {
        const uint64_t key = cacheDir.empty() ? 0 : navCacheKey(g, s);
        const std::string file = cacheDir.empty() ? std::string() : navCacheFile(cacheDir, key);
        NavTileBlobs cached;
        if (!file.empty() && readNavCache(file, key, cached) && !addCachedTiles(*out->mesh, cached)) {
            // Tiles Detour refused: start again on an empty mesh, so the tiles of the build
            // below get the same places as in any other build.
            dtFreeNavMesh(out->mesh);
            out->mesh = dtAllocNavMesh();
            check(out->mesh && out->mesh->init(&np) == DT_SUCCESS, "mesh parameters");
            cached.clear();
        }
        if (cached.empty()) {
            NavTileBlobs blobs;
            addBuiltTiles(*out->mesh, cfg, g, s, leaves, tilesX, tilesY, meshMin, file.empty() ? nullptr : &blobs);
            if (!file.empty()) writeNavCache(file, key, blobs);
        }
    }
    const dtNavMesh& mesh = *out->mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) out->polygons += tile->header->polyCount;
    collectDoorways(g, s, leaves, *out);
    out->boundsMin = toVec3(meshMin);
    out->boundsMax = toVec3(meshMax);
    check(out->query->init(out->mesh, 4096) == DT_SUCCESS, "query");
    return out;
}

}  // namespace shadeon::detail
