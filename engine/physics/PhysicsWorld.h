#pragma once

// The Bullet side of the physics layer; included by the physics sources only.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/EnabledList.h"

namespace eng {
class CharacterController;
}

namespace eng::detail {

// What Physics keeps between worlds: gravity and the layer pairs that ignore each other.
struct PhysicsSettings {
    Vector3 gravity{0, -9.81f, 0};
    std::uint32_t ignored[32] = {};
};
PhysicsSettings& physicsSettings();

inline btVector3 bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 ours(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion ours(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// A collider's shape with what it reads in place.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> inner;  // the shape `shape` scales, when it does
    std::unique_ptr<btStridingMeshInterface> triangles;
    std::shared_ptr<const void> data;  // the mesh or height samples
    Vector3 offset;                    // from the collider's centre to the shape's origin
};

// Capsules are shared by the capsule collider and the character controller: total height `height`
// along axis `direction` (0, 1, 2 = x, y, z) at the world scale given.
std::string capsuleRefusal(float radius, float height, int direction);
std::unique_ptr<BuiltShape> capsuleShape(float radius, float height, int direction, Vector3 scale);

struct ColliderState {
    std::weak_ptr<PhysicsWorld> world;
    std::unique_ptr<BuiltShape> shape;
    std::vector<float> key;
    std::string warned;                         // the refusal last warned about
    std::unique_ptr<btCollisionObject> object;  // when it stands alone in the world
    bool movingObject = false;                  // its object is kinematic (follows a body or moves itself)
    Rigidbody* body = nullptr;                  // when it is part of a body's shape
    Rigidbody* owner = nullptr;                 // the registered body that carries it
    bool controller = false;                    // a CharacterController
    int child = -1;
    bool placed = false;
    Vector3 position, scale;
    Quaternion rotation;
};

struct BodyState {
    std::weak_ptr<PhysicsWorld> world;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> members;  // the colliders it carries
    std::vector<Collider*> parts;    // those in the compound, by child index
    Vector3 written;                 // the pose last written to the transform (or read from it)
    Quaternion writtenRotation;
    // What the body was last set up with, so that field changes are seen.
    bool added = false;  // the body is in the Bullet world
    float mass = -1, drag = -1, angularDrag = -1;
    bool kinematic = false, gravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    Vector3 gravityUsed;
    // Before the body exists.
    Vector3 velocity, angularVelocity, force;
    Vector3 before;  // the velocity going into the last step, for collisions it began
    bool hasMove = false, hasTurn = false;
    Vector3 move;
    Quaternion turn;
};

// A Bullet world per engine, made with its first collider or body; the engine's fixed-step hook
// holds it, so it goes with the engine.
class PhysicsWorld : public std::enable_shared_from_this<PhysicsWorld> {
public:
    static std::shared_ptr<PhysicsWorld> current(bool create);
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void add(Collider& c);
    // Pairs it was in get their exits unless it is being destroyed (`notify` false).
    void remove(Collider& c, bool notify = true);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);
    void structureChanged() { structureDirty_ = true; }

    // Brings Bullet in line with the transforms; skipped when nothing changed since the last one.
    void sync(bool force);
    // For a query that takes only colliders on `layers`: those alone are brought in line (with the
    // bodies that carry any), and the rest wait for the next full sync. A query that cannot hit a
    // creature need not place every creature that walked.
    void syncLayers(std::uint32_t layers);
    void step(float dt);
    // Brings one body in line with its fields and transform; the whole world when its make-up changed.
    void syncOne(Rigidbody& b);

    btDiscreteDynamicsWorld& bullet() { return *world_; }
    // The collider a hit on `object` belongs to; `part` and `index` are Bullet's shape identifiers.
    Collider* colliderOf(const btCollisionObject* object, int part, int index) const;
    // Whether the two may collide or trigger (layer switches, parts of one body).
    bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    // Longest useful query length from `origin`: past the far side of everything in the world.
    float reach(Vector3 origin) const;

    static void pose(const Collider& c, Vector3& position, Quaternion& rotation, Vector3& scale);
    static btTransform transformOf(const Collider& c, Vector3& scale);

private:
    enum : int { kCollider = 1, kBody = 2 };
    void rebuildStructure();
    void placeStandalone(Collider& c, bool force);
    void refreshShape(Collider& c, Vector3 position, Quaternion rotation, Vector3 scale);
    void dropStandalone(Collider& c);
    // Whether the collider's fields still make the shape it has at `scale`.
    static bool shapeCurrent(const Collider& c, Vector3 scale);
    void buildBody(Rigidbody& b);
    void dropBody(Rigidbody& b);
    void syncBody(Rigidbody& b, bool force);
    void applySettings(Rigidbody& b);
    void writeBack();
    void gatherContacts();
    void exitPairsOf(const Collider& c, bool notify);
    void deliver();

    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
        std::uint64_t seen = 0;
    };
    struct Event {
        enum Kind { Enter, Stay, Exit } kind;
        bool trigger;
        Ref<Collider> a, b;
        std::vector<ContactPoint> contacts;  // seen from a
        Vector3 relativeVelocity;            // a's minus b's
    };

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    // In the order they joined; a removal is constant time, so clearing a base is not its square.
    EnabledList<Collider> colliders_;
    std::vector<Rigidbody*> bodies_;
    bool structureDirty_ = true;
    std::uint64_t syncedChanges_ = ~0ull;
    // The layers last brought in line by syncLayers, and at which transform change.
    std::uint64_t layersChanges_ = ~0ull;
    std::uint32_t layersSynced_ = 0;
    std::uint64_t steps_ = 0;
    std::map<std::pair<const Collider*, const Collider*>, Pair> pairs_;
    std::vector<Event> events_;
    bool delivering_ = false;
};

}  // namespace eng::detail
