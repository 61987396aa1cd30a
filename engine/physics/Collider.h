#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class Rigidbody;

namespace detail {
class PhysicsWorld;
struct BuiltShape;
struct ColliderState;
}  // namespace detail

// A shape of its object in the physics world. Disabling the component takes it out. The object's
// scale applies; a size the shape cannot take (zero, negative) is warned about with the object's
// path and keeps the collider out of the world. Trigger colliders report overlaps instead of
// colliding.
class Collider : public Component {
    ENGINE_COMPONENT(Collider)
public:
    static void reflect(Reflector& r);
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center;  // in the object's space

    // The box around the collider in world space; an empty box at the object when it is out of
    // the world.
    Bounds bounds() const;
    // The rigid body that moves this collider: its object's, or its nearest ancestor's.
    Rigidbody* attachedRigidbody() const;
    // Appends the collider's surface as world-space triangles, three vertices each, each going
    // round so that the cross product of (b - a) and (c - a) points outward. Nothing for a
    // collider whose size is refused.
    virtual void appendWorldTriangles(std::vector<Vector3>& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class detail::PhysicsWorld;
    // Why the current size cannot make a shape ("radius 0 is not above 0"); empty when it can.
    virtual std::string refusal() const = 0;
    // The numbers the shape is made from at the given world scale: a change rebuilds it.
    virtual std::vector<float> shapeKey(Vector3 scale) const = 0;
    virtual std::unique_ptr<detail::BuiltShape> buildShape(Vector3 scale) const = 0;

    // The object's world pose moved to the collider's centre.
    void worldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const;
    // Appends the triangles of `local` (collider space, already scaled) placed at the centre.
    void appendPlaced(const std::vector<Vector3>& local, const std::vector<std::uint32_t>& indices,
                      bool mirrored, std::vector<Vector3>& out) const;
    // The capsule shared by the capsule collider and the character controller, placed as above;
    // nothing when its size is refused.
    void appendCapsule(float radius, float height, int direction, std::vector<Vector3>& out) const;
    detail::ColliderState& physicsState() const { return *state_; }

private:
    std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace eng
