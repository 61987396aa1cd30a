/*
 * Gathers triangles and area boxes from the colliders and volumes under an object, makes a
 * navigation mesh of them or reads it back from a cache file, and enters the surface in the
 * NavWorld. BuildNavMesh runs collect and then buildFromSource, which tries readCache before it
 * builds tiles and writes the cache. The tile builder is kept on both routes, because recarve
 * needs it to build single tiles again with obstacles cut out. Cuts go into the loaded instance
 * and not into the cache file. The world holds raw pointers to surfaces, so disabling, removing
 * the data and destruction take the surface out of it.
 */
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "engine/core/AtomicWrite.h"
#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavCache.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshModifierVolume.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(NavMeshSurface, Component)

namespace {

// A cache file larger than this is not one of ours.
constexpr std::uintmax_t kMaxCacheBytes = std::uintmax_t{1} << 30;

// Makes one file name of any text: bytes outside the plain ASCII set become underscores, so "a/b"
// gives "a_b" and a two-byte UTF-8 letter gives two underscores.
std::string fileSafe(std::string name) {
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == ' ';
        c = plain ? c : '_';
    }
    // A leading dot would hide the file, or make ".." of it.
    if (name.empty() || name.front() == '.') {
        // An empty name becomes "surface" and ".." becomes "surface..", which no longer means the
        // parent folder.
        name.insert(0, "surface");
    }
    return name;
}

