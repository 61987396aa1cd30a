/*
 * Answers nearest-point, path and sliding queries on Detour meshes, and runs the per-frame work of
 * the surfaces, agents and obstacles of one engine. Surfaces load a NavMeshInstance and join the
 * NavWorld, which searches their meshes together. In a frame, carve first gathers dirty ground
 * boxes and has the surfaces replace the tiles under them, then the agents step over the updated
 * meshes. Mesh changes raise the version, because polygon references and mesh pointers held from
 * before may no longer be valid. Detour reads tile bytes in place, so data_ must outlive the tiles
 * made from it.
 */
#include "engine/nav/NavWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace eng {
namespace {

// A search that runs out of nodes ends with a path to the best place reached, which path() reports
// as partial.
constexpr int kSearchNodes = 8192;
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;

// Detour lets a polygon pass when its flags share a bit with `include`. Area costs are read at
// each call, so a changed cost counts from the next query on.
dtQueryFilter filterFor(std::uint16_t include) {
    dtQueryFilter filter;
    filter.setIncludeFlags(include);
    filter.setExcludeFlags(0);
    for (int a = 0; a < NavMesh::kAreaCount; ++a) {
        filter.setAreaCost(a, NavMesh::GetAreaCost(a));
    }
    return filter;
}

// The engine pointer serves only as a key to compare; it is not followed.
struct HookedWorld {
    Engine* engine;
    std::weak_ptr<NavWorld> world;
};

std::vector<HookedWorld>& slots() {
    static std::vector<HookedWorld> list;
    return list;
}

// Keeps a surface or agent from being listed, and so handled, twice when it is added again.
template <class T>
void addOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

}  // namespace

// Detour allocates these objects with its own allocator, so plain delete would not match.
void NavMeshInstance::Free::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

void NavMeshInstance::Free::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

NavMeshInstance::NavMeshInstance() {
    // -1 marks an area that has no flag bit yet; assignFlags gives one when it first meets the
    // area.
    std::fill(std::begin(areaBit_), std::end(areaBit_), std::int8_t{-1});
}

// The query goes before the mesh it reads.
NavMeshInstance::~NavMeshInstance() {
    // data_ is declared first and so is destroyed after both, which the mesh needs as it reads
    // those bytes.
    query_.reset();
    mesh_.reset();
}

// Drops the old query and mesh before data_ is replaced, since they read the old bytes. After a
// failure both are null, and the queries then find nothing.
bool NavMeshInstance::load(NavMeshData data, std::string& why) {
    query_.reset();
    mesh_.reset();
    data_ = std::move(data);
    dtNavMeshParams params{};
    std::copy(std::begin(data_.layout.origin), std::end(data_.layout.origin), params.orig);
    params.tileWidth = data_.layout.tileWorldSize;
    params.tileHeight = data_.layout.tileWorldSize;
    // Detour packs tile index, polygon index and a salt into one 32-bit reference and wants at
    // least 10 bits of salt: 1024 tiles (10 bits) with 4096 polygons (12 bits) just fit.
    params.maxTiles = data_.layout.maxTiles;
    params.maxPolys = data_.layout.maxPolysPerTile;
    mesh_.reset(dtAllocNavMesh());
    if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
        why = "Detour refuses the mesh's layout";
        mesh_.reset();
        return false;
    }
    // The tiles' bytes stay ours (flags 0): Detour reads them in place.
    for (NavTileData& tile : data_.tiles) {
        dtTileRef ref = 0;
        if (dtStatusFailed(
                mesh_->addTile(tile.bytes.data(), static_cast<int>(tile.bytes.size()), 0, 0, &ref))) {
            why = "Detour refuses the tile at " + std::to_string(tile.x) + "," + std::to_string(tile.z);
            mesh_.reset();
            return false;
        }
    }
    // Sets the flags by this instance's own numbering, over whatever the tile bytes carried.
    for (int i = 0; i < mesh_->getMaxTiles(); ++i) {
        assignFlags(i);
    }
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kSearchNodes))) {
        why = "Detour cannot make a query";
        query_.reset();
        mesh_.reset();
        return false;
    }
    return true;
}

