/*
 * Enabling a collider adds it to the physics world; disabling or destroying it takes it out
 * through the link in its state, which is locked first because the world may already be gone.
 * Derived classes supply the size check and the shape. The shared code here places those results,
 * as a world box or as world-space triangles.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(Collider, Component)

void Collider::reflect(Reflector& r) {
    r.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
    if (auto world = state_->world.lock()) {
        world->remove(*this, false);
    }
}

void Collider::OnEnable() {
    if (auto world = detail::PhysicsWorld::current(true)) {
        world->add(*this);
    }
}

void Collider::OnDisable() {
    if (auto world = state_->world.lock()) {
        world->remove(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Bounds Collider::bounds() const {
    Vector3 scale;
    Vector3 position;
    Quaternion rotation;
    detail::PhysicsWorld::pose(*this, position, rotation, scale);
    // The size is checked before a shape is built. The box comes from a temporary shape at the
    // current pose, so it costs a build per call but does not depend on the collider being in the
    // world.
    if (refusal().empty()) {
        if (std::unique_ptr<detail::BuiltShape> built = buildShape(scale)) {
            const btTransform t(detail::bt(rotation), detail::bt(position + rotation * built->offset));
            btVector3 lo, hi;
            built->shape->getAabb(t, lo, hi);
            Bounds b;
            b.setMinMax(detail::ours(lo), detail::ours(hi));
            return b;
        }
    }
    return Bounds(position, Vector3::zero());
}

void Collider::worldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    detail::PhysicsWorld::pose(*this, position, rotation, scale);
}

void Collider::appendPlaced(const std::vector<Vector3>& local, const std::vector<std::uint32_t>& indices,
                            bool mirrored, std::vector<Vector3>& out) const {
    Vector3 position, scale;
    Quaternion rotation;
    worldPose(position, rotation, scale);
    // Testing i + 2 also copes with an empty list and drops an incomplete last triangle: 7 indices
    // give two triangles. The scale read above goes unused, since `local` is already scaled.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector3 a = position + rotation * local[indices[i]];
        const Vector3 b = position + rotation * local[indices[i + 1]];
        const Vector3 c = position + rotation * local[indices[i + 2]];
        out.push_back(a);
        // A mirroring scale turns the winding over; swapping two corners turns it back.
        out.push_back(mirrored ? c : b);
        out.push_back(mirrored ? b : c);
    }
}

}  // namespace eng
