/*
 * Turns a built mesh into one byte string and back, and refuses bytes whose contents do not hold
 * together. The string is a header with version, source key and checksum, followed by the layout
 * and then the tiles with their sizes; encodeNavCache and decodeNavCache must agree on that order.
 * Decoding checks the header, then the layout, then each tile through validateNavTile, since the
 * later checks rely on the earlier ones.
 */
#include "engine/nav/NavCache.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>

#include "engine/nav/NavMesh.h"

namespace eng {
namespace {

constexpr char kMagic[8] = {'I', 'S', 'L', 'N', 'A', 'V', 'M', 'S'};
// Far more than any tile of ours holds; keeps the size arithmetic below far from overflow.
constexpr int kMaxCount = 1 << 22;
// Two sides of 4096 multiply to 2^24, so tilesX * tilesZ fits an int.
constexpr int kMaxTilesPerSide = 1 << 12;
// No world of ours reaches this far; within it Detour's squared distances cannot overflow, which
// would leave its nearest-edge search with no edge at all.
constexpr float kWorldLimit = 1e7f;
// Detour quantises a tile's bounds into 16 bits for its tree.
constexpr float kMaxQuantised = 65535.0f;
// Queries visit every tile place under their box, so tiles far finer than any build makes (a tile is
// 128 cells) would stall them.
constexpr float kMinTileSize = 0.1f;

// Writes the value as it lies in memory, in the machine's own byte order, so T must be a plain
// type without pointers; encodeNavCache casts counts to fixed widths first.
template <class T>
void put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Reads forward through bytes; every read is checked against what is left.
struct Reader {
    std::string_view bytes;
    // Stays at or below bytes.size(), so the subtraction in get cannot wrap; code that moves it by
    // hand must check first, as decodeNavCache does.
    std::size_t at = 0;

    template <class T>
    bool get(T& value) {
        if (bytes.size() - at < sizeof(T)) {
            return false;
        }
        // Copied because the position need not be aligned for T. T may be an array, so reading
        // l.origin takes 12 bytes at once.
        std::memcpy(&value, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
};

// Rounds up to a multiple of 4, as Detour pads its sections: 5 becomes 8 and 8 stays 8.
std::size_t align4(std::size_t n) {
    return (n + 3) & ~std::size_t{3};
}

// Finite and inside the world (NaN fails the comparison too).
bool bounded(const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!(std::fabs(values[i]) <= kWorldLimit)) {
            return false;
        }
    }
    return true;
}

int bitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) {
        ++bits;
    }
    return bits;
}

bool validLayout(const NavMeshLayout& l) {
    if (!bounded(l.origin, 3) || !std::isfinite(l.tileWorldSize) || l.tileWorldSize < kMinTileSize ||
        l.tileWorldSize > 1e5f) {
        return false;
    }
    if (l.tilesX < 1 || l.tilesZ < 1 || l.tilesX > kMaxTilesPerSide || l.tilesZ > kMaxTilesPerSide) {
        return false;
    }
    const float far[] = {l.origin[0] + l.tilesX * l.tileWorldSize, l.origin[2] + l.tilesZ * l.tileWorldSize};
    if (!bounded(far, 2)) {
        return false;
    }
    // Repeats the split NavTileBuilder makes, so the two must change together: 40 x 40 tiles need
    // 11 bits, so both limits must be 2048. Testing tileBits first also keeps the shift by 22 -
    // tileBits from going negative.
    const int tileBits = bitsFor(l.tilesX * l.tilesZ);
    return tileBits <= 12 && l.maxTiles == (1 << tileBits) && l.maxPolysPerTile == (1 << (22 - tileBits));
}