void NavMeshInstance::replaceTile(int x, int z, std::vector<std::uint8_t> bytes) {
    if (!mesh_) {
        return;
    }
    // The old tile leaves the mesh while its bytes still exist. Its references become invalid, as
    // Detour changes the slot's salt, and valid() then refuses spots kept from before.
    if (dtTileRef old = mesh_->getTileRefAt(x, z, 0)) {
        mesh_->removeTile(old, nullptr, nullptr);
    }
    // The other tiles may shift within the vector, but moving them keeps their byte buffers in
    // place, so the pointers Detour holds stay good.
    std::erase_if(data_.tiles, [&](const NavTileData& t) { return t.x == x && t.z == z; });
    if (bytes.empty()) {
        return;
    }
    data_.tiles.push_back({x, z, std::move(bytes)});
    NavTileData& tile = data_.tiles.back();
    dtTileRef ref = 0;
    if (dtStatusFailed(mesh_->addTile(tile.bytes.data(), static_cast<int>(tile.bytes.size()), 0, 0, &ref))) {
        Log::warning("navigation: a rebuilt tile does not join its mesh; the place is left empty");
        data_.tiles.pop_back();
        return;
    }
    const dtMeshTile* added = mesh_->getTileByRef(ref);
    for (int i = 0; i < mesh_->getMaxTiles(); ++i) {
        // The const cast picks Detour's public getTile; the non-const overload is private. The
        // loop finds the slot index, which is what assignFlags takes.
        if (static_cast<const dtNavMesh&>(*mesh_).getTile(i) == added) {
            assignFlags(i);
        }
    }
}

// Gives each polygon the single flag bit of its area, handing out bits in the order areas are met:
// if areas 0 and 3 come first, they get flags 1 and 2. Unused slots have no header and are
// skipped.
void NavMeshInstance::assignFlags(int tileIndex) {
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*mesh_).getTile(tileIndex);
    if (tile == nullptr || tile->header == nullptr) {
        return;
    }
    for (int p = 0; p < tile->header->polyCount; ++p) {
        const int area = tile->polys[p].getArea();
        if (areaBit_[area] < 0) {
            // True once at most, as the counter moves on to 17 right after.
            if (bitsUsed_ == 16) {
                Log::warning(
                    "navigation: a mesh with more than 16 areas; masks no longer tell the last apart");
            }
            // The 17th area gets min(16, 15) = 15, the bit the 16th has.
            areaBit_[area] = static_cast<std::int8_t>(std::min(bitsUsed_++, 15));
        }
        tile->polys[p].flags = static_cast<std::uint16_t>(1u << areaBit_[area]);
    }
}

// Translates a mask of area numbers into this mesh's flag bits: with area 3 on bit 1, mask 8 gives
// flag 2. Areas not met on the mesh add nothing, and a result of 0 lets no polygon pass.
std::uint16_t NavMeshInstance::includeFlags(int areaMask) const {
    if (areaMask == NavMesh::AllAreas) {
        return 0xffff;
    }
    unsigned flags = 0;
    for (int a = 0; a < NavMesh::kAreaCount; ++a) {
        if ((static_cast<unsigned>(areaMask) >> a & 1u) && areaBit_[a] >= 0) {
            flags |= 1u << areaBit_[a];
        }
    }
    return static_cast<std::uint16_t>(flags);
}

bool NavMeshInstance::valid(std::uint32_t poly) const {
    return mesh_ && poly != 0 && mesh_->isValidPolyRef(poly);
}

std::optional<NavSpot> NavMeshInstance::nearest(Vector3 point, Vector3 halfExtents, int areaMask) const {
    if (!query_) {
        return std::nullopt;
    }
    const dtQueryFilter filter = filterFor(includeFlags(areaMask));
    NavSpot spot;
    // Detour reports success with reference 0 when the box holds no polygon, so both are tested.
    // The calls read x, y and z as three floats in a row, which Vector3 must keep to.
    if (dtStatusFailed(
            query_->findNearestPoly(&point.x, &halfExtents.x, &filter, &spot.poly, &spot.position.x)) ||
        spot.poly == 0) {
        return std::nullopt;
    }
    return spot;
}

