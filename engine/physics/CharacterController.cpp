#include "engine/physics/CharacterController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(CharacterController, Collider)

namespace {

using detail::bt;
using detail::ours;

// Moves stop this short of what they meet, so the next sweep does not start inside it.
constexpr float kContactOffset = 0.005f;

struct SweepHit {
    bool hit = false;
    float distance = 0;
    Vector3 normal;
    Vector3 point;
};

// The nearest solid collider across the controller's path, other than its own.
struct ControllerSweep : btCollisionWorld::ConvexResultCallback {
    ControllerSweep(const detail::PhysicsWorld& w, const btCollisionObject* self, const Transform* body,
                    int layer, Vector3 dir)
        : world(w), own(self), ownBody(body), ownLayer(layer), direction(dir) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == own || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
            return false;
        }
        const Collider* c = world.colliderOf(o, -1, 0);
        // The body's own colliders and what rides on it move with it: they never stop it.
        if (c && ownBody && c->transform()->IsChildOf(ownBody)) {
            return false;
        }
        const int layer = c && c->gameObject() ? c->gameObject()->layer() : 0;
        return layer < 0 || layer > 31 || ownLayer < 0 || ownLayer > 31 ||
               (detail::physicsSettings().ignored[ownLayer] & (1u << layer)) == 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 n = normalInWorld
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const Vector3 normal = ours(n).normalized();
        // Surfaces the capsule moves away from (touching at the start) do not stop it.
        if (Vector3::dot(normal, direction) >= -1e-4f || r.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        met = true;
        best = normal;
        point = ours(r.m_hitPointLocal);
        return r.m_hitFraction;
    }
    const detail::PhysicsWorld& world;
    const btCollisionObject* own;
    const Transform* ownBody;
    int ownLayer;
    Vector3 direction;
    Vector3 best;
    Vector3 point;
    bool met = false;
};

class Mover {
public:
    Mover(detail::PhysicsWorld& world, const btConvexShape& shape, const btCollisionObject* own,
          const Transform* body, int layer, Quaternion rotation, float slopeLimit)
        : world_(world),
          shape_(shape),
          own_(own),
          body_(body),
          layer_(layer),
          rotation_(rotation),
          walkableY_(std::cos(slopeLimit * Mathf::Deg2Rad)) {}

    SweepHit sweep(Vector3 from, Vector3 motion) const {
        const float length = motion.magnitude();
        if (length < 1e-6f) {
            return {};
        }
        const Vector3 dir = motion / length;
        ControllerSweep cb(world_, own_, body_, layer_, dir);
        world_.bullet().convexSweepTest(&shape_, btTransform(bt(rotation_), bt(from)),
                                        btTransform(bt(rotation_), bt(from + motion)), cb);
        if (!cb.met) {
            return {};
        }
        return {true, cb.m_closestHitFraction * length, cb.best, cb.point};
    }

    bool walkable(Vector3 n) const { return n.y >= walkableY_ - 1e-4f; }

    // Whether what a downward sweep met can be stood on. The capsule meets a step's edge at a
    // slant; the surface just past the contact tells the edge of a step from a steep face.
    bool standable(const SweepHit& h, Vector3 ahead) const {
        if (walkable(h.normal)) {
            return true;
        }
        const btVector3 from = bt(h.point + ahead * 0.02f + Vector3{0, 0.05f, 0});
        const btVector3 to = from - btVector3(0, 0.1f, 0);
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        world_.bullet().rayTest(from, to, ray);
        return ray.hasHit() && ray.m_collisionObject != own_ &&
               walkable(ours(ray.m_hitNormalWorld).normalized());
    }

    // Collide and slide. `flat`: a too-steep surface blocks only the horizontal part of the motion,
    // so that it is not climbed; else every surface turns the motion along it, and walkable ground
    // ends a downward move.
    Vector3 slide(Vector3 at, Vector3 motion, bool flat, CollisionFlags& flags) const {
        for (int i = 0; i < 4 && motion.magnitude() > 1e-5f; ++i) {
            const SweepHit h = sweep(at, motion);
            if (!h.hit) {
                return at + motion;
            }
            const float length = motion.magnitude();
            const Vector3 dir = motion / length;
            const float travel = std::max(0.0f, h.distance - kContactOffset);
            at += dir * travel;
            // Across the ground, what blocks is at the side, whatever part of the capsule it meets.
            const bool side = flat ? !walkable(h.normal) : std::abs(h.normal.y) <= 0.1f;
            flags = flags | (side                ? CollisionFlags::Sides
                             : h.normal.y > 0.0f ? CollisionFlags::Below
                                                 : CollisionFlags::Above);
            Vector3 rest = dir * (length - travel);
            if (!flat && walkable(h.normal) && dir.y < 0) {
                return at;
            }
            const Vector3 across{h.normal.x, 0, h.normal.z};
            if (flat && !walkable(h.normal) && across.sqrMagnitude() > 1e-8f) {
                const Vector3 n = across.normalized();
                rest = rest - n * Vector3::dot(rest, n);
                rest.y = 0;
            } else {
                rest = Vector3::projectOnPlane(rest, h.normal);
            }
            motion = rest;
        }
        return at;
    }

private:
    detail::PhysicsWorld& world_;
    const btConvexShape& shape_;
    const btCollisionObject* own_;
    const Transform* body_;
    int layer_;
    Quaternion rotation_;
    float walkableY_;
};

