/*
 * Turns collider fields into Bullet shapes and into world-space triangles. For each collider,
 * refusal says in words why its fields make no shape, shapeKey lists the values that tell one
 * shape from another, and buildShape makes the shape at a world scale. buildShape does not check
 * the fields again, so refusal must have come back empty first. Position and rotation stay out of
 * the shape. Mesh and terrain shapes read their samples in place, so the BuiltShape shares
 * ownership of that data.
 */
#include "engine/physics/Shapes.h"

#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathFields.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(BoxCollider, Collider)
ENGINE_REGISTER_COMPONENT(SphereCollider, Collider)
ENGINE_REGISTER_COMPONENT(CapsuleCollider, Collider)
ENGINE_REGISTER_COMPONENT(MeshCollider, Collider)
ENGINE_REGISTER_COMPONENT(TerrainCollider, Collider)

namespace {

using detail::bt;
using detail::BuiltShape;

bool positive(float v) {
    return std::isfinite(v) && v > 0;
}

std::string number(float v) {
    return detail::formatFloat(v);
}

Vector3 absolute(Vector3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

// An odd number of negative axes turns triangles inside out, and two cancel: (-1, 1, 1) mirrors,
// (-1, -1, 1) does not.
bool mirrors(Vector3 scale) {
    return scale.x * scale.y * scale.z < 0;
}

float largest(Vector3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// A pointer kept in a shape key as exact small whole numbers.
void appendIdentity(std::vector<float>& key, const void* p) {
    // A float holds every whole number exactly only up to 2^24, so the address goes in 16 bits at
    // a time, lowest first: 0x12345678 gives 22136, 4660, 0, 0.
    auto bits = reinterpret_cast<std::uintptr_t>(p);
    for (int i = 0; i < 4; ++i) {
        key.push_back(static_cast<float>(bits & 0xffff));
        bits >>= 16;
    }
}

// Smaller shapes than Bullet's default margin would be rounded off by it.
void fitMargin(btCollisionShape& shape, float smallestHalf) {
    // A smallest half-edge of 0.1 gets a margin of 0.01; from 0.4 up it stays at 0.04.
    shape.setMargin(std::min(0.04f, smallestHalf * 0.1f));
}

std::unique_ptr<BuiltShape> built(std::unique_ptr<btCollisionShape> shape) {
    auto b = std::make_unique<BuiltShape>();
    b->shape = std::move(shape);
    return b;
}

}  // namespace

namespace detail {
// The capsule's radius and total height in world units along its own axis.
namespace {
// The radius follows the larger of the two scales across the axis. Radius 0.5 and height 2 along y
// at scale (2, 3, 1) give r = 1 and h = 6. `h` includes both caps, so it is held at 2r or more,
// where the capsule becomes a sphere.
void capsuleSize(float radius, float height, int direction, Vector3 scale, float& r, float& h) {
    const Vector3 s = absolute(scale);
    const float axis[3] = {s.x, s.y, s.z};
    const int d = std::clamp(direction, 0, 2);
    r = radius * std::max(axis[(d + 1) % 3], axis[(d + 2) % 3]);
    h = std::max(height * axis[d], 2 * r);
}

}  // namespace

std::unique_ptr<BuiltShape> capsuleShape(float radius, float height, int direction, Vector3 scale) {
    float r = 0, h = 0;
    capsuleSize(radius, height, direction, scale, r, h);
    // Bullet wants the distance between the cap centres, not the total height: h = 6 and r = 1
    // leave 4. The floor in capsuleSize keeps this from going negative.
    const float between = h - 2 * r;
    switch (direction) {
        case 0:
            return built(std::make_unique<btCapsuleShapeX>(r, between));
        case 2:
            return built(std::make_unique<btCapsuleShapeZ>(r, between));
        default:
            return built(std::make_unique<btCapsuleShape>(r, between));
    }
}

std::string capsuleRefusal(float radius, float height, int direction) {
    if (!positive(radius)) {
        return "radius " + number(radius) + " is not above 0";
    }
    if (!positive(height)) {
        return "height " + number(height) + " is not above 0";
    }
    if (direction < 0 || direction > 2) {
        return "direction " + std::to_string(direction) + " is not 0, 1 or 2";
    }
    return {};
}

}  // namespace detail

// Box.

void BoxCollider::reflect(Reflector& r) {
    r.field("size", &BoxCollider::size);
}

std::string BoxCollider::refusal() const {
    if (!positive(size.x) || !positive(size.y) || !positive(size.z)) {
        return "size " + FieldTraits<Vector3>::format(size) + " needs every edge above 0";
    }
    return {};
}

// The scale goes unused, here and in the other keys below, so an equal key alone does not show
// that a shape fits a given scale.
std::vector<float> BoxCollider::shapeKey(Vector3) const {
    return {size.x, size.y, size.z};
}

std::unique_ptr<BuiltShape> BoxCollider::buildShape(Vector3 scale) const {
    // btBoxShape takes half edges: size (2, 1, 4) at scale (1, -2, 1) gives (1, 1, 2). A box is
    // symmetric, so dropping the sign loses nothing.
    const Vector3 half = absolute(Vector3::scale(size, scale)) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(bt(half));
    fitMargin(*shape, std::min({half.x, half.y, half.z}));
    return built(std::move(shape));
}

void BoxCollider::appendWorldTriangles(std::vector<Vector3>& out) const {
    if (!refusal().empty()) {
        return;
    }
    Vector3 p, s;
    Quaternion q;
    worldPose(p, q, s);
    // Made unscaled, then scaled with the signs kept, so a mirroring scale reverses the triangles;
    // mirrors() passes that on to appendPlaced.
    auto mesh = Primitives::box(size);
    std::vector<Vector3> local;
    for (const Vector3& v : mesh->positions) {
        local.push_back(Vector3::scale(s, v));
    }
    appendPlaced(local, mesh->indices, mirrors(s), out);
}

// Sphere.

void SphereCollider::reflect(Reflector& r) {
    r.field("radius", &SphereCollider::radius);
}

std::string SphereCollider::refusal() const {
    return positive(radius) ? std::string() : "radius " + number(radius) + " is not above 0";
}

std::vector<float> SphereCollider::shapeKey(Vector3) const {
    return {radius};
}

std::unique_ptr<BuiltShape> SphereCollider::buildShape(Vector3 scale) const {
    // Bullet's sphere has one radius, so the largest axis decides: radius 0.5 at scale (1, 3, -2)
    // gives 1.5.
    return built(std::make_unique<btSphereShape>(radius * largest(scale)));
}

void SphereCollider::appendWorldTriangles(std::vector<Vector3>& out) const {
    if (!refusal().empty()) {
        return;
    }
    Vector3 p, s;
    Quaternion q;
    worldPose(p, q, s);
    // Already at its world radius, so the vertices need no scaling, and with the scale's sign gone
    // nothing is mirrored.
    auto mesh = Primitives::sphere(radius * largest(s));
    if (mesh) {
        appendPlaced(mesh->positions, mesh->indices, false, out);
    }
}

// Capsule.

void CapsuleCollider::reflect(Reflector& r) {
    r.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

std::string CapsuleCollider::refusal() const {
    return detail::capsuleRefusal(radius, height, direction);
}

std::vector<float> CapsuleCollider::shapeKey(Vector3) const {
    return {radius, height, static_cast<float>(direction)};
}

std::unique_ptr<BuiltShape> CapsuleCollider::buildShape(Vector3 scale) const {
    return detail::capsuleShape(radius, height, direction, scale);
}

// Uses the same capsuleSize as capsuleShape, so the triangles and the Bullet shape agree in size.
// The measures come as arguments, so the caller need not be a CapsuleCollider.
void Collider::appendCapsule(float radius, float height, int direction, std::vector<Vector3>& out) const {
    if (!detail::capsuleRefusal(radius, height, direction).empty()) {
        return;
    }
    Vector3 p, s;
    Quaternion q;
    worldPose(p, q, s);
    float r = 0, h = 0;
    detail::capsuleSize(radius, height, direction, s, r, h);
    auto mesh = Primitives::capsule(r, h);
    if (!mesh) {
        return;
    }
    // Built along y, then turned onto the capsule's axis.
    const Quaternion turn = direction == 0   ? Quaternion::fromToRotation(Vector3::up(), Vector3::right())
                            : direction == 2 ? Quaternion::fromToRotation(Vector3::up(), Vector3::forward())
                                             : Quaternion::identity();
    std::vector<Vector3> local;
    for (const Vector3& v : mesh->positions) {
        local.push_back(turn * v);
    }
    appendPlaced(local, mesh->indices, false, out);
}

void CapsuleCollider::appendWorldTriangles(std::vector<Vector3>& out) const {
    appendCapsule(radius, height, direction, out);
}

// Mesh.

void MeshCollider::reflect(Reflector& r) {
    r.field("convex", &MeshCollider::convex);
}

// A mesh set on the collider wins over the MeshFilter's; null when there is neither.
std::shared_ptr<const Mesh> MeshCollider::mesh() const {
    if (mesh_) {
        return mesh_;
    }
    const MeshFilter* filter = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    return filter ? filter->mesh() : nullptr;
}

std::string MeshCollider::refusal() const {
    std::shared_ptr<const Mesh> m = mesh();
    if (!m) {
        return "there is no mesh (none set and no MeshFilter mesh)";
    }
    if (m->triangleCount() == 0 || m->positions.empty()) {
        return "its mesh has no triangles";
    }
    // Bullet reads the arrays without bounds checks, so a bad index has to be caught here. With 4
    // positions, 3 is the highest allowed.
    for (std::uint32_t i : m->indices) {
        if (i >= m->positions.size()) {
            return "its mesh has an index past its positions";
        }
    }
    return {};
}

std::vector<float> MeshCollider::shapeKey(Vector3) const {
    std::vector<float> key{convex ? 1.0f : 0.0f};
    std::shared_ptr<const Mesh> m = mesh();
    // The pointer tells one mesh from another, and the count after it notices the same mesh
    // growing or shrinking.
    appendIdentity(key, m.get());
    key.push_back(m ? static_cast<float>(m->positions.size()) : 0.0f);
    return key;
}

std::unique_ptr<BuiltShape> MeshCollider::buildShape(Vector3 scale) const {
    std::shared_ptr<const Mesh> m = mesh();
    auto b = std::make_unique<BuiltShape>();
    b->data = m;
    // The positions are read as raw scalars, which needs Vector3 to start with x, y, z in
    // btScalar's type: float, unless Bullet is built for double precision.
    const auto* points = reinterpret_cast<const btScalar*>(m->positions.data());
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>(points, static_cast<int>(m->positions.size()),
                                                        static_cast<int>(sizeof(Vector3)));
        hull->setLocalScaling(bt(absolute(scale)));
        hull->optimizeConvexHull();
        hull->setMargin(0.01f);  // the default would stand 4 cm off the mesh
        b->shape = std::move(hull);
        return b;
    }
    // Bullet reads the mesh's own arrays; the shape keeps the mesh alive.
    auto* indices = reinterpret_cast<int*>(const_cast<std::uint32_t*>(m->indices.data()));
    // Bullet's array type asks for non-const pointers though the mesh is shared as const; nothing
    // may write through them.
    auto* vertices = const_cast<btScalar*>(points);
    b->triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(m->triangleCount()), indices, static_cast<int>(3 * sizeof(std::uint32_t)),
        static_cast<int>(m->positions.size()), vertices, static_cast<int>(sizeof(Vector3)));
    auto mesh = std::make_unique<btBvhTriangleMeshShape>(b->triangles.get(), true);
    if (scale == Vector3::one()) {
        b->shape = std::move(mesh);
    } else {
        // The wrapper keeps a bare pointer to the unscaled shape, so `inner` must own that shape
        // for as long as the wrapper is in use. Moving the unique_ptr does not change the address.
        b->shape = std::make_unique<btScaledBvhTriangleMeshShape>(mesh.get(), bt(scale));
        b->inner = std::move(mesh);
    }
    return b;
}

void MeshCollider::appendWorldTriangles(std::vector<Vector3>& out) const {
    if (!refusal().empty()) {
        return;
    }
    Vector3 p, s;
    Quaternion q;
    worldPose(p, q, s);
    std::shared_ptr<const Mesh> m = mesh();
    std::vector<Vector3> local;
    local.reserve(m->positions.size());
    for (const Vector3& v : m->positions) {
        local.push_back(Vector3::scale(s, v));
    }
    appendPlaced(local, m->indices, mirrors(s), out);
}

// Terrain.

void TerrainCollider::reflect(Reflector&) {}

bool TerrainCollider::setHeights(std::vector<float> heights, int columns, int rows, float cellSize) {
    // The terrain primitive checks the samples the same way and names what is wrong.
    if (!Primitives::terrain(heights, columns, rows, cellSize)) {
        Log::warning("TerrainCollider on " + (gameObject() ? gameObject()->path() : std::string("?")) +
                     ": the heights were refused");
        return false;
    }
    // A new object each time gives shapeKey a new pointer. A shape built from the old field still
    // holds it through `data`, so that address cannot be handed out again while the shape lives.
    own_ = std::make_shared<const HeightField>(HeightField{columns, rows, cellSize, std::move(heights)});
    return true;
}

// Heights set here win over the MeshFilter's; null also when that mesh carries no height field.
std::shared_ptr<const HeightField> TerrainCollider::heightField() const {
    if (own_) {
        return own_;
    }
    const MeshFilter* filter = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    std::shared_ptr<const Mesh> mesh = filter ? filter->mesh() : nullptr;
    return mesh ? mesh->heightField : nullptr;
}

std::string TerrainCollider::refusal() const {
    return heightField() ? std::string()
                         : "there is no height field (no heights set and no terrain MeshFilter mesh)";
}

std::vector<float> TerrainCollider::shapeKey(Vector3) const {
    std::vector<float> key;
    appendIdentity(key, heightField().get());
    return key;
}

std::unique_ptr<BuiltShape> TerrainCollider::buildShape(Vector3 scale) const {
    std::shared_ptr<const HeightField> field = heightField();
    // The range also sets `offset` below: heights from -2 to 10 at scale.y 2 give (-2 + 10) * 0.5
    // * 2 = 8.
    const float low = field->minHeight();
    const float high = field->maxHeight();
    auto b = std::make_unique<BuiltShape>();
    b->data = field;
    // Split each cell along the diagonal the terrain mesh draws.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(field->columns, field->rows,
                                                             field->heights.data(), low, high, 1, true);
    // Bullet's samples stand one unit apart, so the cell size goes into the horizontal scale:
    // cells of 2 at scale.x 3 put columns 6 apart.
    shape->setLocalScaling(bt(Vector3{field->cellSize * scale.x, scale.y, field->cellSize * scale.z}));
    // Bullet centres the field on the middle of its height range.
    b->offset = Vector3{0, (low + high) * 0.5f * scale.y, 0};
    b->shape = std::move(shape);
    return b;
}

