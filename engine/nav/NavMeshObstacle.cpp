/*
 * Tracks the box an obstacle cuts from the navigation mesh and reports which regions need
 * rebuilding. The obstacle joins the current NavWorld while enabled. updateCarve() compares the
 * present box with the one last carved and adds bounds to the caller's list when they differ
 * enough, so carved_ and carvedAt_ must change together.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/MathFields.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavWorld.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(NavMeshObstacle, Component)

namespace {

// The axis-aligned bounds of the rotated box, grown over its eight corners picked by the bits of
// i. Half sizes of 1 turned 45 degrees about y reach about 1.41 along x and z.
Bounds groundBox(const NavMeshObstacle::Box& box) {
    Bounds b(box.center, Vector3::zero());
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{(i & 1) ? box.halfSize.x : -box.halfSize.x,
                            (i & 2) ? box.halfSize.y : -box.halfSize.y,
                            (i & 4) ? box.halfSize.z : -box.halfSize.z};
        b.encapsulate(box.center + box.rotation * local);
    }
    return b;
}

}  // namespace

void NavMeshObstacle::reflect(Reflector& r) {
    r.field("shape", &NavMeshObstacle::shape)
        .field("center", &NavMeshObstacle::center)
        .field("size", &NavMeshObstacle::size)
        .field("radius", &NavMeshObstacle::radius)
        .field("height", &NavMeshObstacle::height)
        .field("carving", &NavMeshObstacle::carving)
        .field("carvingMoveThreshold", &NavMeshObstacle::carvingMoveThreshold);
}

NavMeshObstacle::~NavMeshObstacle() {
    if (auto world = world_.lock()) {
        world->remove(*this);
    }
}

void NavMeshObstacle::OnEnable() {
    world_ = NavWorld::current();
    if (auto world = world_.lock()) {
        world->add(*this);
    }
}

void NavMeshObstacle::OnDisable() {
    if (auto world = world_.lock()) {
        world->remove(*this);
    }
}

std::optional<NavMeshObstacle::Box> NavMeshObstacle::carvedBox() const {
    if (!carving || !isActiveAndEnabled()) {
        return std::nullopt;
    }
    const Transform* t = transform();
    // A shape other than Box is carved as its enclosing box: radius 0.5 and height 2 give half
    // sizes (0.5, 1, 0.5).
    const Vector3 local =
        shape == NavMeshObstacleShape::Box ? size * 0.5f : Vector3{radius, height * 0.5f, radius};
    return Box{t->TransformPoint(center), Vector3::scale(local, t->lossyScale()), t->rotation()};
}

void NavMeshObstacle::updateCarve(std::vector<Bounds>& dirty) {
    const auto box = carvedBox();
    if (!box) {
        if (auto old = takeCarved()) {
            dirty.push_back(*old);
        }
        return;
    }
    // Compared with the carved pose, not the last one seen, so slow drift adds up until it passes
    // the threshold.
    if (carved_ && Vector3::distance(box->center, carvedAt_.center) <= carvingMoveThreshold &&
        Vector3::approximately(box->halfSize, carvedAt_.halfSize) &&
        Quaternion::angle(box->rotation, carvedAt_.rotation) < 1.0f) {
        return;
    }
    // The old place must be rebuilt too, or its hole would stay.
    if (carved_) {
        dirty.push_back(*carved_);
    }
    carved_ = groundBox(*box);
    carvedAt_ = *box;
    dirty.push_back(*carved_);
}

std::optional<Bounds> NavMeshObstacle::takeCarved() {
    // Empties carved_ as it returns it, so the same bounds are handed out once.
    return std::exchange(carved_, std::nullopt);
}

}  // namespace eng