float flatDistance(Vector3 a, Vector3 b) {
    return Vector3{b.x - a.x, 0, b.z - a.z}.magnitude();
}

}  // namespace

void CharacterController::reflect(Reflector& r) {
    r.field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("skinWidth", &CharacterController::skinWidth)
        .field("minMoveDistance", &CharacterController::minMoveDistance);
}

std::string CharacterController::refusal() const {
    return detail::capsuleRefusal(radius, height, 1);
}

std::vector<float> CharacterController::shapeKey(Vector3) const {
    return {radius, height};
}

std::unique_ptr<detail::BuiltShape> CharacterController::buildShape(Vector3 scale) const {
    return detail::capsuleShape(radius, height, 1, scale);
}

void CharacterController::appendWorldTriangles(std::vector<Vector3>& out) const {
    appendCapsule(radius, height, 1, out);
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    const float dt = Time::deltaTime();
    if (!std::isfinite(motion.sqrMagnitude()) || motion.magnitude() < minMoveDistance) {
        velocity_ = Vector3::zero();
        return CollisionFlags::None;
    }
    std::shared_ptr<detail::PhysicsWorld> world = detail::PhysicsWorld::current(false);
    if (world) {
        world->sync(false);
    }
    detail::ColliderState& st = physicsState();
    const auto* shape =
        st.object && st.shape ? static_cast<const btConvexShape*>(st.shape->shape.get()) : nullptr;
    if (!world || !shape || !isActiveAndEnabled()) {
        // Out of the world (disabled, refused size): nothing to meet.
        transform()->setPosition(transform()->position() + motion);
        velocity_ = dt > 0 ? motion / dt : Vector3::zero();
        flags_ = CollisionFlags::None;
        grounded_ = false;
        return flags_;
    }
    Vector3 scale;
    const btTransform start = detail::PhysicsWorld::transformOf(*this, scale);
    const Vector3 from = ours(start.getOrigin());
    Mover mover(*world, *shape, st.object.get(), transform(), gameObject()->layer(),
                ours(start.getRotation()), slopeLimit);

    const Vector3 flatMotion{motion.x, 0, motion.z};
    CollisionFlags flags = CollisionFlags::None;
    Vector3 at = mover.slide(from, flatMotion, true, flags);
    const bool blocked = flatDistance(from, at) < flatMotion.magnitude() - 1e-4f;
    if (blocked && stepOffset > 0 && (grounded_ || motion.y <= 0)) {
        // Blocked: try going up the step height, across, and down onto walkable ground.
        CollisionFlags stepFlags = CollisionFlags::None;
        const SweepHit up = mover.sweep(from, {0, stepOffset, 0});
        const float lift = up.hit ? std::max(0.0f, up.distance - kContactOffset) : stepOffset;
        Vector3 stepped = mover.slide(from + Vector3{0, lift, 0}, flatMotion, true, stepFlags);
        const SweepHit down = mover.sweep(stepped, {0, -lift, 0});
        // What it lands on must be within the step height of where its bottom was.
        const float r = radius * std::max(std::abs(scale.x), std::abs(scale.z));
        const float bottom = from.y - 0.5f * std::max(height * std::abs(scale.y), 2 * r);
        const bool lands = !down.hit || (mover.standable(down, flatMotion.normalized()) &&
                                         down.point.y <= bottom + stepOffset + 1e-3f);
        if (lands && flatDistance(from, stepped) > flatDistance(from, at) + 1e-4f) {
            stepped.y -= down.hit ? std::max(0.0f, down.distance - kContactOffset) : lift;
            at = stepped;
            flags = stepFlags | (down.hit ? CollisionFlags::Below : CollisionFlags::None);
        }
    }
    if (motion.y != 0) {
        at = mover.slide(at, {0, motion.y, 0}, false, flags);
    }
    const Vector3 moved = at - from;
    transform()->setPosition(transform()->position() + moved);
    world->sync(false);
    flags_ = flags;
    grounded_ = has(flags, CollisionFlags::Below);
    velocity_ = dt > 0 ? moved / dt : Vector3::zero();
    return flags;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    const float dt = Time::deltaTime();
    // Grounded, the fall starts again each frame, so the capsule keeps pressing on the ground.
    fallSpeed_ = (grounded_ ? 0.0f : fallSpeed_) + Physics::gravity().y * dt;
    Move(Vector3{speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    if (grounded_) {
        fallSpeed_ = 0;
    }
    return grounded_;
}

}  // namespace eng