void TerrainCollider::appendWorldTriangles(std::vector<Vector3>& out) const {
    std::shared_ptr<const HeightField> field = heightField();
    if (!field) {
        return;
    }
    Vector3 p, s;
    Quaternion q;
    worldPose(p, q, s);
    // Centres the grid on the collider, as Bullet does with its field: 5 columns with cells of 2
    // run from -4 to 4.
    const float x0 = -field->cellSize * static_cast<float>(field->columns - 1) / 2;
    const float z0 = -field->cellSize * static_cast<float>(field->rows - 1) / 2;
    std::vector<Vector3> local;
    local.reserve(field->heights.size());
    for (int z = 0; z < field->rows; ++z) {
        for (int x = 0; x < field->columns; ++x) {
            const float h = field->heights[static_cast<std::size_t>(z * field->columns + x)];
            local.push_back(Vector3::scale(s, {x0 + field->cellSize * static_cast<float>(x), h,
                                               z0 + field->cellSize * static_cast<float>(z)}));
        }
    }
    std::vector<std::uint32_t> indices;
    const auto stride = static_cast<std::uint32_t>(field->columns);
    for (std::uint32_t z = 0; z + 1 < static_cast<std::uint32_t>(field->rows); ++z) {
        for (std::uint32_t x = 0; x + 1 < stride; ++x) {
            const std::uint32_t a = z * stride + x;
            // Both triangles share the diagonal from a to a + stride + 1 and wind the same way.
            // With 4 columns, the cell at x = 1, z = 1 has a = 5 and gives 5, 9, 10 and 5, 10, 6.
            indices.insert(indices.end(), {a, a + stride, a + stride + 1, a, a + stride + 1, a + 1});
        }
    }
    appendPlaced(local, indices, mirrors(s), out);
}

}  // namespace eng