bool fail(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

// Detour takes its first free link before it asks whether there is one, so a tile needs room for one.
bool countsFit(const dtMeshHeader& h, const NavMeshLayout& layout) {
    auto within = [](int n, int lo, int hi) { return n >= lo && n <= hi; };
    // Order matters: polyCount is bounded before 2 * polyCount is formed, and the counts are
    // bounded before expectedSize multiplies them. Vertices stop at 0xffff because polygons name
    // them with 16 bits.
    return within(h.polyCount, 1, layout.maxPolysPerTile) && within(h.vertCount, 3, 0xffff) &&
           within(h.maxLinkCount, 1, kMaxCount) && h.detailMeshCount == h.polyCount &&
           within(h.detailVertCount, 0, kMaxCount) && within(h.detailTriCount, 0, kMaxCount) &&
           within(h.bvNodeCount, 0, 2 * h.polyCount) && h.offMeshConCount == 0 &&
           h.offMeshBase == h.polyCount;
}

std::size_t expectedSize(const dtMeshHeader& h) {
    auto n = [](int count) { return static_cast<std::size_t>(count); };
    // The sections are padded one by one, not as a sum, and must match the sections
    // validateNavTile walks. A detail triangle takes 4 bytes: three corners and its edge flags.
    return align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * n(h.vertCount)) +
           align4(sizeof(dtPoly) * n(h.polyCount)) + align4(sizeof(dtLink) * n(h.maxLinkCount)) +
           align4(sizeof(dtPolyDetail) * n(h.detailMeshCount)) +
           align4(sizeof(float) * 3 * n(h.detailVertCount)) + align4(4 * n(h.detailTriCount)) +
           align4(sizeof(dtBVNode) * n(h.bvNodeCount)) +
           align4(sizeof(dtOffMeshConnection) * n(h.offMeshConCount));
}

bool validPolys(const dtMeshHeader& h, const dtPoly* polys, const dtPolyDetail* details,
                const std::uint8_t* tris) {
    for (int p = 0; p < h.polyCount; ++p) {
        const dtPoly& poly = polys[p];
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON ||
            poly.getType() != DT_POLYTYPE_GROUND || poly.getArea() >= NavMesh::kAreaCount) {
            return false;
        }
        for (int j = 0; j < poly.vertCount; ++j) {
            // 0 is an edge without a neighbour, 1 to polyCount is a polygon index plus one, and
            // DT_EXT_LINK marks an edge on the tile's border; so nei equal to polyCount is still
            // valid.
            const unsigned nei = poly.neis[j];
            if (poly.verts[j] >= h.vertCount || ((nei & DT_EXT_LINK) == 0 && nei > unsigned(h.polyCount))) {
                return false;
            }
        }
        const dtPolyDetail& d = details[p];
        // Added in 64 bits, so a huge base cannot wrap round to a small sum.
        if (std::uint64_t{d.vertBase} + d.vertCount > std::uint64_t(h.detailVertCount) ||
            std::uint64_t{d.triBase} + d.triCount > std::uint64_t(h.detailTriCount)) {
            return false;
        }
        // Detour's nearest-edge search walks the triangles' outer edges and trusts it finds one.
        bool outerEdge = false;
        for (unsigned t = 0; t < d.triCount; ++t) {
            const std::uint8_t* tri = tris + (std::size_t{d.triBase} + t) * 4;
            for (int k = 0; k < 3; ++k) {
                // Indices below poly.vertCount name the polygon's own corners and the rest its
                // detail vertices: 5 corners and 2 detail vertices allow 0 to 6.
                if (tri[k] >= poly.vertCount + d.vertCount) {
                    return false;
                }
                outerEdge = outerEdge || (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY) != 0;
            }
        }
        if (!outerEdge) {
            return false;
        }
    }
    return true;
}

