/*
 * Answers ray, sphere and overlap queries against the Bullet world and keeps the global gravity
 * and layer settings. A query checks its input, brings the colliders on its layers in line with
 * their transforms, then runs a Bullet test with a collector. The collector maps each reported
 * object back to a collider and asks the shared filter whether it counts. Casts come back sorted
 * by distance, and the single-hit forms take the front of that list. Settings live in one static
 * object that an engine reset restores.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

// Read at the time of each query, and only for those that pass UseGlobal; Collide takes triggers
// whatever this says.
bool Physics::queriesHitTriggers = true;

namespace detail {
// A function-local static is built on first use, so code running during static initialisation can
// reach it in any order.
PhysicsSettings& physicsSettings() {
    static PhysicsSettings settings;
    return settings;
}
}  // namespace detail

namespace {

using detail::bt;
using detail::ours;
using detail::PhysicsWorld;

// The comma expression registers the hook and then yields true, so initialising this constant is
// what performs the registration. Both settings must be restored here, as the trigger flag lives
// outside the settings object.
[[maybe_unused]] const bool resetRegistered = (Engine::addResetHook([] {
                                                   detail::physicsSettings() = {};
                                                   Physics::queriesHitTriggers = true;
                                               }),
                                               true);

// Which colliders a query takes.
struct Filter {
    const PhysicsWorld& world;
    int mask;
    bool triggers;
    Physics::Ignore ignore;

    // The range test comes before the shift, because shifting a 32-bit value by 32 or more is
    // undefined. Layer 3 becomes bit 8, so a mask of 9 takes it and a mask of 1 does not. Ignored
    // colliders are matched by pointer.
    bool accepts(const Collider* c) const {
        if (!c || !c->gameObject()) {
            return false;
        }
        const int layer = c->gameObject()->layer();
        if (layer < 0 || layer > 31 || (mask & static_cast<int>(1u << layer)) == 0) {
            return false;
        }
        if (c->isTrigger && !triggers) {
            return false;
        }
        return std::find(ignore.begin(), ignore.end(), c) == ignore.end();
    }
    // Whether some collider of the object may be taken; the hit itself is checked again.
    bool mayAccept(const btBroadphaseProxy* proxy) const {
        // A compound object can hold several colliders, with different layers or trigger flags, so
        // one acceptable child is enough to let the whole object through. Without the second check
        // in the collectors, its other children would be reported too.
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                if (accepts(world.colliderOf(o, -1, i))) {
                    return true;
                }
            }
            return false;
        }
        return accepts(world.colliderOf(o, -1, -1));
    }
};

bool hitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Bullet says by flag which space the normal is in. A local one needs only the object's rotation,
// since a direction has no position.
Vector3 worldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
    return ours(inWorld ? n : o->getWorldTransform().getBasis() * n).normalized();
}

// Bullet passes no info for shapes without parts; -1 for both then asks for the object as a whole,
// as mayAccept does.
void shapeIds(const btCollisionWorld::LocalShapeInfo* info, int& part, int& index) {
    part = info ? info->m_shapePart : -1;
    index = info ? info->m_triangleIndex : -1;
}

// Keeps every hit, or only the nearest so far; returns the fraction Bullet clips later hits to.
btScalar keepHit(std::vector<RaycastHit>& hits, bool all, const RaycastHit& hit, btScalar fraction,
                 btScalar& closest) {
    // Returning the old limit leaves farther hits unclipped. Nothing is merged by collider, so one
    // that Bullet reports at several triangles is listed as often.
    if (all) {
        hits.push_back(hit);
        return closest;
    }
    // Replaces the earlier hit and tightens the limit. After hits at 0.6 and then 0.4, only the
    // second remains, and the collectors turn down a later one at 0.5.
    hits.assign(1, hit);
    closest = fraction;
    return fraction;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const Filter& f, bool every, Vector3 o, Vector3 d, float len)
        : filter(f), all(every), origin(o), direction(d), length(len) {}
    // Overriding this replaces Bullet's own group and mask test, so the filter alone decides which
    // objects are looked at.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.mayAccept(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int part = 0, index = 0;
        shapeIds(r.m_localShapeInfo, part, index);
        Collider* c = filter.world.colliderOf(r.m_collisionObject, part, index);
        // A refused collider leaves the limit as it was; otherwise an ignored object would hide
        // whatever stands behind it.
        if (!filter.accepts(c) || (!all && r.m_hitFraction >= m_closestHitFraction)) {
            return m_closestHitFraction;
        }
        // Bullet reports a fraction of the ray. As `direction` has unit length, a fraction of 0.25
        // on a length of 40 puts the hit 10 units from the origin.
        const float distance = r.m_hitFraction * length;
        RaycastHit hit{origin + direction * distance,
                       worldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorld), distance, c};
        m_collisionObject = r.m_collisionObject;
        return keepHit(hits, all, hit, r.m_hitFraction, m_closestHitFraction);
    }
    const Filter& filter;
    bool all;
    Vector3 origin, direction;
    float length;
    std::vector<RaycastHit> hits;
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const Filter& f, bool every, float len) : filter(f), all(every), length(len) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.mayAccept(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        int part = 0, index = 0;
        shapeIds(r.m_localShapeInfo, part, index);
        Collider* c = filter.world.colliderOf(r.m_hitCollisionObject, part, index);
        if (!filter.accepts(c) || (!all && r.m_hitFraction >= m_closestHitFraction)) {
            return m_closestHitFraction;
        }
        // For convex sweeps Bullet gives this point in world space despite its name, so it is not
        // transformed. The distance is how far the ball's centre travelled, not how far the
        // contact point lies from the origin.
        RaycastHit hit{ours(r.m_hitPointLocal),
                       worldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorld),
                       r.m_hitFraction * length, c};
        return keepHit(hits, all, hit, r.m_hitFraction, m_closestHitFraction);
    }
    const Filter& filter;
    bool all;
    float length;
    std::vector<RaycastHit> hits;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const Filter& f, const btCollisionObject& q) : filter(f), query(q) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.mayAccept(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                             const btCollisionObjectWrapper* w1, int part1, int index1) override {
        // A positive distance is a gap and a negative one a penetration. Bullet can report points
        // slightly apart, and those must not count as overlaps.
        if (cp.getDistance() > 1e-4f) {
            return 0;
        }
        // The query object may be on either side of the pair, so the collider is looked up from
        // the other side with that side's part and index.
        const bool queryFirst = w0->getCollisionObject() == &query;
        Collider* c = queryFirst ? filter.world.colliderOf(w1->getCollisionObject(), part1, index1)
                                 : filter.world.colliderOf(w0->getCollisionObject(), part0, index0);
        // One pair can yield several contact points; the search keeps each collider in the list
        // once.
        if (filter.accepts(c) && std::find(found.begin(), found.end(), c) == found.end()) {
            found.push_back(c);
        }
        return 0;
    }
    const Filter& filter;
    const btCollisionObject& query;
    std::vector<Collider*> found;
};

// The world, its colliders on the query's layers in line with the transforms; null when the engine
// has none.
std::shared_ptr<PhysicsWorld> syncedWorld(int layerMask) {
    std::shared_ptr<PhysicsWorld> world = PhysicsWorld::current(false);
    if (world) {
        // The cast keeps the bit pattern, so a mask of -1 selects all 32 layers.
        world->syncLayers(static_cast<std::uint32_t>(layerMask));
    }
    return world;
}

// Each comparison is false for NaN, so NaN input is refused as well. An infinite maxDistance
// passes, and the casts shorten it afterwards.
bool usable(Vector3 origin, Vector3 direction, float maxDistance) {
    return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
           direction.sqrMagnitude() > 0 && std::isfinite(direction.sqrMagnitude()) && maxDistance > 0;
}

std::vector<RaycastHit> castRay(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                QueryTriggerInteraction q, Physics::Ignore ignore, bool all) {
    direction = direction.normalized();
    if (!usable(origin, direction, maxDistance)) {
        return {};
    }
    std::shared_ptr<PhysicsWorld> world = syncedWorld(layerMask);
    if (!world) {
        return {};
    }
    // Caps the ray at the world's reach, which keeps its end point finite when maxDistance is
    // infinite.
    const float length = std::min(maxDistance, world->reach(origin));
    Filter filter{*world, layerMask, hitsTriggers(q), ignore};
    RayCollector collector(filter, all, origin, direction, length);
    world->bullet().rayTest(bt(origin), bt(origin + direction * length), collector);
    // Bullet reports hits in no order of distance, so the full list must be sorted before it is
    // returned.
    std::sort(collector.hits.begin(), collector.hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return std::move(collector.hits);
}

std::vector<Collider*> overlap(PhysicsWorld& world, btCollisionShape& shape, const btTransform& where,
                               const Filter& filter) {
    // The query object is never added to the world; contactTest only needs it for this call. The
    // collector refers to both it and the filter, so they must outlive the test.
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(where);
    OverlapCollector collector(filter, query);
    world.bullet().contactTest(&query, collector);
    return std::move(collector.found);
}

std::vector<RaycastHit> castSphere(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                   int layerMask, QueryTriggerInteraction q, Physics::Ignore ignore,
                                   bool all) {
    direction = direction.normalized();
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!usable(origin, direction, maxDistance) || !(radius > 0) || !std::isfinite(radius)) {
        return {};
    }
    std::shared_ptr<PhysicsWorld> world = syncedWorld(layerMask);
    if (!world) {
        return {};
    }
    Filter filter{*world, layerMask, hitsTriggers(q), ignore};
    btSphereShape sphere(radius);
    // What the ball starts in is met at once; Bullet's sweep may pass it by.
    std::vector<RaycastHit> hits;
    for (Collider* c :
         overlap(*world, sphere, btTransform(btQuaternion::getIdentity(), bt(origin)), filter)) {
        // There is no travel yet, so the hit gets distance 0, the start as its point and a normal
        // facing back along the cast.
        hits.push_back({origin, -direction, 0, c});
    }
    // No swept hit can be nearer than 0, so the single-hit form can stop here.
    if (!hits.empty() && !all) {
        return {hits.front()};
    }
    // Colliders already reported at the start join the ignore list, or the sweep could list them a
    // second time. This vector has to stay alive while the sweep's filter is in use.
    std::vector<const Collider*> skip(ignore.begin(), ignore.end());
    for (const RaycastHit& h : hits) {
        skip.push_back(h.collider);
    }
    Filter sweepFilter{*world, layerMask, filter.triggers, skip};
    // With a maxDistance of 1000, a reach of 100 and a radius of 0.5, the centre travels at most
    // 100.5.
    const float length = std::min(maxDistance, world->reach(origin) + radius);
    SweepCollector collector(sweepFilter, all, length);
    const btTransform from(btQuaternion::getIdentity(), bt(origin));
    const btTransform to(btQuaternion::getIdentity(), bt(origin + direction * length));
    world->bullet().convexSweepTest(&sphere, from, to, collector);
    hits.insert(hits.end(), collector.hits.begin(), collector.hits.end());
    // Stability keeps the starting overlaps ahead of swept hits that also have distance 0.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> first(std::vector<RaycastHit> hits) {
    if (hits.empty()) {
        return std::nullopt;
    }
    return hits.front();
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    // A hit on a child collider yields the transform of the body that moves it; only a collider
    // without a body yields its own.
    if (Rigidbody* body = rigidbody()) {
        return body->transform();
    }
    return collider ? collider->transform() : nullptr;
}

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction q, Ignore ignore) {
    return first(castRay(origin, direction, maxDistance, layerMask, q, ignore, false));
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           QueryTriggerInteraction q, Ignore ignore) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, q, ignore);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q, Ignore ignore) {
    return castRay(origin, direction, maxDistance, layerMask, q, ignore, true);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q, Ignore ignore) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q, ignore);
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                              float maxDistance, int layerMask, QueryTriggerInteraction q,
                                              Ignore ignore) {
    return first(castSphere(origin, radius, direction, maxDistance, layerMask, q, ignore, false));
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction q,
                                               Ignore ignore) {
    return castSphere(origin, radius, direction, maxDistance, layerMask, q, ignore, true);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 centre, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    std::shared_ptr<PhysicsWorld> world = syncedWorld(layerMask);
    if (!world || !(radius > 0) || !std::isfinite(radius)) {
        return {};
    }
    btSphereShape sphere(radius);
    return overlap(*world, sphere, btTransform(btQuaternion::getIdentity(), bt(centre)),
                   Filter{*world, layerMask, hitsTriggers(q), {}});
}

std::vector<Collider*> Physics::OverlapBox(Vector3 centre, Vector3 halfExtents, Quaternion orientation,
                                           int layerMask, QueryTriggerInteraction q) {
    std::shared_ptr<PhysicsWorld> world = syncedWorld(layerMask);
    if (!world || !(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0) ||
        !std::isfinite(halfExtents.sqrMagnitude())) {
        return {};
    }
    btBoxShape box(bt(halfExtents));
    // Bullet takes the margin out of the box's core, so a fixed 0.04 would turn a half extent of
    // 0.02 negative. A tenth of the thinnest side gives 0.002 there, leaving a core of 0.018; from
    // 0.4 upwards the margin stays 0.04.
    box.setMargin(std::min({0.04f, halfExtents.x * 0.1f, halfExtents.y * 0.1f, halfExtents.z * 0.1f}));
    return overlap(*world, box, btTransform(bt(orientation.normalized()), bt(centre)),
                   Filter{*world, layerMask, hitsTriggers(q), {}});
}

Vector3 Physics::gravity() {
    return detail::physicsSettings().gravity;
}

void Physics::setGravity(Vector3 g) {
    detail::physicsSettings().gravity = g;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        return;
    }
    // Each pair is stored from both sides. Ignoring layers 3 and 8 sets bit 256 in entry 3 and bit
    // 8 in entry 8, and clearing must undo both.
    auto& ignored = detail::physicsSettings().ignored;
    const auto a = static_cast<std::size_t>(layer1), b = static_cast<std::size_t>(layer2);
    if (ignore) {
        ignored[a] |= 1u << b;
        ignored[b] |= 1u << a;
    } else {
        ignored[a] &= ~(1u << b);
        ignored[b] &= ~(1u << a);
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        return false;
    }
    // Reading one side is enough because IgnoreLayerCollision keeps the two entries symmetric.
    return (detail::physicsSettings().ignored[static_cast<std::size_t>(layer1)] & (1u << layer2)) != 0;
}

// Does not ask for a world to be created. The queries above bring their own layers in line, so
// they need no call to this first.
void Physics::SyncTransforms() {
    if (std::shared_ptr<PhysicsWorld> world = PhysicsWorld::current(false)) {
        world->sync(true);
    }
}

}  // namespace eng
