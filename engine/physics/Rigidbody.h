#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

namespace detail {
class PhysicsWorld;
struct BodyState;
}  // namespace detail

// Axes a body may not move along or turn about. Content joins member names with '|'.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool any(RigidbodyConstraints c) {
    return static_cast<int>(c) != 0;
}

// Force and Acceleration act over the next step; Impulse and VelocityChange change the velocity at
// once. Acceleration and VelocityChange ignore the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Moves its object by the physics world. Its shape is every enabled, non-trigger collider of its
// object and of its children down to a child with a rigid body of its own. After each step the
// object's transform is written from the body; a transform moved by code in between teleports it.
class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    static void reflect(Reflector& r);
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second
    void setAngularVelocity(Vector3 v);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Kinematic: moved there during the next step, pushing what is in the way; dynamic: placed there
    // at the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    void ResetInertiaTensor();
    Vector3 position() const;
    Quaternion rotation() const;
    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    std::unique_ptr<detail::BodyState> state_;
};

// Member names joined with '|' ("FreezeRotationX|FreezeRotationZ"), or a number.
template <>
struct FieldTraits<RigidbodyConstraints> {
    static constexpr const char* typeName = "constraints";
    static bool parse(const FieldInput& in, RigidbodyConstraints& out, const RefResolver& r,
                      std::string& error);
    static std::string format(RigidbodyConstraints c);
};

}  // namespace eng
