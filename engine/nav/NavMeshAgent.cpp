/*
 * Moves an object along a path over a navigation mesh, one step() per frame. A step first calls
 * refresh(), which attaches the agent again when its mesh changed or its object was moved from
 * outside, and renews the path. It then steers the velocity toward the current corner, moves spot_
 * over the mesh and writes the result to the transform. The mesh is not owned, so refresh() checks
 * the pointer against the world before it is used.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(NavMeshAgent, Component)

namespace {

// Closer than this to the end (or to a corner) counts as there.
constexpr float kThere = 0.01f;

// Steering and corner tests ignore height, so a slope or a height difference does not keep a
// corner from counting as reached.
Vector3 flat(Vector3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

void NavMeshAgent::reflect(Reflector& r) {
    r.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("areaMask", &NavMeshAgent::areaMask)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .method("ResetPath", &NavMeshAgent::ResetPath);
}

// The weak pointer expires with the world, so an agent that outlives it skips the removal.
NavMeshAgent::~NavMeshAgent() {
    if (auto world = world_.lock()) {
        world->remove(*this);
    }
}

void NavMeshAgent::OnEnable() {
    world_ = NavWorld::current();
    if (auto world = world_.lock()) {
        world->add(*this);
        seenVersion_ = world->version();
    }
    // Forgets the last placement, so a move made while disabled is not taken for an outside move
    // in refresh().
    placed_ = false;
    attach(feet());
}

void NavMeshAgent::OnDisable() {
    if (auto world = world_.lock()) {
        world->remove(*this);
    }
    mesh_ = nullptr;
    velocity_ = desired_ = Vector3::zero();
}

Vector3 NavMeshAgent::feet() const {
    return transform()->position() - Vector3::up() * baseOffset;
}

// On failure mesh_ stays null while spot_ keeps its old value, so test mesh_ before relying on
// spot_.
bool NavMeshAgent::attach(Vector3 feet) {
    mesh_ = nullptr;
    auto world = world_.lock();
    if (!world) {
        return false;
    }
    auto found = world->nearest(feet, kNavReach, areaMask);
    if (!found) {
        return false;
    }
    mesh_ = found->mesh;
    spot_ = found->spot;
    warned_ = false;
    return true;
}

void NavMeshAgent::refresh() {
    auto world = world_.lock();
    if (!world) {
        mesh_ = nullptr;
        return;
    }
    bool repath = false;
    if (world->version() != seenVersion_) {
        seenVersion_ = world->version();
        const auto meshes = world->meshes();
        // The pointer is looked up by address first; valid() is called only on a mesh the world
        // still lists, since a removed one may be gone.
        if (mesh_ &&
            (std::find(meshes.begin(), meshes.end(), mesh_) == meshes.end() || !mesh_->valid(spot_.poly))) {
            attach(spot_.position);
        }
        // A new version renews the path even if the agent's own polygon survived, as the change
        // may lie further along the way.
        repath = mesh_ != nullptr;
    }
    // Someone else moved the object: the agent goes with it.
    if (mesh_ && updatePosition && placed_ &&
        !Vector3::approximately(transform()->position(), placedAt_, 1e-4f)) {
        attach(feet());
        repath = mesh_ != nullptr;
    }
    // An agent without a mesh tries again on each refresh, and so joins one as soon as it comes
    // within reach.
    if (!mesh_ && attach(feet())) {
        repath = true;
    }
    if (repath && hasPath()) {
        NavMeshPath again;
        again.status = mesh_->path(spot_, destination_, areaMask, again.corners);
        if (again.status == NavMeshPathStatus::Invalid) {
            ResetPath();
        } else {
            SetPath(again);
        }
    }
}

bool NavMeshAgent::isOnNavMesh() {
    refresh();
    return mesh_ != nullptr;
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) {
    path.ClearCorners();
    refresh();
    if (!mesh_) {
        return false;
    }
    path.status = mesh_->path(spot_, target, areaMask, path.corners);
    return path.status != NavMeshPathStatus::Invalid;
}

// A failed call leaves the previous path in place. CalculatePath refreshes first, so the mesh_
// test below tells being off the mesh from an unreachable target, which gives no warning.
bool NavMeshAgent::SetDestination(Vector3 target) {
    NavMeshPath path;
    if (!CalculatePath(target, path)) {
        if (!mesh_ && !warned_) {
            Log::warning(gameObject()->path() +
                         ": SetDestination on an agent that is not on a navigation mesh");
            warned_ = true;
        }
        return false;
    }
    return SetPath(path);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (!mesh_ || path.corners.empty() || path.status == NavMeshPathStatus::Invalid) {
        return false;
    }
    path_ = path;
    // Corner 0 is the start of the path, so walking heads for corner 1 unless there is only one.
    corner_ = path_.corners.size() > 1 ? 1 : 0;
    // For a partial path this is the point where it ends, not the target asked for.
    destination_ = path_.corners.back();
    return true;
}

void NavMeshAgent::ResetPath() {
    path_.ClearCorners();
    corner_ = 0;
}

// Sums the way to the current corner and the legs after it: from (0,0,0) with corners (3,0,0) and
// (3,0,4) still ahead, 3 + 4 = 7.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath()) {
        return 0;
    }
    float sum = Vector3::distance(spot_.position, path_.corners[corner_]);
    for (std::size_t i = corner_ + 1; i < path_.corners.size(); ++i) {
        sum += Vector3::distance(path_.corners[i - 1], path_.corners[i]);
    }
    return sum;
}

// Nothing changes until a spot is found. Storing the version and placing the object keep the next
// refresh() from seeing the warp as a mesh change or an outside move.
bool NavMeshAgent::Warp(Vector3 position) {
    auto world = world_.lock();
    auto found = world ? world->nearest(position, kNavReach, areaMask) : std::nullopt;
    if (!found) {
        return false;
    }
    mesh_ = found->mesh;
    spot_ = found->spot;
    seenVersion_ = world->version();
    warned_ = false;
    velocity_ = desired_ = Vector3::zero();
    ResetPath();
    place();
    return true;
}

void NavMeshAgent::step(float dt) {
    refresh();
    if (!mesh_ || dt <= 0) {
        desired_ = mesh_ ? desired_ : Vector3::zero();
        return;
    }
    const Vector3 from = spot_.position;
    desired_ = Vector3::zero();
    const bool walking = hasPath() && !stopped_;
    const float remaining = remainingDistance();
    if (walking && remaining > std::max(stoppingDistance, kThere)) {
        const Vector3 toCorner = flat(path_.corners[corner_] - from);
        const bool last = corner_ + 1 == path_.corners.size();
        float want = speed;
        if (autoBraking && last) {
            // The highest speed that can still be braked to zero over the distance left, v =
            // sqrt(2ad): with acceleration 8 and 0.25 to go it is 2, below the default speed of
            // 3.5.
            want =
                std::min(speed, std::sqrt(2 * acceleration * std::max(0.0f, remaining - stoppingDistance)));
        }
        const float length = toCorner.magnitude();
        desired_ = length > 1e-6f ? toCorner * (want / length) : Vector3::zero();
    } else if (walking) {
        // Stops at once instead of coasting past the end. The path is kept, so hasPath() stays
        // true after arrival.
        velocity_ = Vector3::zero();  // there
    }
    // Without a path, or when stopped, desired_ is zero and the agent slows down at its
    // acceleration.
    velocity_ = Vector3::moveTowards(velocity_, desired_, acceleration * dt);
    const Vector3 move = velocity_ * dt;
    Vector3 target = from + move;
    if (walking && move.sqrMagnitude() > 0) {
        const Vector3 corner = path_.corners[corner_];
        // A move that would overshoot ends on the corner: at speed 3.5 and dt 0.1 it covers 0.35,
        // so a corner 0.2 away becomes the target.
        if (move.magnitude() >= flat(corner - from).magnitude()) {
            target = corner;
        }
    }
    if (move.sqrMagnitude() > 0) {
        spot_ = mesh_->moveAlong(spot_, target, areaMask);
    }
    // Skips several close corners in one step but stops at the last, which keeps corner_ a valid
    // index.
    while (hasPath() && corner_ + 1 < path_.corners.size() &&
           flat(path_.corners[corner_] - spot_.position).magnitude() < kThere) {
        ++corner_;
    }
    place();
    turn(dt);
}

void NavMeshAgent::place() {
    if (!updatePosition) {
        return;
    }
    transform()->setPosition(spot_.position + Vector3::up() * baseOffset);
    // Read back from the transform, so rounding there is not mistaken for an outside move.
    placedAt_ = transform()->position();
    placed_ = true;
}

// Follows the actual velocity, and keeps the rotation when nearly still, as there is no heading
// then. At 120 degrees per second and dt 0.1 it turns by at most 12 degrees.
void NavMeshAgent::turn(float dt) {
    const Vector3 heading = flat(velocity_);
    if (!updateRotation || heading.sqrMagnitude() < 1e-6f) {
        return;
    }
    const Quaternion want = Quaternion::lookRotation(heading);
    transform()->setRotation(Quaternion::rotateTowards(transform()->rotation(), want, angularSpeed * dt));
}

}  // namespace eng
