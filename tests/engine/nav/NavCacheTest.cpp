/*
 * Runs the navigation mesh cache end to end: a surface built from a source writes a file keyed by
 * a hash of that source and its build settings, and a later load with the same key reads it in
 * place of building. Some tests go through a surface, an engine restart and the file on disk;
 * others call encodeNavCache and decodeNavCache directly with altered tiles or headers. A refused
 * or unreadable cache leads back to a build, so the surface tests tell the paths apart by origin,
 * log and file bytes.
 */
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>

#include "engine/nav/NavCache.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "tests/engine/nav/NavGeometry.h"

namespace {

namespace fs = std::filesystem;
using eng::NavMeshOrigin;

// Binary mode keeps line-end bytes as they are, so two reads can be compared exactly. A file that
// cannot be opened gives an empty string, not an error.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// load sees the whole content.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Replaces one byte and keeps the length. The position must lie inside the string: at its size,
// the second substr would throw.
std::string withByte(const std::string& bytes, std::size_t at, char value) {
    return bytes.substr(0, at) + value + bytes.substr(at + 1);
}

class NavCache : public test::HeadlessTest {
protected:
    // The region loaded again: a new engine on the same data folder, the same surface.
    eng::NavMeshSurface* reload(eng::NavBuildSource source) {
        // The restart comes first, so the new surface can take its mesh only from the file or from
        // a build. Callers use the returned pointer from here on, not one obtained before the
        // restart.
        restartEngine();
        return navtest::surface(std::move(source));
    }
};

TEST_F(NavCache, ASecondLoadReadsTheCacheAndAChangedSourceBuildsAndRewritesIt) {
    auto* first = navtest::surface(navtest::floor(true));
    EXPECT_EQ(first->origin(), NavMeshOrigin::Built);
    // In the cache folder, after the scene (a surface on a root object).
    const fs::path file = first->cacheFile();
    ASSERT_EQ(file, dataDir() / "cache/navmesh/Untitled.nav");
    ASSERT_TRUE(fs::exists(file));
    const std::string built = readBytes(file);

    auto* second = reload(navtest::floor(true));
    EXPECT_EQ(second->origin(), NavMeshOrigin::Cached);
    EXPECT_EQ(readBytes(file), built);
    eng::NavMeshPath path;
    EXPECT_TRUE(eng::NavMesh::CalculatePath({-5, 0, -5}, {5, 0, -5}, eng::NavMesh::AllAreas, path));
    // A straight path has two corners, start and end. A third shows that the cached mesh still
    // bends paths round the wall.
    EXPECT_EQ(path.corners.size() >= 3, true);

    // Each kind of change to the source is another key.
    const std::function<void(eng::NavMeshSurface&, eng::NavBuildSource&)> changes[] = {
        [](eng::NavMeshSurface&, eng::NavBuildSource& s) { s.vertices[0].y += 0.01f; },
        [](eng::NavMeshSurface&, eng::NavBuildSource& s) { s.areas[0] = 3; },
        [](eng::NavMeshSurface&, eng::NavBuildSource& s) {
            s.volumes.push_back(
                eng::NavAreaVolume::box({0, 0, 0}, {1, 1, 1}, eng::Quaternion::identity(), 3));
        },
        // The same outline lifted off the floor: only its height range tells it from the last.
        [](eng::NavMeshSurface&, eng::NavBuildSource& s) {
            s.volumes.push_back(
                eng::NavAreaVolume::box({0, 3, 0}, {1, 1, 1}, eng::Quaternion::identity(), 3));
        },
        [](eng::NavMeshSurface& surface, eng::NavBuildSource&) { surface.agentRadius = 0.3f; },
    };
    // The changes share one cache file, so each result is compared with the one before it, not
    // just with the first.
    std::string previous = built;
    for (const auto& change : changes) {
        // The steps of reload() are spelled out here because a change may touch the surface, which
        // has to exist but not yet be built.
        restartEngine();
        auto* surface = eng::GameObject::Create("Island")->AddComponent<eng::NavMeshSurface>();
        // Each change starts from a fresh floor, so the changes do not pile up and each is tested
        // alone.
        eng::NavBuildSource source = navtest::floor(true);
        change(*surface, source);
        surface->buildFromSource(source);
        EXPECT_EQ(surface->origin(), NavMeshOrigin::Built);
        const std::string rewritten = readBytes(file);
        EXPECT_NE(rewritten, previous);
        previous = rewritten;
    }
    // Every knob of the build is in the key too, though some leave these tiles' bytes as they were.
    const std::function<void(eng::NavMeshSurface&)> knobs[] = {
        [](eng::NavMeshSurface& s) { s.agentHeight = 1.5f; },
        [](eng::NavMeshSurface& s) { s.maxSlope = 30; },
        [](eng::NavMeshSurface& s) { s.stepHeight = 0.2f; },
        [](eng::NavMeshSurface& s) {
            s.overrideVoxelSize = true;
            s.voxelSize = 0.2f;
        },
    };
    for (const auto& knob : knobs) {
        // Puts the cache for the default settings back first. Without it the file would still hold
        // the previous knob's key, and Built below would prove nothing about this knob.
        reload(navtest::floor(true));
        restartEngine();
        auto* surface = eng::GameObject::Create("Island")->AddComponent<eng::NavMeshSurface>();
        knob(*surface);
        surface->buildFromSource(navtest::floor(true));
        EXPECT_EQ(surface->origin(), NavMeshOrigin::Built);
    }
    // Nothing else is left in the folder (the write went through a temporary).
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(NavCache, ADamagedCacheIsNamedInOneLineThenBuiltAndRewritten) {
    const fs::path file = navtest::surface(navtest::floor(true))->cacheFile();
    // Each case damages a copy of these bytes, so no damage carries over to the next.
    const std::string good = readBytes(file);
    // The positions follow the header: the format version starts at byte 8, the source key at 16
    // and the checksum at 24, with the checksummed part after the header. Bytes 8 and 16 are thus
    // reported by their own checks, while the flip near the end shows up only in the checksum. XOR
    // is used so that the new byte is sure to differ from the old.
    const struct {
        const char* what;
        std::function<std::string(std::string)> damage;
        const char* reason;
    } cases[] = {
        {"truncated", [](std::string b) { return b.substr(0, b.size() / 2); }, "checksum"},
        {"cut in the header", [](std::string b) { return b.substr(0, 20); }, "truncated header"},
        {"flipped byte",
         [](std::string b) { return withByte(b, b.size() - 7, static_cast<char>(b[b.size() - 7] ^ 0x40)); },
         "checksum"},
        {"wrong version", [](std::string b) { return withByte(b, 8, 99); }, "format version 99"},
        {"other source", [](std::string b) { return withByte(b, 16, static_cast<char>(b[16] ^ 1)); },
         "another source"},
        {"not a cache", [](std::string) { return std::string("hello"); }, "not a navigation mesh cache"},
        {"empty", [](std::string) { return std::string(); }, "not a navigation mesh cache"},
    };
    for (const auto& c : cases) {
        writeBytes(file, c.damage(good));
        // Cleared before the load, so the count below covers the lines of this load alone.
        log.clear();
        auto* surface = reload(navtest::floor(true));
        EXPECT_EQ(surface->origin(), NavMeshOrigin::Built) << c.what;
        int lines = 0;
        for (const auto& line : log.lines()) {
            // The comparison adds 1 for each line that names the file, however often the name
            // occurs in it.
            lines += line.text.find(file.string()) != std::string::npos;
        }
        EXPECT_EQ(lines, 1) << c.what;
        EXPECT_TRUE(log.contains(c.reason)) << c.what;
        // The rebuild has to give the same bytes as the first build, so this also needs the build
        // to be repeatable.
        EXPECT_EQ(readBytes(file), good) << c.what;
    }
}

// Tiles that pass the checksum but would send Detour outside them: refused by their checks.
TEST_F(NavCache, ForgedTilesAreRefusedBeforeDetourSeesThem) {
    eng::NavBuildSource source = navtest::floor(true);
    eng::NavBuildSettings settings;
    eng::NavTileBuilder builder(source, settings);
    const eng::NavMeshData mesh = builder.buildAll();
    ASSERT_FALSE(mesh.tiles.empty());
    const std::uint64_t key = eng::navSourceHash(source, settings);
    std::string why;
    eng::NavMeshData read;
    // The untouched mesh must decode first. Otherwise the refusals below could come from something
    // other than the forgery.
    ASSERT_TRUE(eng::decodeNavCache(eng::encodeNavCache(mesh, key), key, read, why)) << why;

    // Refers into the bytes of mesh itself, which stay unchanged because each case forges a copy.
    const auto& header = *reinterpret_cast<const dtMeshHeader*>(mesh.tiles[0].bytes.data());
    // Rounds up to a multiple of 4, as Detour pads its tile sections: 10 becomes 12, and 12 stays
    // 12.
    auto aligned = [](std::size_t n) { return (n + 3) / 4 * 4; };
    // From here each offset is the one before plus the padded size of its section, in Detour's
    // order: header, vertices, polygons, links, detail meshes, detail vertices, detail triangles,
    // tree. A change to the tile layout has to be followed here, or the forgeries would hit other
    // fields than the ones they name.
    const std::size_t verts = aligned(sizeof(dtMeshHeader));
    const std::size_t polys = verts + aligned(sizeof(float) * 3 * header.vertCount);
    const std::size_t details =
        polys + aligned(sizeof(dtPoly) * header.polyCount) + aligned(sizeof(dtLink) * header.maxLinkCount);
    const std::size_t detailVerts = details + aligned(sizeof(dtPolyDetail) * header.detailMeshCount);
    const std::size_t tris = detailVerts + aligned(sizeof(float) * 3 * header.detailVertCount);
    const std::size_t tree = tris + aligned(4 * header.detailTriCount);
    const struct {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> forge;
        const char* reason;
    } cases[] = {
        {"poly count", [](auto& b) { reinterpret_cast<dtMeshHeader*>(b.data())->polyCount += 1; }, "counts"},
        {"vertex count", [](auto& b) { reinterpret_cast<dtMeshHeader*>(b.data())->vertCount = -1; },
         "counts"},
        {"off-mesh links", [](auto& b) { reinterpret_cast<dtMeshHeader*>(b.data())->offMeshConCount = 1; },
         "counts"},
        {"tile place", [](auto& b) { reinterpret_cast<dtMeshHeader*>(b.data())->x = 7; }, "outside the mesh"},
        {"tile format", [](auto& b) { reinterpret_cast<dtMeshHeader*>(b.data())->version = 1; },
         "tile format"},
        {"vertex index", [polys](auto& b) { reinterpret_cast<dtPoly*>(b.data() + polys)->verts[0] = 60000; },
         "point outside"},
        {"neighbour index", [polys](auto& b) { reinterpret_cast<dtPoly*>(b.data() + polys)->neis[0] = 5000; },
         "point outside"},
        // One past the last polygon: Detour follows its links without asking whether they lie inside.
        {"neighbour index one past the end",
         [polys](auto& b) {
             // Neighbours are stored as index plus one, with 0 for none. With 5 polygons this
             // writes 6, which means index 5, while the last one is 4.
             auto* poly = reinterpret_cast<dtPoly*>(b.data() + polys);
             poly->neis[0] =
                 static_cast<std::uint16_t>(reinterpret_cast<dtMeshHeader*>(b.data())->polyCount + 1);
         },
         "point outside"},
        {"vertex value",
         [verts](auto& b) {
             // Goes into the first vertex's x. It is copied bytewise, since the tile is held as
             // plain bytes.
             const float nan = NAN;
             std::memcpy(b.data() + verts, &nan, sizeof(nan));
         },
         "not finite"},
        {"vertex far out",
         [verts](auto& b) {
             // Finite, so the check that catches NaN lets it through and a separate range check
             // has to refuse it.
             const float far = 1e30f;
             std::memcpy(b.data() + verts, &far, sizeof(far));
         },
         "beyond any world"},
        {"bounds turned over",
         [](auto& b) {
             auto* h = reinterpret_cast<dtMeshHeader*>(b.data());
             std::swap(h->bmin[0], h->bmax[0]);
         },
         "beyond any world"},
        {"bounds turned over in height",
         [](auto& b) {
             auto* h = reinterpret_cast<dtMeshHeader*>(b.data());
             std::swap(h->bmin[1], h->bmax[1]);
         },
         "beyond any world"},
        // Detour negates an inner node's index to skip its subtree: the lowest int negates to itself.
        {"tree skip that wraps",
         [tree](auto& b) {
             auto* nodes = reinterpret_cast<dtBVNode*>(b.data() + tree);
             for (int n = 0; n < reinterpret_cast<dtMeshHeader*>(b.data())->bvNodeCount; ++n) {
                 // A negative index marks an inner node; leaves keep theirs, so only the skips are
                 // forged.
                 if (nodes[n].i < 0) {
                     nodes[n].i = std::numeric_limits<int>::min();
                 }
             }
         },
         "point outside"},
        {"tree finer than its bits",
         [](auto& b) { reinterpret_cast<dtMeshHeader*>(b.data())->bvQuantFactor = 1e6f; }, "point outside"},
        {"polygon without detail triangles",
         [details](auto& b) { reinterpret_cast<dtPolyDetail*>(b.data() + details)->triCount = 0; },
         "point outside"},
        {"detail triangles far past the last",
         [details](auto& b) { reinterpret_cast<dtPolyDetail*>(b.data() + details)->triBase = 1u << 30; },
         "point outside"},
        {"detail vertex one past its polygon's",
         [polys, details, tris](auto& b) {
             // A detail triangle's corner counts through the polygon's own vertices first and then
             // its detail vertices. With 4 and 2 of them, 0 to 5 are valid and this writes 6.
             const auto* d = reinterpret_cast<const dtPolyDetail*>(b.data() + details);
             b[tris + d->triBase * 4] = static_cast<std::uint8_t>(
                 reinterpret_cast<const dtPoly*>(b.data() + polys)->vertCount + d->vertCount);
         },
         "point outside"},
        {"detail triangles without an outer edge",
         [details, tris](auto& b) {
             const auto* d = reinterpret_cast<const dtPolyDetail*>(b.data() + details);
             // The fourth byte of a detail triangle holds its edge flags. It is cleared in each
             // triangle of this polygon, since a single one left marked would still give it an
             // outer edge.
             for (unsigned t = 0; t < d->triCount; ++t) {
                 b[tris + (d->triBase + t) * 4 + 3] = 0;
             }
         },
         "point outside"},
        {"short tile", [](auto& b) { b.resize(10); }, "shorter than its header"},
        // Detour looks up every polygon's detail mesh: one fewer, with the bytes to match, would send
        // the last polygon to what the checks read as detail vertices.
        {"fewer detail meshes than polygons",
         [detailVerts](auto& b) {
             // The detail meshes end where the detail vertices begin, so this cuts out the last
             // entry. The sections behind it move up, and the length still agrees with the lowered
             // count.
             const auto end = b.begin() + static_cast<std::ptrdiff_t>(detailVerts);
             b.erase(end - sizeof(dtPolyDetail), end);
             reinterpret_cast<dtMeshHeader*>(b.data())->detailMeshCount -= 1;
         },
         "counts"},
        // Detour threads its free links through the section and takes the first before asking
        // whether there is one: with none it writes over the detail meshes after these checks.
        {"no room for links",
         [polys, details](auto& b) {
             auto* h = reinterpret_cast<dtMeshHeader*>(b.data());
             const auto linksAt = static_cast<std::ptrdiff_t>(polys + sizeof(dtPoly) * h->polyCount);
             // Erasing moves only what lies behind the cut and does not reallocate, so h still
             // points at the header in the next line.
             b.erase(b.begin() + linksAt, b.begin() + static_cast<std::ptrdiff_t>(details));
             h->maxLinkCount = 0;
         },
         "counts"},
    };
    for (const auto& c : cases) {
        eng::NavMeshData forged = mesh;
        c.forge(forged.tiles[0].bytes);
        // Encoding after the forgery gives it a matching checksum, and the key is the same on both
        // sides, so what refuses it must be the tile checks.
        EXPECT_FALSE(eng::decodeNavCache(eng::encodeNavCache(forged, key), key, read, why)) << c.what;
        // The reason is checked as well, so that a case cannot pass by being refused for something
        // else.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

// The cache's place is taken by something that is not a file of ours, or cannot be written: the mesh
// is built and works all the same, with one line naming the place.
TEST_F(NavCache, ACacheThatCannotBeReadOrWrittenStillLeavesAWorkingMesh) {
    const fs::path file = navtest::surface(navtest::floor(true))->cacheFile();
    const fs::path folder = file.parent_path();
    const struct {
        const char* what;
        std::function<void()> block;
        const char* reason;
    } cases[] = {
        {"a folder in the file's place",
         [&] {
             fs::remove(file);
             // The subfolder keeps the blocking folder from being empty, so a plain remove would
             // not clear it away.
             fs::create_directories(file / "inside");
         },
         "cannot be read"},
        {"a file in the folder's place",
         [&] {
             fs::remove_all(folder);
             // An ordinary file now has the folder's name, so the cache file has no folder to be
             // written to.
             writeBytes(folder, "not a folder");
         },
         "navmesh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.block();
        // Loaded twice, because the first load leaves the block in place and the second has to
        // cope with it again.
        for (int load = 0; load < 2; ++load) {
            log.clear();
            auto* surface = reload(navtest::floor(true));
            EXPECT_EQ(surface->origin(), NavMeshOrigin::Built);
            EXPECT_TRUE(log.contains(c.reason));
            eng::NavMeshPath path;
            EXPECT_TRUE(eng::NavMesh::CalculatePath({-5, 0, -5}, {5, 0, -5}, eng::NavMesh::AllAreas, path));
        }
        // Removes a file as well as a folder, so the next case finds the place free again.
        fs::remove_all(folder);
    }
}

// Headers and layouts that pass the checksum (sealed again after the change) but promise what the
// bytes do not hold.
TEST_F(NavCache, ASealedCacheWithImpossibleCountsIsRefused) {
    eng::NavBuildSource source = navtest::floor(true);
    eng::NavBuildSettings settings;
    const eng::NavMeshData mesh = eng::NavTileBuilder(source, settings).buildAll();
    const std::uint64_t key = eng::navSourceHash(source, settings);
    const std::string good = eng::encodeNavCache(mesh, key);
    // The layout starts right after the header, and the offsets in the cases count from here.
    const std::size_t layout = eng::kNavCacheHeaderSize;
    // Computes the checksum over the bytes after the header and stores it at byte 24, inside the
    // header, so storing it does not change what it covers. It works on its own copy, which leaves
    // the caller's string as it was.
    auto seal = [](std::string b) {
        const std::uint64_t sum = eng::navCacheChecksum(std::string_view(b).substr(eng::kNavCacheHeaderSize));
        std::memcpy(b.data() + 24, &sum, sizeof(sum));
        return b;
    };
    // Overwrites four bytes and keeps the length. Floats go through bit_cast first, so their bit
    // pattern is what gets stored.
    auto put32 = [](std::string b, std::size_t at, std::uint32_t v) {
        std::memcpy(b.data() + at, &v, sizeof(v));
        return b;
    };
    eng::NavMeshData doubled = mesh;
    // The same tile listed twice. It goes through encodeNavCache, which writes the checksum
    // itself, so this case needs no seal.
    doubled.tiles.push_back(mesh.tiles[0]);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"huge tile count", seal(put32(good, layout + 32, 0xfffffff0u))},
        {"huge tiles across", seal(put32(good, layout + 16, 0x7fffffffu))},
        {"negative tiles", seal(put32(good, layout + 20, 0xffffffffu))},
        {"huge tile size", seal(put32(good, layout + 44, 0xffffffffu))},
        // Queries walk every tile place under their box: ten metres would be millions of places.
        {"tiny tiles", seal(put32(good, layout + 12, std::bit_cast<std::uint32_t>(1e-4f)))},
        {"a world out of range", seal(put32(good, layout, std::bit_cast<std::uint32_t>(-3e38f)))},
        {"one byte more", seal(good + '\0')},
        {"more tiles than places", eng::encodeNavCache(doubled, key)},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so a reason found below comes from this decode and not from an
        // earlier one.
        std::string why;
        eng::NavMeshData read;
        EXPECT_FALSE(eng::decodeNavCache(c.bytes, key, read, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

}  // namespace
