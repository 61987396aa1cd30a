/*
 * Turns world-space triangles and area volumes into Detour navigation tiles by running them
 * through Recast. The NavTileBuilder constructor does the shared work once: it filters triangles,
 * picks the voxel size, fits the tile grid and bins triangles per tile. buildTile then reads that
 * state without changing it and keeps its Recast objects local, so buildAll can call it from
 * several threads at once. The same call with cut volumes rebuilds a single tile, and tilesUnder
 * tells which tiles such a cut affects.
 */
#include "engine/nav/NavBuild.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/nav/NavMesh.h"

namespace eng {
namespace {

// Columns of voxels a default build may use: about a second for the island on this machine's cores.
constexpr double kColumnBudget = 4.0e6;
constexpr int kTileCells = 128;
// Detour's 32-bit polygon references give tiles and polygons 22 bits between them.
constexpr int kTileAndPolyBits = 22;
// At most 4096 tiles, which leaves at least 10 of the 22 bits, 1024 polygons, for a tile.
// validLayout in NavCache.cpp checks against the same split.
constexpr int kMaxTileBits = 12;
constexpr int kVertsPerPoly = 6;

// Recast keeps 0 for "not walkable"; our area n is its area n + 1.
std::uint8_t recastArea(int area) {
    // Areas out of range become unwalkable before the narrowing cast could wrap them. An accepted
    // area 5 is stored as 6, and buildTile takes the 1 off again.
    if (area == NavMesh::kNotWalkable || area < 0 || area >= NavMesh::kAreaCount) {
        return RC_NULL_AREA;
    }
    return static_cast<std::uint8_t>(area + 1);
}

int bitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) {
        ++bits;
    }
    return bits;
}

bool finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

void volumeBounds(const NavAreaVolume& v, Vector2& lo, Vector2& hi) {
    lo = {INFINITY, INFINITY};
    hi = {-INFINITY, -INFINITY};
    for (Vector2 p : v.outline) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
}

void markVolume(rcContext& ctx, const NavAreaVolume& v, std::uint8_t area, const float* bmin,
                const float* bmax, rcCompactHeightfield& chf) {
    if (v.outline.size() < 3) {
        return;
    }
    Vector2 lo, hi;
    volumeBounds(v, lo, hi);
    // Index 2 of the bounds is z. The bounds include the tile's border, so a volume that touches
    // just the border still counts and neighbouring tiles agree along their edge.
    if (lo.x > bmax[0] || hi.x < bmin[0] || lo.y > bmax[2] || hi.y < bmin[2]) {
        return;
    }
    std::vector<float> verts;
    for (Vector2 p : v.outline) {
        verts.insert(verts.end(), {p.x, v.minY, p.y});
    }
    // Recast skips spans that are already unwalkable, so a volume can change the area of walkable
    // ground but cannot open a steep slope.
    rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(v.outline.size()), v.minY, v.maxY, area, chf);
}

// The convex hull of points on the ground, counter-clockwise.
std::vector<Vector2> hull(std::vector<Vector2> points) {
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Twice the signed area of the triangle: positive for a counter-clockwise turn, as {0, 0}, {1,
    // 0}, {1, 1} gives 1. The loops pop on zero too, which drops duplicates and points along an
    // edge.
    auto turn = [](Vector2 o, Vector2 a, Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vector2> out(points.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && turn(out[k - 2], out[k - 1], points[i]) <= 0) {
            --k;
        }
        out[k++] = points[i];
    }
    // points must not be empty here, or size() - 1 would wrap. lower stops the way back from
    // popping the chain already built.
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(out[k - 2], out[k - 1], points[i - 1]) <= 0) {
            --k;
        }
        out[k++] = points[i - 1];
    }
    out.resize(k > 1 ? k - 1 : k);
    return out;
}

// FNV-1a over the raw bytes. h carries over from call to call, so the order of calls matters, and
// T must have no padding, whose bytes could differ between equal values.
template <class T>
void hashBytes(std::uint64_t& h, const T* data, std::size_t count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < count * sizeof(T); ++i) {
        h = (h ^ bytes[i]) * 1099511628211ull;
    }
}

}  // namespace

float NavBuildSettings::cellSizeFor(float groundWidth, float groundDepth) const {
    if (voxelSize > 0) {
        return voxelSize;
    }
    // With radius 0.5, fine is about 0.167. Ground of 200 by 200 needs 0.1 to meet the budget, so
    // fine wins; 1000 by 1000 needs 0.5, so the budget wins. The floor of 0.01 keeps the size
    // above zero for an agent without a radius.
    const float fine = std::max(agentRadius, 0.01f) / 3;
    const float budget = static_cast<float>(std::sqrt(double(groundWidth) * groundDepth / kColumnBudget));
    return std::max(fine, budget);
}