bool validTree(const dtMeshHeader& h, const dtBVNode* nodes) {
    if (h.bvNodeCount > 0) {
        const float spans[] = {h.bmax[0] - h.bmin[0], h.bmax[1] - h.bmin[1], h.bmax[2] - h.bmin[2]};
        if (!(std::isfinite(h.bvQuantFactor) && h.bvQuantFactor > 0)) {
            return false;
        }
        for (float span : spans) {
            if (!(span * h.bvQuantFactor <= kMaxQuantised)) {
                return false;
            }
        }
    }
    for (int n = 0; n < h.bvNodeCount; ++n) {
        // With 8 nodes, node 5 holding -3 skips to 8, the end, and passes; node 6 with -3 would
        // reach 9 and fails. Working in 64 bits keeps the smallest int from overflowing when it is
        // subtracted.
        const int i = nodes[n].i;
        // A leaf names a polygon; an inner node says how far to skip past its subtree.
        if (i >= 0 ? i >= h.polyCount : std::int64_t{n} - i > h.bvNodeCount) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::uint64_t navCacheChecksum(std::string_view payload) {
    std::uint64_t h = 14695981039346656037ull;
    // unsigned char matters: a byte above 127 read as a signed char would extend its sign into the
    // upper bits and change the hash.
    for (unsigned char c : payload) {
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

std::string encodeNavCache(const NavMeshData& mesh, std::uint64_t sourceHash) {
    std::string payload;
    const NavMeshLayout& l = mesh.layout;
    for (float f : l.origin) {
        put(payload, f);
    }
    put(payload, l.tileWorldSize);
    put(payload, std::int32_t(l.tilesX));
    put(payload, std::int32_t(l.tilesZ));
    put(payload, std::int32_t(l.maxTiles));
    put(payload, std::int32_t(l.maxPolysPerTile));
    put(payload, std::uint32_t(mesh.tiles.size()));
    for (const NavTileData& t : mesh.tiles) {
        put(payload, std::int32_t(t.x));
        put(payload, std::int32_t(t.z));
        put(payload, std::uint32_t(t.bytes.size()));
        payload.append(reinterpret_cast<const char*>(t.bytes.data()), t.bytes.size());
    }
    std::string out(kMagic, sizeof(kMagic));
    // Header fields in the order decodeNavCache reads them, 8 + 4 + 4 + 8 + 8 = 32 bytes with the
    // magic, which kNavCacheHeaderSize has to equal. The zero is read back but not compared.
    put(out, kNavCacheVersion);
    put(out, std::uint32_t(0));
    put(out, sourceHash);
    put(out, navCacheChecksum(payload));
    return out + payload;
}

// Detour follows the indices inside a tile without checking them, so they are checked here. The
// counts are matched against the real size before a section is touched, which keeps the reads
// below inside the bytes.
bool validateNavTile(const NavTileData& tile, const NavMeshLayout& layout, std::string& why) {
    const std::size_t size = tile.bytes.size();
    if (size < sizeof(dtMeshHeader)) {
        return fail(why, "a tile is shorter than its header");
    }
    dtMeshHeader h;
    std::memcpy(&h, tile.bytes.data(), sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        return fail(why, "a tile is not in this build's tile format");
    }
    if (h.x != tile.x || h.y != tile.z || h.layer != 0 || tile.x < 0 || tile.z < 0 ||
        tile.x >= layout.tilesX || tile.z >= layout.tilesZ) {
        return fail(why, "a tile lies outside the mesh");
    }
    if (!countsFit(h, layout) || expectedSize(h) != size) {
        return fail(why, "a tile's counts do not match its size");
    }
    const float extras[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0], h.bmin[1],
                            h.bmin[2],        h.bmax[0],        h.bmax[1],       h.bmax[2]};
    // Detour reads the sections in place, so they are checked where they lie.
    const std::uint8_t* at = tile.bytes.data() + align4(sizeof(dtMeshHeader));
    // Returns the start of a section and moves past it with its padding, so the calls must follow
    // Detour's order; the links are not looked at but still have to be stepped over.
    auto section = [&at](std::size_t bytes) {
        const std::uint8_t* start = at;
        at += align4(bytes);
        return start;
    };
    auto count = [](int n) { return static_cast<std::size_t>(n); };
    const auto* verts = reinterpret_cast<const float*>(section(sizeof(float) * 3 * count(h.vertCount)));
    const auto* polys = reinterpret_cast<const dtPoly*>(section(sizeof(dtPoly) * count(h.polyCount)));
    section(sizeof(dtLink) * count(h.maxLinkCount));
    const auto* details =
        reinterpret_cast<const dtPolyDetail*>(section(sizeof(dtPolyDetail) * count(h.polyCount)));
    const auto* detailVerts =
        reinterpret_cast<const float*>(section(sizeof(float) * 3 * count(h.detailVertCount)));
    const auto* tris = section(4 * count(h.detailTriCount));
    const auto* nodes = reinterpret_cast<const dtBVNode*>(section(sizeof(dtBVNode) * count(h.bvNodeCount)));
    if (!bounded(extras, std::size(extras)) || !bounded(verts, 3 * count(h.vertCount)) ||
        !bounded(detailVerts, 3 * count(h.detailVertCount)) ||
        !(h.bmin[0] <= h.bmax[0] && h.bmin[1] <= h.bmax[1] && h.bmin[2] <= h.bmax[2])) {
        return fail(why, "a tile holds a number that is not finite or lies beyond any world");
    }
    if (!validPolys(h, polys, details, tris) || !validTree(h, nodes)) {
        return fail(why, "a tile's polygons point outside it");
    }
    return true;
}

bool decodeNavCache(std::string_view bytes, std::uint64_t sourceHash, NavMeshData& out, std::string& why) {
    Reader r{bytes};
    char magic[sizeof(kMagic)];
    std::uint32_t version = 0, reserved = 0;
    std::uint64_t source = 0, checksum = 0;
    if (!r.get(magic) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0) {
        return fail(why, "not a navigation mesh cache");
    }
    if (!r.get(version) || !r.get(reserved) || !r.get(source) || !r.get(checksum)) {
        return fail(why, "truncated header");
    }
    // Version and source are compared before the checksum, so an outdated cache is reported as
    // outdated and not as damaged.
    if (version != kNavCacheVersion) {
        return fail(why, "format version " + std::to_string(version) + ", this build reads " +
                             std::to_string(kNavCacheVersion));
    }
    if (source != sourceHash) {
        return fail(why, "built from another source");
    }
    if (navCacheChecksum(bytes.substr(kNavCacheHeaderSize)) != checksum) {
        return fail(why, "damaged or truncated (checksum mismatch)");
    }
    NavMeshData mesh;
    NavMeshLayout& l = mesh.layout;
    std::int32_t ints[4];
    std::uint32_t tileCount = 0;
    if (!r.get(l.origin) || !r.get(l.tileWorldSize) || !r.get(ints) || !r.get(tileCount)) {
        return fail(why, "truncated layout");
    }
    l.tilesX = ints[0];
    l.tilesZ = ints[1];
    l.maxTiles = ints[2];
    l.maxPolysPerTile = ints[3];
    if (!validLayout(l) || tileCount > std::uint32_t(l.tilesX * l.tilesZ)) {
        return fail(why, "a layout no build makes");
    }
    for (std::uint32_t i = 0; i < tileCount; ++i) {
        NavTileData tile;
        std::int32_t x = 0, z = 0;
        std::uint32_t size = 0;
        // size is compared with what is left before the bytes are copied, so a wrong size cannot
        // cause a huge allocation or a read past the end.
        if (!r.get(x) || !r.get(z) || !r.get(size) || size > bytes.size() - r.at) {
            return fail(why, "truncated tile");
        }
        tile.x = x;
        tile.z = z;
        tile.bytes.assign(bytes.data() + r.at, bytes.data() + r.at + size);
        r.at += size;
        if (!validateNavTile(tile, l, why)) {
            return false;
        }
        mesh.tiles.push_back(std::move(tile));
    }
    if (r.at != bytes.size()) {
        return fail(why, "bytes after the last tile");
    }
    // out is assigned here and nowhere earlier, so a refused cache leaves the caller's mesh as it
    // was.
    out = std::move(mesh);
    return true;
}

}  // namespace eng