std::optional<NavMeshHit> NavMeshInstance::sample(Vector3 point, float maxDistance, int areaMask) const {
    auto spot = nearest(point, {maxDistance, maxDistance, maxDistance}, areaMask);
    // The search box reaches further at its corners than maxDistance: with 2, a spot off by 1.5 on
    // each axis is about 2.6 away and is refused.
    if (!spot || Vector3::distance(spot->position, point) > maxDistance) {
        return std::nullopt;
    }
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // The unchecked lookup will do, as the query has just returned this reference.
    mesh_->getTileAndPolyByRefUnsafe(spot->poly, &tile, &poly);
    auto vertex = [&](int i) {
        const float* v = &tile->verts[poly->verts[i] * 3];
        return Vector3{v[0], v[1], v[2]};
    };
    Vector3 normal = Vector3::cross(vertex(1) - vertex(0), vertex(2) - vertex(0)).normalized();
    NavMeshHit hit;
    hit.position = spot->position;
    // The sign of the cross product depends on the winding, so the normal is turned to point up.
    hit.normal = normal.y < 0 ? -normal : normal;
    hit.distance = Vector3::distance(spot->position, point);
    // The bit of the area number, as in areaMask, not the mesh's own flag bit: area 3 gives 8.
    hit.mask = 1 << poly->getArea();
    hit.hit = true;
    return hit;
}

// Finds a corridor of polygons first, then pulls the corners tight within it. `from` must still be
// valid on this mesh, while `to` may lie off it by up to kNavReach.
NavMeshPathStatus NavMeshInstance::path(NavSpot from, Vector3 to, int areaMask,
                                        std::vector<Vector3>& corners) const {
    corners.clear();
    auto end = nearest(to, kNavReach, areaMask);
    if (!query_ || !end || !valid(from.poly)) {
        return NavMeshPathStatus::Invalid;
    }
    const dtQueryFilter filter = filterFor(includeFlags(areaMask));
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    const dtStatus status = query_->findPath(from.poly, end->poly, &from.position.x, &end->position.x,
                                             &filter, polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) {
        return NavMeshPathStatus::Invalid;
    }
    Vector3 goal = end->position;
    // The last polygon is compared too, because a corridor cut off at kMaxPathPolys also stops
    // short of the end.
    const bool complete = polys[count - 1] == end->poly && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (!complete) {
        // The goal has to lie in the corridor, so it becomes the point of the last polygon nearest
        // the wanted end.
        query_->closestPointOnPoly(polys[count - 1], &end->position.x, &goal.x, nullptr);
    }
    std::vector<float> straight(kMaxCorners * 3);
    int cornerCount = 0;
    query_->findStraightPath(&from.position.x, &goal.x, polys.data(), count, straight.data(), nullptr,
                             nullptr, &cornerCount, kMaxCorners, 0);
    for (int i = 0; i < cornerCount; ++i) {
        corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    }
    if (corners.empty()) {
        return NavMeshPathStatus::Invalid;
    }
    return complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
}

// Suits the short step of a frame, since Detour searches only around the start. When the move
// cannot be made, the start comes back unchanged.
NavSpot NavMeshInstance::moveAlong(NavSpot from, Vector3 target, int areaMask) const {
    if (!query_ || !valid(from.poly)) {
        return from;
    }
    const dtQueryFilter filter = filterFor(includeFlags(areaMask));
    dtPolyRef visited[16];
    int visitedCount = 0;
    NavSpot to = from;
    if (dtStatusFailed(query_->moveAlongSurface(from.poly, &from.position.x, &target.x, &filter,
                                                &to.position.x, visited, &visitedCount, 16)) ||
        visitedCount == 0) {
        return from;
    }
    to.poly = visited[visitedCount - 1];
    float height = 0;
    // moveAlongSurface does not fit the height to the surface, so it is read from the polygon; if
    // that fails, the height from the move stays.
    if (dtStatusSucceed(query_->getPolyHeight(to.poly, &to.position.x, &height))) {
        to.position.y = height;
    }
    return to;
}