NavAreaVolume NavAreaVolume::box(Vector3 center, Vector3 halfSize, Quaternion rotation, int area,
                                 float grow) {
    NavAreaVolume v;
    v.area = area;
    v.minY = INFINITY;
    v.maxY = -INFINITY;
    std::vector<Vector2> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 is +x, -y, +z. grow is added in the box's own axes
        // before it is turned, and to x and z alone.
        Vector3 local{(i & 1) ? halfSize.x + grow : -halfSize.x - grow, (i & 2) ? halfSize.y : -halfSize.y,
                      (i & 4) ? halfSize.z + grow : -halfSize.z - grow};
        Vector3 p = center + rotation * local;
        corners.push_back({p.x, p.z});
        v.minY = std::min(v.minY, p.y);
        v.maxY = std::max(v.maxY, p.y);
    }
    v.outline = hull(std::move(corners));
    return v;
}

void NavBuildSource::addTriangle(Vector3 a, Vector3 b, Vector3 c, int area) {
    vertices.insert(vertices.end(), {a, b, c});
    areas.push_back(static_cast<std::uint8_t>(area));
}

std::uint64_t navSourceHash(const NavBuildSource& source, const NavBuildSettings& settings) {
    static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Vector2) == 2 * sizeof(float));
    std::uint64_t h = 14695981039346656037ull;
    const float knobs[] = {settings.agentRadius, settings.agentHeight, settings.maxSlope, settings.stepHeight,
                           settings.voxelSize};
    hashBytes(h, knobs, std::size(knobs));
    const std::uint64_t counts[] = {source.vertices.size(), source.areas.size(), source.volumes.size()};
    // Hashing the counts before the arrays marks where each array ends, so the same bytes split
    // differently are told apart. Build constants such as kTileCells do not enter, so changing one
    // leaves the key as it was.
    hashBytes(h, counts, std::size(counts));
    hashBytes(h, source.vertices.data(), source.vertices.size());
    hashBytes(h, source.areas.data(), source.areas.size());
    for (const NavAreaVolume& v : source.volumes) {
        const float range[] = {v.minY, v.maxY, static_cast<float>(v.area),
                               static_cast<float>(v.outline.size())};
        hashBytes(h, range, std::size(range));
        hashBytes(h, v.outline.data(), v.outline.size());
    }
    return h;
}

