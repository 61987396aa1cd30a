#pragma once

#include "engine/physics/Collider.h"

namespace eng {

// Which sides of the capsule touched something during a move.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool has(CollisionFlags flags, CollisionFlags bit) {
    return (static_cast<int>(flags) & static_cast<int>(bit)) != 0;
}

// An upright capsule moved by code: it slides along what it meets, climbs steps up to
// `stepOffset` and refuses slopes steeper than `slopeLimit`. It is no rigid body: nothing pushes
// it, and Move applies no gravity (SimpleMove does).
class CharacterController : public Collider {
    ENGINE_COMPONENT(CharacterController)
public:
    static void reflect(Reflector& r);

    float radius = 0.5f;
    float height = 2;
    float slopeLimit = 45;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    CollisionFlags Move(Vector3 motion);
    // Moves at `speed` (metres per second, its y ignored) for this frame, falling under gravity;
    // true when grounded afterwards.
    bool SimpleMove(Vector3 speed);
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // The last move's displacement over its frame.
    Vector3 velocity() const { return velocity_; }

    void appendWorldTriangles(std::vector<Vector3>& out) const override;

protected:
    std::string refusal() const override;
    std::vector<float> shapeKey(Vector3 scale) const override;
    std::unique_ptr<detail::BuiltShape> buildShape(Vector3 scale) const override;

private:
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
    float fallSpeed_ = 0;
};

}  // namespace eng