// Finds the engine's world or makes it on first use, so a caller need not set it up.
std::shared_ptr<NavWorld> NavWorld::current() {
    if (!Engine::exists()) {
        return nullptr;
    }
    Engine& engine = Engine::instance();
    auto& list = slots();
    // Clearing out dead worlds first matters when a new engine has the address of an old one: the
    // lookup would return null for it.
    std::erase_if(list, [](const HookedWorld& s) { return s.world.expired(); });
    for (const HookedWorld& s : list) {
        if (s.engine == &engine) {
            return s.world.lock();
        }
    }
    std::shared_ptr<NavWorld> world(new NavWorld());
    // The hook holds the only strong reference: the world lives and dies with the engine.
    engine.addPhaseHook(FramePhase::Animation, [world] { world->frame(Time::deltaTime()); });
    list.push_back({&engine, world});
    return world;
}

// The obstacles' recorded areas are queued because updateCarve reports changes, and an obstacle
// standing still would not be reported for a new mesh.
void NavWorld::add(NavMeshSurface& surface) {
    addOnce(surfaces_, surface);
    // A mesh that comes under standing obstacles is cut at the next frame.
    for (NavMeshObstacle* obstacle : obstacles_.items()) {
        if (auto area = obstacle->carvedArea()) {
            dirty_.push_back(*area);
        }
    }
    touch();
}

void NavWorld::remove(NavMeshSurface& surface) {
    std::erase(surfaces_, &surface);
    touch();
}

void NavWorld::add(NavMeshAgent& agent) {
    addOnce(agents_, agent);
}

void NavWorld::remove(NavMeshAgent& agent) {
    std::erase(agents_, &agent);
}

void NavWorld::add(NavMeshObstacle& obstacle) {
    obstacles_.add(obstacle);
}

// The obstacle is off the list by the next carve, so the tiles under its old area are built
// without its hole.
void NavWorld::remove(NavMeshObstacle& obstacle) {
    obstacles_.remove(obstacle);
    if (auto carved = obstacle.takeCarved()) {
        dirty_.push_back(*carved);
    }
}

std::vector<NavMeshInstance*> NavWorld::meshes() const {
    std::vector<NavMeshInstance*> out;
    for (NavMeshSurface* s : surfaces_) {
        if (NavMeshInstance* mesh = s->instance()) {
            out.push_back(mesh);
        }
    }
    return out;
}

// Squared distances order the spots as well as true ones do. On a tie the surface added earlier
// wins.
std::optional<NavWorld::Found> NavWorld::nearest(Vector3 point, Vector3 halfExtents, int areaMask) const {
    std::optional<Found> best;
    float bestDistance = INFINITY;
    for (NavMeshInstance* mesh : meshes()) {
        if (auto spot = mesh->nearest(point, halfExtents, areaMask)) {
            const float d = (spot->position - point).sqrMagnitude();
            if (d < bestDistance) {
                bestDistance = d;
                best = Found{mesh, *spot};
            }
        }
    }
    return best;
}

void NavWorld::carve() {
    // A moved-from vector has no promised content, so it is cleared. What is queued from here on
    // waits for the next frame.
    std::vector<Bounds> dirty = std::move(dirty_);
    dirty_.clear();
    for (NavMeshObstacle* obstacle : obstacles_.items()) {
        obstacle->updateCarve(dirty);
    }
    // With nothing changed the version stays, and agents are not made to look again.
    if (dirty.empty()) {
        return;
    }
    for (NavMeshSurface* surface : surfaces_) {
        surface->recarve(dirty, obstacles_.items());
    }
    touch();
}

void NavWorld::frame(float dt) {
    // Carving comes first so that agents step over this frame's mesh.
    carve();
    // An agent's step may disable or destroy agents (its own callbacks do not run here, but be safe).
    const std::vector<NavMeshAgent*> agents = agents_;
    for (NavMeshAgent* agent : agents) {
        // Looks for the pointer without following it, as the agent may be destroyed. An agent
        // added during the loop is not in the copy and first steps in the next frame.
        if (std::find(agents_.begin(), agents_.end(), agent) != agents_.end()) {
            agent->step(dt);
        }
    }
}

}  // namespace eng