NavTileBuilder::NavTileBuilder(const NavBuildSource& source, const NavBuildSettings& settings)
    : source_(source), settings_(settings) {
    const std::size_t triangles = std::min(source.areas.size(), source.vertices.size() / 3);
    Vector3 lo{INFINITY, INFINITY, INFINITY};
    Vector3 hi{-INFINITY, -INFINITY, -INFINITY};
    std::vector<int> usable;
    const float walkableUp = std::cos(settings.maxSlope * 3.14159265f / 180.0f);
    for (std::size_t t = 0; t < triangles; ++t) {
        const Vector3* v = &source.vertices[t * 3];
        Vector3 n = Vector3::cross(v[1] - v[0], v[2] - v[0]);
        const float length = n.magnitude();
        // The negated comparison also catches NaN, and the last test catches finite vertices whose
        // cross product overflows. Bad triangles must go before the bounds below, which one
        // infinite vertex would ruin.
        if (!finite(v[0]) || !finite(v[1]) || !finite(v[2]) || !(length > 1e-9f) || !std::isfinite(length)) {
            ++skipped_;
            continue;
        }
        usable.push_back(static_cast<int>(t));
        for (int k = 0; k < 3; ++k) {
            lo = Vector3::min(lo, v[k]);
            hi = Vector3::max(hi, v[k]);
        }
        // The unit normal's y is the cosine of the slope, so at 45 degrees it must reach about
        // 0.707. Steeper triangles stay in usable, since they still block the way, but a source of
        // nothing else has no geometry.
        if (n.y / length >= walkableUp && recastArea(source.areas[t]) != RC_NULL_AREA) {
            hasGeometry_ = true;
        }
    }
    skipped_ += source.vertices.size() / 3 != source.areas.size() ? 1 : 0;
    if (!hasGeometry_) {
        return;
    }
    cellSize_ = settings.cellSizeFor(hi.x - lo.x, hi.z - lo.z);
    // Spans keep their heights in 13 bits: tall sources get taller voxels.
    cellHeight_ = std::max(cellSize_ * 0.5f, (hi.y - lo.y + 2 * settings.agentHeight) / 8000.0f);
    minY_ = lo.y - settings.agentHeight;
    maxY_ = hi.y + settings.agentHeight;
    tileCells_ = kTileCells;
    // Doubles the tile until the grid fits kMaxTileBits. With voxels of 0.5 on ground 10000 by
    // 10000, tiles of 64 units give 157 x 157, tiles of 128 give 79 x 79, and tiles of 256 give 40
    // x 40 = 1600, which fits in 11 bits.
    for (;;) {
        layout_.tileWorldSize = tileCells_ * cellSize_;
        layout_.tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / layout_.tileWorldSize)));
        layout_.tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / layout_.tileWorldSize)));
        if (bitsFor(layout_.tilesX * layout_.tilesZ) <= kMaxTileBits) {
            break;
        }
        tileCells_ *= 2;
    }
    layout_.origin[0] = lo.x;
    layout_.origin[1] = lo.y;
    layout_.origin[2] = lo.z;
    const int tileBits = bitsFor(layout_.tilesX * layout_.tilesZ);
    layout_.maxTiles = 1 << tileBits;
    layout_.maxPolysPerTile = 1 << (kTileAndPolyBits - tileBits);

    // Each tile reads the triangles whose ground box touches it, its border included.
    binned_.resize(static_cast<std::size_t>(layout_.tilesX) * layout_.tilesZ);
    // The same width as the border in buildTile and in tilesUnder; the three must change together.
    // Radius 0.5 with voxels of 0.2 gives 3 + 3 cells, 1.2 units.
    const float border = (std::ceil(settings.agentRadius / cellSize_) + 3) * cellSize_;
    for (int t : usable) {
        const Vector3* v = &source.vertices[static_cast<std::size_t>(t) * 3];
        const Vector3 tlo = Vector3::min(v[0], Vector3::min(v[1], v[2]));
        const Vector3 thi = Vector3::max(v[0], Vector3::max(v[1], v[2]));
        auto cell = [&](float w, float origin, int count) {
            return std::clamp(static_cast<int>(std::floor((w - origin) / layout_.tileWorldSize)), 0,
                              count - 1);
        };
        const int x0 = cell(tlo.x - border, lo.x, layout_.tilesX),
                  x1 = cell(thi.x + border, lo.x, layout_.tilesX);
        const int z0 = cell(tlo.z - border, lo.z, layout_.tilesZ),
                  z1 = cell(thi.z + border, lo.z, layout_.tilesZ);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                binned_[static_cast<std::size_t>(x + z * layout_.tilesX)].push_back(t);
            }
        }
    }
}

// Appends to out without clearing it, so boxes gathered into one list may repeat a tile. The y of
// min and max is world z.
void NavTileBuilder::tilesUnder(Vector2 min, Vector2 max, std::vector<std::pair<int, int>>& out) const {
    if (!hasGeometry_) {
        return;
    }
    auto cell = [&](float w, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((w - origin) / layout_.tileWorldSize)), 0, count - 1);
    };
    // A tile's border reaches into its neighbours: a cut near an edge changes both.
    const float border = (std::ceil(settings_.agentRadius / cellSize_) + 3) * cellSize_;
    for (int z = cell(min.y - border, layout_.origin[2], layout_.tilesZ);
         z <= cell(max.y + border, layout_.origin[2], layout_.tilesZ); ++z) {
        for (int x = cell(min.x - border, layout_.origin[0], layout_.tilesX);
             x <= cell(max.x + border, layout_.origin[0], layout_.tilesX); ++x) {
            out.emplace_back(x, z);
        }
    }
}