// On false, `why` holds the end of a sentence that readCache logs after the file's path.
bool readAll(const std::filesystem::path& file, std::string& bytes, std::string& why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxCacheBytes) {
        // On an error file_size returns the largest value, which is over the limit too, so `ec`
        // decides which reason is given.
        why = ec ? "cannot be read: " + ec.message() : "is too large to be a cache";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A file that did not open has its fail bit set without eof, and so ends here.
    if (!in.good() && !in.eof()) {
        why = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace

void NavMeshSurface::reflect(Reflector& r) {
    r.field("agentRadius", &NavMeshSurface::agentRadius)
        .field("agentHeight", &NavMeshSurface::agentHeight)
        .field("maxSlope", &NavMeshSurface::maxSlope)
        .field("stepHeight", &NavMeshSurface::stepHeight)
        .field("overrideVoxelSize", &NavMeshSurface::overrideVoxelSize)
        .field("voxelSize", &NavMeshSurface::voxelSize)
        .field("collectLayers", &NavMeshSurface::collectLayers)
        .method("BuildNavMesh", &NavMeshSurface::BuildNavMesh)
        .method("RemoveData", &NavMeshSurface::RemoveData);
}

// The engine may have taken the world with it already, hence the weak pointer. Removing a surface
// that OnDisable took out before leaves the list as it is.
NavMeshSurface::~NavMeshSurface() {
    if (auto world = world_.lock()) {
        world->remove(*this);
    }
}

NavBuildSettings NavMeshSurface::settings() const {
    NavBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.maxSlope = maxSlope;
    s.stepHeight = stepHeight;
    // With the override off, 0 goes to both the builder and the hash, so editing voxelSize then
    // does not make the cache stale.
    s.voxelSize = overrideVoxelSize ? voxelSize : 0;
    return s;
}

std::filesystem::path NavMeshSurface::cacheFile() const {
    std::string name;
    if (GameObject* o = gameObject()) {
        name = o->scene() ? o->scene()->name() : "";
        if (o->parent() != nullptr || name.empty()) {
            // Slashes become dots here, before fileSafe would make underscores of them: path "A/B"
            // in scene "Main" gives "Main.A.B.nav". With no scene name the path stands alone.
            std::string path = o->path();
            std::replace(path.begin(), path.end(), '/', '.');
            name += (name.empty() ? "" : ".") + path;
        }
    }
    return DataFolder::cachePath() / "navmesh" / (fileSafe(name) + ".nav");
}

void NavMeshSurface::Start() {
    // A mesh made earlier by a direct call to BuildNavMesh or buildFromSource is kept.
    if (!instance_) {
        BuildNavMesh();
    }
}

// Joins the world only when a mesh exists already; otherwise buildFromSource adds the surface once
// it has one.
void NavMeshSurface::OnEnable() {
    world_ = NavWorld::current();
    if (auto world = world_.lock(); world && instance_) {
        world->add(*this);
    }
}

// The mesh and its builder are kept, so enabling again needs no new build.
void NavMeshSurface::OnDisable() {
    if (auto world = world_.lock()) {
        world->remove(*this);
    }
}

void NavMeshSurface::BuildNavMesh() {
    NavBuildSource source;
    collect(source);
    buildFromSource(std::move(source));
}

// Leaves the world before the mesh is freed, because meshes() hands out raw pointers to it. The
// removal also raises the world's version, the sign to look again.
void NavMeshSurface::RemoveData() {
    if (auto world = world_.lock()) {
        world->remove(*this);
    }
    instance_.reset();
    builder_.reset();
    origin_ = NavMeshOrigin::None;
}

// Layers 3 and 5 give 8 | 32 = 40. A list of nothing but unknown names gives 0, which collects no
// collider, unlike an empty list.
int NavMeshSurface::collectMask() const {
    if (collectLayers.empty()) {
        return ~0;
    }
    int mask = 0;
    for (const std::string& name : collectLayers) {
        const int layer = LayerMask::NameToLayer(name);
        if (layer < 0) {
            Log::warning(gameObject()->path() + ": no layer named \"" + name + "\" to collect; skipped");
            continue;
        }
        mask |= 1 << layer;
    }
    return mask;
}

void NavMeshSurface::collect(NavBuildSource& source) const {
    GameObject* root = gameObject();
    if (root == nullptr) {
        return;
    }
    const int layers = collectMask();
    std::vector<Vector3> triangles;
    for (Collider* collider : root->GetComponentsInChildren<Collider>()) {
        // Static geometry only: what moves on its own is no ground to plan over.
        const Rigidbody* body = collider->attachedRigidbody();
        const int layer = collider->gameObject()->layer();
        // The range test stands before the shift, since shifting by a negative count or by more
        // than 31 is undefined. Colliders of a kinematic body do count as ground.
        if (!collider->enabled() || (body && !body->isKinematic) || layer < 0 || layer > 31 ||
            (layers & (1 << layer)) == 0) {
            continue;
        }
        const NavMeshModifier* modifier = collider->gameObject()->GetComponentInParent<NavMeshModifier>();
        // A disabled modifier counts as none; the search does not go on to another one higher up.
        modifier = modifier && modifier->enabled() ? modifier : nullptr;
        if ((modifier && modifier->ignoreFromBuild) ||
            (collider->isTrigger && !(modifier && modifier->overrideArea))) {
            continue;
        }
        int area = NavMesh::kWalkable;
        if (modifier && modifier->overrideArea) {
            area = NavMesh::GetAreaFromName(modifier->area);
            if (area < 0) {
                Log::warning(modifier->gameObject()->path() +
                             ": the modifier's area is unknown; Walkable is used");
                area = NavMesh::kWalkable;
            }
        }
        // One buffer serves the colliders in turn, and appendWorldTriangles adds to its end.
        triangles.clear();
        collider->appendWorldTriangles(triangles);
        // Comparing i + 2 avoids an unsigned wrap on an empty list. Seven points give the triples
        // at 0 and 3, and the seventh is dropped.
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            source.addTriangle(triangles[i], triangles[i + 1], triangles[i + 2], area);
        }
    }
    for (NavMeshModifierVolume* volume : root->GetComponentsInChildren<NavMeshModifierVolume>()) {
        if (!volume->enabled()) {
            continue;
        }
        const int area = NavMesh::GetAreaFromName(volume->area);
        // A volume does nothing but set an area, so without a known one it is dropped, whereas a
        // modifier's triangles still need some area.
        if (area < 0) {
            Log::warning(volume->gameObject()->path() + ": the volume's area is unknown; it is left out");
            continue;
        }
        const Transform* t = volume->transform();
        // Size 4 under a world scale of 2 gives a half size of 4. The rotation is passed apart, so
        // the size is not turned here.
        const Vector3 half = Vector3::scale(volume->size, t->lossyScale()) * 0.5f;
        source.volumes.push_back(
            NavAreaVolume::box(t->TransformPoint(volume->center), half, t->rotation(), area));
    }
}

// Loads into a local instance, so instance_ changes only after reading, decoding and loading have
// succeeded.
bool NavMeshSurface::readCache(std::uint64_t hash) {
    const std::filesystem::path file = cacheFile();
    std::error_code ec;
    // No file yet is the normal case on a first build, so it gives no warning.
    if (!std::filesystem::exists(file, ec)) {
        return false;
    }
    std::string bytes, why;
    NavMeshData data;
    auto mesh = std::make_unique<NavMeshInstance>();
    // The chain stops at the first step that fails, so `why` tells the reason of that step.
    if (readAll(file, bytes, why) && decodeNavCache(bytes, hash, data, why) &&
        mesh->load(std::move(data), why)) {
        instance_ = std::move(mesh);
        return true;
    }
    Log::warning("navigation cache " + file.string() + ": " + why + "; building it again");
    return false;
}

void NavMeshSurface::buildFromSource(NavBuildSource source) {
    // The old builder was made from source_, so it goes before source_ is overwritten.
    RemoveData();
    source_ = std::move(source);
    const NavBuildSettings s = settings();
    builder_ = std::make_unique<NavTileBuilder>(source_, s);
    const std::string where = gameObject() ? gameObject()->path() : std::string("navigation surface");
    if (builder_->skippedTriangles() > 0) {
        Log::warning(where + ": " + std::to_string(builder_->skippedTriangles()) +
                     " triangles left out of the navigation mesh (degenerate or not finite)");
    }
    if (!builder_->hasGeometry()) {
        Log::warning(where + ": nothing to walk on under the surface; it has no navigation mesh");
        // With neither builder nor instance, recarve returns at once and OnEnable does not join
        // the world.
        builder_.reset();
        return;
    }
    const std::uint64_t hash = navSourceHash(source_, s);
    if (readCache(hash)) {
        origin_ = NavMeshOrigin::Cached;
    } else {
        NavMeshData data = builder_->buildAll();
        const std::filesystem::path file = cacheFile();
        if (DataFolder::ensure(file.parent_path())) {
            // Encoding comes before load, which takes the data by move. A failed write is not
            // fatal: the mesh in memory is used all the same.
            writeFileAtomically(file, encodeNavCache(data, hash));
        }
        auto mesh = std::make_unique<NavMeshInstance>();
        std::string why;
        if (!mesh->load(std::move(data), why)) {
            Log::error(where + ": the navigation mesh built does not load: " + why);
            builder_.reset();
            return;
        }
        instance_ = std::move(mesh);
        origin_ = NavMeshOrigin::Built;
    }
    // A surface built while disabled waits for OnEnable. Adding it queues the areas of standing
    // obstacles, so the uncut mesh gets its holes at the next carve.
    if (auto world = world_.lock(); world && isActiveAndEnabled()) {
        world->add(*this);
    }
}

// Takes the cuts of all carving obstacles, not just of those that moved: a tile is built from the
// source afresh and would otherwise lose the holes of those standing still.
void NavMeshSurface::recarve(const std::vector<Bounds>& dirty,
                             const std::vector<NavMeshObstacle*>& obstacles) {
    if (!instance_ || !builder_) {
        return;
    }
    std::vector<NavAreaVolume> cuts;
    for (const NavMeshObstacle* obstacle : obstacles) {
        if (auto box = obstacle->carvedBox()) {
            cuts.push_back(NavAreaVolume::box(box->center, box->halfSize, box->rotation,
                                              NavMesh::kNotWalkable, agentRadius));
        }
    }
    std::vector<std::pair<int, int>> tiles;
    for (const Bounds& b : dirty) {
        builder_->tilesUnder({b.min().x, b.min().z}, {b.max().x, b.max().z}, tiles);
    }
    // The set drops repeats, so two dirty boxes over tile (2, 3) build it once.
    for (auto [x, z] : std::set<std::pair<int, int>>(tiles.begin(), tiles.end())) {
        instance_->replaceTile(x, z, builder_->buildTile(x, z, cuts));
    }
}

}  // namespace eng
