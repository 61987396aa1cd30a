#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from `thisCollider`: the normal points from the other
// collider towards this one; a negative separation is a penetration.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision hook is told about the other side. Valid during the hook only.
class Collision {
public:
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // This side's velocity minus the other side's.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

}  // namespace eng