// An empty result stands for nothing walkable and for a failed Recast or Detour step alike.
std::vector<std::uint8_t> NavTileBuilder::buildTile(int x, int z, std::span<const NavAreaVolume> cut) const {
    if (!hasGeometry_ || x < 0 || z < 0 || x >= layout_.tilesX || z >= layout_.tilesZ) {
        return {};
    }
    const std::vector<int>& triangles = binned_[static_cast<std::size_t>(x + z * layout_.tilesX)];
    if (triangles.empty()) {
        return {};
    }
    rcConfig cfg{};
    cfg.cs = cellSize_;
    cfg.ch = cellHeight_;
    cfg.walkableSlopeAngle = settings_.maxSlope;
    // Height and radius round up and climb rounds down, so rounding errs on the strict side: with
    // ch 0.15, an agent 2 tall needs 14 voxels and a step of 0.4 allows 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings_.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings_.stepHeight / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings_.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.tileSize = tileCells_;
    // Erosion also eats inwards from the edge of the grid, so the border must be wider than the
    // radius to keep that out of the tile itself.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    const float pad = cfg.borderSize * cfg.cs;
    cfg.bmin[0] = layout_.origin[0] + x * layout_.tileWorldSize - pad;
    cfg.bmin[1] = minY_;
    cfg.bmin[2] = layout_.origin[2] + z * layout_.tileWorldSize - pad;
    cfg.bmax[0] = cfg.bmin[0] + layout_.tileWorldSize + 2 * pad;
    cfg.bmax[1] = maxY_;
    cfg.bmax[2] = cfg.bmin[2] + layout_.tileWorldSize + 2 * pad;

    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return {};
    }
    const float walkableUp = std::cos(settings_.maxSlope * 3.14159265f / 180.0f);
    for (int t : triangles) {
        const Vector3* v = &source_.vertices[static_cast<std::size_t>(t) * 3];
        Vector3 n = Vector3::cross(v[1] - v[0], v[2] - v[0]);
        // Steep triangles are rasterised as unwalkable, not left out, so that they still act as
        // obstacles. The constructor dropped triangles with a zero normal, so the division holds.
        const std::uint8_t area =
            n.y / n.magnitude() >= walkableUp ? recastArea(source_.areas[t]) : RC_NULL_AREA;
        rcRasterizeTriangle(&ctx, &v[0].x, &v[1].x, &v[2].x, area, *solid, cfg.walkableClimb);
    }
    // Lets small steps be climbed, and must come before the ledge filter, which has the last word.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return {};
    }
    solid.reset();
    // Erosion comes before the volumes, so a cut is not widened by the agent's radius; a margin
    // has to be part of its outline.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        return {};
    }
    // Where volumes overlap, the later one wins, unless an earlier one made the ground unwalkable.
    for (const NavAreaVolume& v : source_.volumes) {
        markVolume(ctx, v, recastArea(v.area), cfg.bmin, cfg.bmax, *chf);
    }
    for (const NavAreaVolume& v : cut) {
        markVolume(ctx, v, RC_NULL_AREA, cfg.bmin, cfg.bmax, *chf);
    }
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return {};
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        contours->nconts == 0) {
        return {};
    }
    RecastPtr<rcPolyMesh> mesh(rcAllocPolyMesh());
    // A polygon index beyond maxPolysPerTile would not fit the bits left for it in a reference, so
    // such a tile is given up.
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh) || mesh->npolys == 0 ||
        mesh->npolys > layout_.maxPolysPerTile) {
        return {};
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        return {};
    }
    // Takes off the 1 that recastArea added. The flag must be non-zero, as Detour's query filter
    // passes over polygons that share no flag with it.
    for (int i = 0; i < mesh->npolys; ++i) {
        mesh->areas[i] = static_cast<std::uint8_t>(mesh->areas[i] - 1);
        mesh->flags[i] = 1;
    }

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.stepHeight;
    params.tileX = x;
    params.tileY = z;
    params.tileLayer = 0;
    std::memcpy(params.bmin, mesh->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, mesh->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return {};
    }
    std::vector<std::uint8_t> bytes(data, data + size);
    dtFree(data);
    return bytes;
}

NavMeshData NavTileBuilder::buildAll() const {
    NavMeshData out;
    out.layout = layout_;
    if (!hasGeometry_) {
        return out;
    }
    const int count = layout_.tilesX * layout_.tilesZ;
    // One slot per tile, sized before the threads start, lets them write without a lock.
    std::vector<std::vector<std::uint8_t>> built(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    auto work = [&] {
        // The atomic counter hands out each index once, so a thread that finishes early takes the
        // next tile. Index 7 with tilesX = 3 is x = 1, z = 2.
        for (int i = next++; i < count; i = next++) {
            built[static_cast<std::size_t>(i)] = buildTile(i % layout_.tilesX, i / layout_.tilesX, {});
        }
    };
    // A few threads: the machine is shared with the game's own work.
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    {
        // jthread joins when it is destroyed, so closing this block waits for the workers before
        // built is read. The calling thread works too, so the loop starts at 1.
        std::vector<std::jthread> pool;
        for (int t = 1; t < std::min(threads, count); ++t) {
            pool.emplace_back(work);
        }
        work();
    }
    // Collecting by index keeps the tile order independent of thread timing.
    for (int i = 0; i < count; ++i) {
        if (!built[static_cast<std::size_t>(i)].empty()) {
            out.tiles.push_back(
                {i % layout_.tilesX, i / layout_.tilesX, std::move(built[static_cast<std::size_t>(i)])});
        }
    }
    return out;
}

}  // namespace eng
