/*
 * Answers nearest-point and path queries on a built mesh and switches its doorways. A path query
 * snaps both ends to the mesh, searches a corridor of polygons between them and then reduces it to
 * corner points. Each step tries the engine's own helper first and turns to the Detour query when
 * that reports no result. The helpers and the path buffers are made on demand and kept in
 * NavMeshData, so even const queries change shared state. Doorways work through polygon flags that
 * the shared filter tests.
 */
#include "nav/NavMesh.h"

#include <algorithm>
#include <cmath>

#include <recastnavigation/DetourNode.h>

#include "nav/detail/NavMeshData.h"

namespace shadeon {

namespace detail {

NavMeshData::NavMeshData() : mesh(dtAllocNavMesh()), query(dtAllocNavMeshQuery()) {
    // The filter passes a polygon only if it has an included flag and no excluded one, so a closed
    // doorway is refused although it is still marked walkable.
    filter.setIncludeFlags(kWalkableFlag);
    filter.setExcludeFlags(kDoorClosedFlag);
}

// `doorway` must be in range; NavMesh::setDoorwayOpen checks it before calling.
void NavMeshData::setDoorwayOpen(std::size_t doorway, bool open) {
    NavDoorway& d = doorways[doorway];
    d.open = open;
    const unsigned short flags = open ? kWalkableFlag : static_cast<unsigned short>(kWalkableFlag | kDoorClosedFlag);
    for (dtPolyRef ref : d.polys) {
        mesh->setPolyFlags(ref, flags);
        // A graph that exists must be told of each change; one not made yet will be built from the
        // mesh with the new flags.
        if (graph_) graph_->refreshFlags(ref);
    }
}

const PolygonGraph& NavMeshData::graph() const {
    if (!graph_) graph_ = std::make_unique<PolygonGraph>(*mesh);
    return *graph_;
}

NavMeshData::~NavMeshData() {
    // The query points into the mesh, so it is freed first.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

bool NavMeshData::nearest(Vec3 p, dtPolyRef& ref, Vec3& out) const {
    if (polygons == 0) return false;
    const Vec3 whole = boundsMax - boundsMin;
    // The longest side plus one metre: a mesh of 40 by 5 by 60 m gives 61.
    const float reach = std::max({whole.x, whole.y, whole.z}) + 1;
    // Near the ground first (cheap, the usual case), then ever wider.
    const Vec3 extents[] = {{1, 4, 1}, {4, 16, 4}, {16, 32, 16}, {reach, reach, reach}};
    if (!nearest_) nearest_ = std::make_unique<NearestPolygon>(graph());
    for (const Vec3& e : extents) {
        float nearestPt[3];
        ref = 0;
        const bool found = nearest_->find(xyz(p), xyz(e), filter, ref, nearestPt) ||
                           dtStatusSucceed(query->findNearestPoly(xyz(p), xyz(e), &filter, &ref, nearestPt));
        // Detour reports success even when the box holds no polygon and leaves the reference at 0,
        // so both are tested.
        if (found && ref) {
            out = toVec3(nearestPt);
            return true;
        }
        if (e.x >= reach) break;
    }
    return false;
}

}  // namespace detail

NavMesh::NavMesh(std::unique_ptr<detail::NavMeshData> data) : data_(std::move(data)) {}
// Defined here, where NavMeshData is a complete type, as the unique_ptr needs to delete it.
NavMesh::~NavMesh() = default;

std::shared_ptr<NavMesh> NavMesh::build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                        const std::string& cacheDir) {
    // The constructor is private, so std::make_shared cannot be used.
    return std::shared_ptr<NavMesh>(new NavMesh(detail::buildNavMeshData(geometry, settings, cacheDir)));
}

const NavBuildSettings& NavMesh::settings() const { return data_->settings; }
int NavMesh::doorwayCount() const { return static_cast<int>(data_->doorways.size()); }

// A number out of range reads as closed, and setDoorwayOpen ignores it.
bool NavMesh::doorwayOpen(int doorway) const {
    return doorway >= 0 && doorway < doorwayCount() && data_->doorways[static_cast<std::size_t>(doorway)].open;
}

void NavMesh::setDoorwayOpen(int doorway, bool open) {
    if (doorway >= 0 && doorway < doorwayCount()) data_->setDoorwayOpen(static_cast<std::size_t>(doorway), open);
}

int NavMesh::doorwayPolygonCount(int doorway) const {
    if (doorway < 0 || doorway >= doorwayCount()) return 0;
    return static_cast<int>(data_->doorways[static_cast<std::size_t>(doorway)].polys.size());
}

const NavGeometry::DoorLeaf& NavMesh::doorLeaf(int doorway) const {
    // Unlike the other doorway calls this one throws std::out_of_range; a negative number becomes
    // a huge index and throws as well.
    return data_->doorways.at(static_cast<std::size_t>(doorway)).leaf;
}
int NavMesh::polygonCount() const { return data_->polygons; }

bool NavMesh::nearestPoint(Vec3 p, Vec3& out) const {
    dtPolyRef ref = 0;
    return data_->nearest(p, ref, out);
}

std::vector<Vec3> NavMesh::findPath(Vec3 from, Vec3 to) const {
    constexpr int kMaxPolys = 2048;
    detail::NavMeshData& d = *data_;
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start, end;
    if (!d.nearest(from, startRef, start) || !d.nearest(to, endRef, end)) return {};
    // The buffer is reused between calls, which saves allocations but means two paths cannot be
    // searched at once on the same mesh.
    std::vector<dtPolyRef>& polys = d.pathPolys;
    polys.resize(kMaxPolys);
    int count = 0;
    if (!d.search) d.search = std::make_unique<detail::PolygonSearch>(d.graph());
    const bool searched = d.search->findPath(startRef, endRef, detail::xyz(start), detail::xyz(end), d.filter,
                                             d.query->getNodePool()->getMaxNodes(), polys.data(), count, kMaxPolys);
    if (!searched)
        d.query->findPath(startRef, endRef, detail::xyz(start), detail::xyz(end), &d.filter, polys.data(), &count, kMaxPolys);
    // Without a corridor the path is just the snapped start, not empty, so an empty result means
    // that an end could not be placed on the mesh.
    if (count == 0) return {start};
    // The corridor stops short of the end polygon. The path then ends at the point of its last
    // polygon closest to the requested `to`, not to the snapped end.
    if (polys[static_cast<std::size_t>(count - 1)] != endRef) {
        float closest[3];
        const int last = d.graph().indexOf(polys[static_cast<std::size_t>(count - 1)]);
        // The direct computation needs a usable graph, a polygon known to it and finite
        // coordinates; otherwise Detour is asked. If that fails too, `end` stays the snapped
        // point.
        if (d.graph().usable() && last >= 0 && std::isfinite(to.x) && std::isfinite(to.y) && std::isfinite(to.z)) {
            const detail::PolygonGraph::Polygon& p = d.graph().polygon(static_cast<uint32_t>(last));
            bool over = false;
            detail::closestPointOnPolygon(*p.tile, *p.poly, detail::xyz(to), closest, over);
            end = detail::toVec3(closest);
        } else if (dtStatusSucceed(d.query->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], detail::xyz(to),
                                                               closest, nullptr))) {
            end = detail::toVec3(closest);
        }
    }
    std::vector<float>& corners = d.pathCorners;
    corners.resize(kMaxPolys * 3);
    int ncorners = 0;
    if (!d.corners) d.corners = std::make_unique<detail::StraightPath>(d.graph());
    // The polygon list inside `search` belongs to this path only if that search succeeded. After
    // the Detour search the corners must come from the references in `polys`.
    const bool cornered = searched ? d.corners->findOnPolygons(detail::xyz(start), detail::xyz(end),
                                                               d.search->polygons().data(), count, corners.data(),
                                                               ncorners, kMaxPolys)
                                   : d.corners->find(detail::xyz(start), detail::xyz(end), polys.data(), count,
                                                     corners.data(), ncorners, kMaxPolys);
    if (!cornered)
        d.query->findStraightPath(detail::xyz(start), detail::xyz(end), polys.data(), count, corners.data(), nullptr,
                                  nullptr, &ncorners, kMaxPolys);
    std::vector<Vec3> out;
    out.reserve(static_cast<std::size_t>(ncorners));
    // Corners are packed as three floats, so corner 2 starts at element 6.
    for (int i = 0; i < ncorners; ++i) out.push_back(detail::toVec3(&corners[static_cast<std::size_t>(i) * 3]));
    return out;
}

}  // namespace shadeon
