#pragma once

#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

// Whether a query meets trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// One hit of a query, valid within the frame it was made in.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;  // the rigid body's when the collider has one, else the collider's
};

constexpr int kAllLayers = ~0;
constexpr int kDefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"

// Queries and settings of the running engine's physics world. Queries see colliders where their
// transforms are now. A sweep that starts inside a collider reports it at distance 0: callers pass
// their own colliders in `ignore`. A zero direction meets nothing.
class Physics {
public:
    using Ignore = std::span<const Collider* const>;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                             int layerMask = kDefaultRaycastLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
                                             Ignore ignore = {});
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             int layerMask = kDefaultRaycastLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
                                             Ignore ignore = {});
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                              float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
                                              Ignore ignore = {});
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
                                              Ignore ignore = {});
    // A ball of `radius` swept from `origin`; the distance is how far its centre travelled.
    static std::optional<RaycastHit> SphereCast(
        Vector3 origin, float radius, Vector3 direction, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
        Ignore ignore = {});
    static std::vector<RaycastHit> SphereCastAll(
        Vector3 origin, float radius, Vector3 direction, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
        Ignore ignore = {});
    static std::vector<Collider*> OverlapSphere(
        Vector3 centre, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(Vector3 centre, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity(),
                                             int layerMask = kAllLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    static Vector3 gravity();
    static void setGravity(Vector3 g);
    static bool queriesHitTriggers;

    // Colliders on these two layers neither collide nor trigger each other (queries still see both).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Brings the world in line with every transform now; queries and steps do this themselves.
    static void SyncTransforms();
};

}  // namespace eng
