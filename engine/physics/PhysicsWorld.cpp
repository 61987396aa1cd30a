/*
 * Mirrors the engine's colliders and rigid bodies into a Bullet world, steps it, and carries poses
 * and contact events back to the game objects. A collider lives either as one child of its body's
 * compound shape or as a standalone collision object; rebuildStructure sorts them whenever
 * structureDirty_ is set. The sync functions compare current poses and shape keys with the
 * recorded ones and touch Bullet only where they differ. A step syncs, applies queued moves and
 * forces, simulates, writes poses back, and then turns contacts into events that are delivered
 * last, because the hooks they call may change colliders, bodies and transforms.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace eng::detail {

namespace {

// Ties a world to its engine by address. The weak pointer lets the world die with the engine, and
// current() then drops the entry.
struct HookedWorld {
    const Engine* engine;
    std::weak_ptr<PhysicsWorld> world;
};
std::vector<HookedWorld>& hooked() {
    static std::vector<HookedWorld> list;
    return list;
}

// Layer switches and the parts of one body are refused before Bullet looks at a pair.
class Dispatcher : public btCollisionDispatcher {
public:
    // Only the reference is stored here, because PhysicsWorld passes itself while its own members
    // are still being constructed.
    Dispatcher(btCollisionConfiguration* config, const PhysicsWorld& world)
        : btCollisionDispatcher(config), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && world_.pairAllowed(a, b);
    }
    // The same test for the response, so a pair that already has contacts stops pushing once its
    // layers are ignored.
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsResponse(a, b) && world_.pairAllowed(a, b);
    }

private:
    const PhysicsWorld& world_;
};

// One walk up the parents instead of the transform's recursive getters.
void worldPoseOf(const Transform* t, Vector3& position, Quaternion& rotation, Vector3& scale) {
    // At most 64 transforms take part, t included; the depth test in the loop keeps the walk
    // inside this array.
    const Transform* chain[64];
    int depth = 0;
    for (const Transform* p = t; p && depth < 64; p = p->parent()) {
        chain[depth++] = p;
    }
    position = Vector3::zero();
    rotation = Quaternion::identity();
    scale = Vector3::one();
    // Goes from the topmost parent down to t. Position must come first, because it needs the
    // rotation and scale of the levels above before this level joins them. With a parent at x = 10
    // and scale 2, a child at local x = 1 lands at 10 + 2 * 1 = 12.
    for (int i = depth - 1; i >= 0; --i) {
        const Transform* p = chain[i];
        position = position + rotation * Vector3::scale(scale, p->localPosition());
        rotation = rotation * p->localRotation();
        scale = Vector3::scale(scale, p->localScale());
    }
    // A product of many quaternions drifts from unit length through rounding, so it is normalized
    // once at the end.
    rotation = rotation.normalized();
}

// A collider that was never placed, or was dropped, has placed == false and so never counts as
// unmoved. Rotations are compared component by component: q and -q are the same turn but count as
// different, which costs no more than a needless update.
bool samePose(Vector3 p, Quaternion q, Vector3 s, const ColliderState& st) {
    return st.placed && p == st.position && s == st.scale && q.x == st.rotation.x && q.y == st.rotation.y &&
           q.z == st.rotation.z && q.w == st.rotation.w;
}

// One NaN or infinite component makes its whole sum NaN or infinite, so a single test covers each
// group.
bool finitePose(Vector3 p, Quaternion q, Vector3 s) {
    return std::isfinite(p.x + p.y + p.z) && std::isfinite(q.x + q.y + q.z + q.w) &&
           std::isfinite(s.x + s.y + s.z);
}

bool sameRotation(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// A missing object or a layer outside 0..31 counts as layer 0. Callers shift by the result and
// index the ignored table with it, so it must stay in that range.
int layerBit(const GameObject* o) {
    const int layer = o ? o->layer() : 0;
    return layer >= 0 && layer < 32 ? layer : 0;
}

// Bullet damps by (1 - d)^dt; a drag slows by 1 / (1 + drag dt) each step.
float dampingFor(float drag, float dt) {
    // Written as negated comparisons so that NaN also ends up as no damping.
    if (!(drag > 0) || !(dt > 0)) {
        return 0;
    }
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, d = 1 - 1.02^-50,
    // about 0.63, and one step then keeps 0.37^0.02, about 0.98, of the speed, which equals 1 /
    // 1.02.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// Whether the component's class declares the hook (a subclass that did not register itself may declare
// any).
bool takes(const Component& c, PhysicsHook hook) {
    const TypeInfo& info = c.typeInfo();
    if (info.cppType && *info.cppType != typeid(c)) {
        return true;
    }
    return (info.physicsHooks & physicsHookBit(hook)) != 0;
}

// Works in two passes: the components that take the hook are first gathered as refs, then called.
// A hook may add or remove components, which would upset a loop running directly over
// target->components().
template <class Hook>
void callOn(GameObject* target, PhysicsHook which, const char* hookName, Hook&& hook) {
    if (!target || !target->activeInHierarchy()) {
        return;
    }
    // A trigger that stays over many colliders raises an event for each, every step: most objects have
    // no component that takes it, and then cost no list.
    std::vector<Ref<Component>> list;
    for (const auto& c : target->components()) {
        if (c && takes(*c, which)) {
            list.emplace_back(c.get());
        }
    }
    for (auto& ref : list) {
        Component* c = ref.get();
        // Checked right before each call, since the hook of an earlier component may have
        // destroyed or disabled this one.
        if (!c || !c->isActiveAndEnabled()) {
            continue;
        }
        // Exceptions end here, per component, so the remaining ones are still called. One that
        // escaped would also leave deliver() with delivering_ set, and later events would never go
        // out.
        try {
            hook(*c);
        } catch (const std::exception& e) {
            Log::error(std::string(hookName) + " of " + c->typeInfo().name + " on " + target->path() +
                       " threw: " + e.what());
        } catch (...) {
            Log::error(std::string(hookName) + " of " + c->typeInfo().name + " on " + target->path() +
                       " threw");
        }
    }
}

}  // namespace

// Finds the world of the running engine, or makes one if create is set. The result is null when
// there is no engine, or no world yet and create is false.
std::shared_ptr<PhysicsWorld> PhysicsWorld::current(bool create) {
    if (!Engine::exists()) {
        return nullptr;
    }
    Engine& engine = Engine::instance();
    auto& list = hooked();
    // Dead entries go first: a new engine may sit at the address of a destroyed one and must not
    // match its old entry.
    std::erase_if(list, [](const HookedWorld& h) { return h.world.expired(); });
    for (const HookedWorld& h : list) {
        if (h.engine == &engine) {
            return h.world.lock();
        }
    }
    if (!create) {
        return nullptr;
    }
    auto world = std::make_shared<PhysicsWorld>();
    for (const auto& [a, b] : Layers::ignoredCollisions()) {
        Physics::IgnoreLayerCollision(a, b);
    }
    // The hook holds the only strong reference: the world lives and dies with its engine.
    engine.addPhaseHook(FramePhase::FixedStep, [world] { world->step(Time::fixedDeltaTime()); });
    list.push_back({&engine, world});
    return world;
}

// Bullet keeps raw pointers to the parts it is given, so the configuration, dispatcher, broadphase
// and solver are made before the world and must outlive it.
PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<Dispatcher>(config_.get(), *this)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    world_->setGravity(bt(physicsSettings().gravity));
    // Static colliders are asleep and moved by hand; only moving objects get their boxes each step.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever still points here lets go of its Bullet objects first.
    for (Collider* c : colliders_.items()) {
        // The Bullet objects are taken out while world_ still exists; the colliders and bodies
        // themselves live on without a world.
        dropStandalone(*c);
        c->state_->body = nullptr;
        c->state_->owner = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        dropBody(*b);
    }
}

// The collider's centre is in local units, so it is scaled and then turned with the object. With
// scale 2, a centre of (0, 1, 0) lies 2 units along the object's up axis.
void PhysicsWorld::pose(const Collider& c, Vector3& position, Quaternion& rotation, Vector3& scale) {
    worldPoseOf(c.transform(), position, rotation, scale);
    position = position + rotation * Vector3::scale(scale, c.center);
}

btTransform PhysicsWorld::transformOf(const Collider& c, Vector3& scale) {
    Vector3 p;
    Quaternion q;
    pose(c, p, q, scale);
    // The shape is built for the scale already, so its offset is turned but not scaled again.
    const Vector3 offset = c.state_->shape ? c.state_->shape->offset : Vector3::zero();
    return btTransform(bt(q), bt(p + q * offset));
}

// Adding twice is harmless. No Bullet object is made here; the next sync sees structureDirty_ and
// sorts the collider into a body or on its own. weak_from_this needs a world held by a shared_ptr,
// as current() makes it.
void PhysicsWorld::add(Collider& c) {
    if (!colliders_.contains(c)) {
        colliders_.add(c);
        c.state_->world = weak_from_this();
        c.state_->controller = dynamic_cast<CharacterController*>(&c) != nullptr;
    }
    structureDirty_ = true;
}

// Takes the collider out of its body or the world at once, without waiting for a sync, since its
// shape may be gone by then. An unknown collider is ignored.
void PhysicsWorld::remove(Collider& c, bool notify) {
    if (!colliders_.contains(c)) {
        return;
    }
    colliders_.remove(c);
    ColliderState& st = *c.state_;
    dropStandalone(c);
    if (Rigidbody* body = st.body) {
        // The compound points at this collider's shape: rebuild it without the collider now.
        std::erase(body->state_->members, &c);
        st.body = nullptr;
        buildBody(*body);
    }
    st.owner = nullptr;
    structureDirty_ = true;
    // Comes last because it may run hooks, and those may add or remove other colliders; by now
    // this one is fully detached.
    exitPairsOf(c, notify);
}

void PhysicsWorld::add(Rigidbody& b) {
    if (std::find(bodies_.begin(), bodies_.end(), &b) == bodies_.end()) {
        bodies_.push_back(&b);
        b.state_->world = weak_from_this();
    }
    // Colliders under this body learn of it at the next sync, when rebuildStructure asks each for
    // its attached body again.
    structureDirty_ = true;
}

void PhysicsWorld::remove(Rigidbody& b) {
    auto it = std::find(bodies_.begin(), bodies_.end(), &b);
    if (it == bodies_.end()) {
        return;
    }
    bodies_.erase(it);
    for (Collider* c : b.state_->members) {
        c->state_->body = nullptr;
        c->state_->owner = nullptr;
    }
    // Triggers have the body as owner but are not among its members, so the loop above misses
    // them. Left alone, their owner would point at a body that is gone.
    for (Collider* c : colliders_.items()) {
        if (c->state_->owner == &b) {
            c->state_->owner = nullptr;
        }
    }
    b.state_->members.clear();
    dropBody(b);
    structureDirty_ = true;
}

// Decides anew where each collider belongs. `owner` is the body that carries a collider, `body`
// the one whose compound it is part of. A trigger below a body has only an owner: it stays a
// standalone object that follows along. A controller has neither.
void PhysicsWorld::rebuildStructure() {
    structureDirty_ = false;
    for (Rigidbody* b : bodies_) {
        b->state_->members.clear();
    }
    for (Collider* c : colliders_.items()) {
        ColliderState& st = *c->state_;
        Rigidbody* owner = c->attachedRigidbody();
        // A body that is not in this world gets no compound here, so its colliders are treated as
        // having none and stand alone.
        if (owner && std::find(bodies_.begin(), bodies_.end(), owner) == bodies_.end()) {
            owner = nullptr;
        }
        st.owner = st.controller ? nullptr : owner;
        const bool part = st.owner && !c->isTrigger;
        if (part) {
            // A part must not stay in the world on its own as well, or it would meet its own body
            // and collide twice with others.
            dropStandalone(*c);
            st.owner->state_->members.push_back(c);
        }
        st.body = part ? st.owner : nullptr;
    }
    for (Rigidbody* b : bodies_) {
        buildBody(*b);
    }
    for (Collider* c : colliders_.items()) {
        if (!c->state_->body) {
            placeStandalone(*c, true);
        }
    }
}

// Rebuilds the collider's shape only if its key changed; the key is the collider's own values
// followed by the scale. A refusal leaves st.shape null, which callers must handle.
void PhysicsWorld::refreshShape(Collider& c, Vector3 position, Quaternion rotation, Vector3 scale) {
    ColliderState& st = *c.state_;
    // One shape at a place that is not a number spoils Bullet's tree of bounds for every other one.
    const bool finite = finitePose(position, rotation, scale);
    std::vector<float> key = c.shapeKey(scale);
    key.insert(key.end(), {scale.x, scale.y, scale.z});
    if (finite && st.shape && key == st.key) {
        return;
    }
    // The empty key matches nothing later, as a real one holds at least the three scale values. So
    // the shape is built again once the pose is finite.
    st.key = finite ? std::move(key) : std::vector<float>();
    std::string refusal = finite ? c.refusal() : "its position, rotation or scale is not a finite number";
    if (refusal.empty() &&
        (std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f || std::abs(scale.z) < 1e-6f)) {
        refusal = "its object's scale has a zero axis";
    }
    if (!refusal.empty()) {
        // Sync may come here on every step, so the warning is logged only when its text changes.
        // Success clears it, and a later relapse warns again.
        if (refusal != st.warned) {
            Log::warning(c.typeInfo().name + " on " + c.gameObject()->path() + ": " + refusal +
                         "; it stays out of the physics world");
            st.warned = refusal;
        }
        st.shape.reset();
        return;
    }
    st.warned.clear();
    st.shape = c.buildShape(scale);
}

// Builds the key in the same way as refreshShape; the two must stay in step, or a forced pass
// would see a change each time. No shape means not current, so a refused collider is tried again.
bool PhysicsWorld::shapeCurrent(const Collider& c, Vector3 scale) {
    const ColliderState& st = *c.state_;
    if (!st.shape) {
        return false;
    }
    std::vector<float> key = c.shapeKey(scale);
    key.insert(key.end(), {scale.x, scale.y, scale.z});
    return key == st.key;
}

void PhysicsWorld::dropStandalone(Collider& c) {
    ColliderState& st = *c.state_;
    if (st.object) {
        // The world holds a raw pointer to the object, so it is removed there before it is freed.
        world_->removeCollisionObject(st.object.get());
        st.object.reset();
    }
    // Makes the next samePose fail, so the collider is placed afresh.
    st.placed = false;
}

// Brings a collider that is not part of a compound in line with its transform: leaves it, moves
// its object, or makes a new one.
void PhysicsWorld::placeStandalone(Collider& c, bool force) {
    ColliderState& st = *c.state_;
    Vector3 p, s;
    Quaternion q;
    pose(c, p, q, s);
    // A controller or a body's trigger moves during play and becomes kinematic; anything else is
    // static.
    const bool moving = st.controller || st.owner != nullptr;
    // Re-placing an unmoved object is not free: Bullet moves a static one out of its fixed tree and
    // looks for new pairs. A forced pass still sees a size changed in the collider's fields.
    if (st.object && moving == st.movingObject && samePose(p, q, s, st) && (!force || shapeCurrent(c, s))) {
        return;
    }
    btCollisionShape* before = st.shape ? st.shape->shape.get() : nullptr;
    refreshShape(c, p, q, s);
    btCollisionShape* shape = st.shape ? st.shape->shape.get() : nullptr;
    // Group, mask and flags are set when an object joins the world, so a switch between static and
    // moving needs a new object, as a new shape does.
    if (!shape || shape != before || moving != st.movingObject) {
        dropStandalone(c);
    }
    st.position = p;
    st.rotation = q;
    st.scale = s;
    st.placed = true;
    if (!shape) {
        return;
    }
    const btTransform t(bt(q), bt(p + q * st.shape->offset));
    if (st.object) {
        st.object->setWorldTransform(t);
        st.object->setInterpolationWorldTransform(t);
        // The world does not refresh the boxes of inactive objects by itself, so a moved static
        // collider needs this for queries and pairs to find it in its new place.
        world_->updateSingleAabb(st.object.get());
        return;
    }
    st.object = std::make_unique<btCollisionObject>();
    st.movingObject = moving;
    btCollisionObject& o = *st.object;
    o.setCollisionShape(shape);
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    // Pointer and index go together: the index tells colliderOf and pairAllowed which type the
    // pointer must be cast back to.
    o.setUserPointer(&c);
    o.setUserIndex(kCollider);
    // A trigger still produces contacts, which gatherContacts reads, but pushes nothing.
    int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    int group = btBroadphaseProxy::StaticFilter;
    // Static objects leave each other out, so level geometry that touches forms no pairs among
    // itself.
    int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    if (moving) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        group = btBroadphaseProxy::KinematicFilter;
        mask = btBroadphaseProxy::AllFilter;
        // Bullet skips a pair when both sides are inactive. Static colliders are marked asleep
        // below, so a moving trigger has to stay active to be tested against them.
        o.setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o.setActivationState(ISLAND_SLEEPING);
    }
    o.setCollisionFlags(flags);
    world_->addCollisionObject(&o, group, mask);
}

// Saves the velocities before the body goes, so that buildBody can give them to its successor. The
// compound is freed after the body that points to it; the child shapes belong to the colliders and
// stay.
void PhysicsWorld::dropBody(Rigidbody& b) {
    BodyState& st = *b.state_;
    if (st.body) {
        st.velocity = ours(st.body->getLinearVelocity());
        st.angularVelocity = ours(st.body->getAngularVelocity());
        world_->removeRigidBody(st.body.get());
        st.body.reset();
        st.added = false;
    }
    st.compound.reset();
    st.parts.clear();
}

void PhysicsWorld::buildBody(Rigidbody& b) {
    BodyState& st = *b.state_;
    // Read before dropBody, which destroys the body that knows it.
    const bool sleeping = st.body && st.body->getActivationState() == ISLAND_SLEEPING;
    dropBody(b);
    Vector3 bodyPosition, bodyScale;
    Quaternion bodyRotation;
    worldPoseOf(b.transform(), bodyPosition, bodyRotation, bodyScale);
    const btTransform bodyT(bt(bodyRotation), bt(bodyPosition));
    st.compound = std::make_unique<btCompoundShape>();
    for (Collider* c : st.members) {
        ColliderState& cs = *c->state_;
        Vector3 p, s;
        Quaternion q;
        pose(*c, p, q, s);
        refreshShape(*c, p, q, s);
        cs.position = p;
        cs.rotation = q;
        cs.scale = s;
        cs.placed = true;
        // Stays -1 for a member without a shape, and syncBody then has no child to update.
        cs.child = -1;
        if (!cs.shape) {
            continue;
        }
        const btTransform world(bt(q), bt(p + q * cs.shape->offset));
        // The child's index in the compound equals the collider's index in parts; colliderOf
        // relies on this to name the collider of a contact.
        cs.child = static_cast<int>(st.parts.size());
        // Children are stored relative to the body. With no rotation, a body at (5, 0, 0) and a
        // collider at (6, 1, 0) give a child at (1, 1, 0).
        st.compound->addChildShape(bodyT.inverse() * world, cs.shape->shape.get());
        st.parts.push_back(c);
    }
    // Starts without mass, since applySettings sets it, and without a motion state, since
    // writeBack moves the transforms.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, st.compound.get());
    st.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *st.body;
    body.setUserPointer(&b);
    body.setUserIndex(kBody);
    // Otherwise the world would write its own gravity into the body and override useGravity.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setWorldTransform(bodyT);
    body.setInterpolationWorldTransform(bodyT);
    body.setSleepingThresholds(0.1f, 0.1f);
    // Also adds the body to the world, so compound, parts and pose must be ready by now.
    applySettings(b);
    body.setLinearVelocity(bt(st.velocity));
    body.setAngularVelocity(bt(st.angularVelocity));
    // applySettings wakes a dynamic body; without this, each rebuild would rouse one at rest.
    // Bullet ignores the call for a kinematic body, whose deactivation is disabled.
    if (sleeping) {
        body.setActivationState(ISLAND_SLEEPING);
    }
    // Recorded as the known pose, so the next sync does not take the rebuild for a teleport.
    st.written = bodyPosition;
    st.writtenRotation = bodyRotation;
}

void PhysicsWorld::applySettings(Rigidbody& b) {
    BodyState& st = *b.state_;
    btRigidBody& body = *st.body;
    const PhysicsSettings& settings = physicsSettings();
    // Bullet reads mass 0 as static, so a dynamic body gets at least 1e-7; a mass that is NaN or
    // infinite becomes 1.
    const float mass = std::isfinite(b.mass) ? std::max(b.mass, 1e-7f) : 1.0f;
    // A change of mass or kind takes the body out and adds it again, because its filter group is
    // fixed when it joins the world.
    if (!st.added || mass != st.mass || b.isKinematic != st.kinematic) {
        if (st.added) {
            world_->removeRigidBody(&body);
        }
        st.mass = mass;
        st.kinematic = b.isKinematic;
        if (st.kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                   ~btCollisionObject::CF_STATIC_OBJECT);
            body.setActivationState(DISABLE_DEACTIVATION);
        } else {
            // Without any shape there is nothing to work the inertia out from, so the mass serves
            // on each axis.
            btVector3 inertia(mass, mass, mass);
            if (st.compound->getNumChildShapes() > 0) {
                st.compound->calculateLocalInertia(mass, inertia);
            }
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(mass, inertia);
            // The plain setter cannot leave DISABLE_DEACTIVATION, so a body that was kinematic
            // needs the forced one.
            body.forceActivationState(ACTIVE_TAG);
        }
        body.updateInertiaTensor();
        // A body without parts still falls and moves, but mask 0 keeps it from pairing with
        // anything.
        const int mask = st.parts.empty() ? 0 : btBroadphaseProxy::AllFilter;
        const int group =
            st.kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
        world_->addRigidBody(&body, group, mask);
        st.added = true;
        // Makes the comparisons below see a change, so damping, factors and gravity are written
        // again after the body was added. NaN equals nothing, not even itself.
        st.drag = -1;
        st.constraints = static_cast<RigidbodyConstraints>(-1);
        st.gravityUsed = Vector3{NAN, NAN, NAN};
    }
    const Vector3 g = b.useGravity && !b.isKinematic ? settings.gravity : Vector3::zero();
    if (!(g == st.gravityUsed)) {
        st.gravityUsed = g;
        body.setGravity(bt(g));
    }
    if (b.drag != st.drag || b.angularDrag != st.angularDrag) {
        st.drag = b.drag;
        st.angularDrag = b.angularDrag;
        const float dt = Time::fixedDeltaTime();
        body.setDamping(dampingFor(b.drag, dt), dampingFor(b.angularDrag, dt));
    }
    if (b.constraints != st.constraints) {
        st.constraints = b.constraints;
        // Factor 0 freezes an axis and 1 leaves it free: freezing only position Y gives a linear
        // factor of (1, 0, 1).
        auto axis = [&](RigidbodyConstraints bit) { return any(b.constraints & bit) ? 0.0f : 1.0f; };
        using C = RigidbodyConstraints;
        body.setLinearFactor({axis(C::FreezePositionX), axis(C::FreezePositionY), axis(C::FreezePositionZ)});
        body.setAngularFactor({axis(C::FreezeRotationX), axis(C::FreezeRotationY), axis(C::FreezeRotationZ)});
    }
}

void PhysicsWorld::syncBody(Rigidbody& b, bool force) {
    BodyState& st = *b.state_;
    if (!st.body) {
        return;
    }
    applySettings(b);
    btRigidBody& body = *st.body;
    Vector3 p, s;
    Quaternion q;
    worldPoseOf(b.transform(), p, q, s);
    // `written` holds the pose this class last put on or read from the transform, so any
    // difference comes from elsewhere.
    if (!(p == st.written) || !sameRotation(q, st.writtenRotation)) {
        // Moved by code since the last step: a teleport.
        const btTransform t(bt(q), bt(p));
        body.setWorldTransform(t);
        // Bullet derives a kinematic body's velocity from the gap between these two transforms.
        // Setting both makes a teleport a jump without speed.
        body.setInterpolationWorldTransform(t);
        // A sleeping body would otherwise hang in its new place, even in mid-air.
        body.activate(true);
        world_->updateSingleAabb(&body);
        st.written = p;
        st.writtenRotation = q;
    }
    const btTransform bodyT(bt(q), bt(p));
    bool rebuilt = false;
    for (Collider* c : st.members) {
        ColliderState& cs = *c->state_;
        Vector3 cp, csc;
        Quaternion cq;
        pose(*c, cp, cq, csc);
        // Without force an unmoved member is skipped; a forced pass goes on to the key, which also
        // shows fields edited while the transform stood still.
        if (!force && samePose(cp, cq, csc, cs)) {
            continue;
        }
        std::vector<float> key = c->shapeKey(csc);
        key.insert(key.end(), {csc.x, csc.y, csc.z});
        // A new shape cannot be swapped into the compound by moving a child, so the whole body is
        // rebuilt. The loop can stop here, as buildBody goes through every member itself.
        if (key != cs.key || !cs.shape || !finitePose(cp, cq, csc)) {
            rebuilt = true;
            break;
        }
        cs.position = cp;
        cs.rotation = cq;
        cs.scale = csc;
        if (cs.child >= 0) {
            const btTransform world(bt(cq), bt(cp + cq * cs.shape->offset));
            st.compound->updateChildTransform(cs.child, bodyT.inverse() * world);
        }
    }
    if (rebuilt) {
        buildBody(b);
    }
}

// The full sync. A rebuilt structure forces the pass; otherwise nothing happens while the
// transforms' change count equals that of the last full sync. Edits to collider or body fields
// alone do not show in that count, which is why step() forces it.
void PhysicsWorld::sync(bool force) {
    if (structureDirty_) {
        rebuildStructure();
        force = true;
    }
    if (!force && syncedChanges_ == Transform::changeCount()) {
        return;
    }
    for (Collider* c : colliders_.items()) {
        if (!c->state_->body) {
            placeStandalone(*c, force);
        }
    }
    for (Rigidbody* b : bodies_) {
        syncBody(*b, force);
    }
    syncedChanges_ = Transform::changeCount();
}

// A cheaper sync that updates only what lies on the given layers. It falls back to the full one if
// all layers are wanted, the structure is dirty, or syncedChanges_ still holds all ones.
void PhysicsWorld::syncLayers(std::uint32_t layers) {
    const std::uint64_t changes = Transform::changeCount();
    if (layers == ~0u || structureDirty_ || syncedChanges_ == ~0ull) {
        sync(false);
        return;
    }
    // Nothing to do if a full sync, or partial ones covering these layers, already ran at this
    // change count.
    if (syncedChanges_ == changes || (layersChanges_ == changes && (layersSynced_ & layers) == layers)) {
        return;
    }
    const auto on = [layers](const Collider* c) { return (layers & (1u << layerBit(c->gameObject()))) != 0; };
    for (Collider* c : colliders_.items()) {
        if (!c->state_->body && on(c)) {
            placeStandalone(*c, false);
        }
    }
    for (Rigidbody* b : bodies_) {
        const std::vector<Collider*>& members = b->state_->members;
        // The compound is a single object, so one member on a wanted layer brings the whole body
        // up to date.
        if (std::any_of(members.begin(), members.end(), on)) {
            syncBody(*b, false);
        }
    }
    // Layers add up while the count stands still: syncing 0b01 and then 0b10 at count 7 leaves
    // 0b11. At count 8 the set starts over. syncedChanges_ is left alone, since other layers may
    // still be stale.
    layersSynced_ = layersChanges_ == changes ? layersSynced_ | layers : layers;
    layersChanges_ = changes;
}

void PhysicsWorld::syncOne(Rigidbody& b) {
    // With a dirty structure the body may lack its Bullet object or have outdated members, so
    // everything is synced.
    if (structureDirty_) {
        sync(true);
        return;
    }
    syncBody(b, true);
}

void PhysicsWorld::step(float dt) {
    // Zero, negative and NaN steps all do nothing.
    if (!(dt > 0)) {
        return;
    }
    world_->setGravity(bt(physicsSettings().gravity));
    sync(true);
    for (Rigidbody* b : bodies_) {
        BodyState& st = *b->state_;
        if (!st.body) {
            continue;
        }
        btRigidBody& body = *st.body;
        if (st.hasMove || st.hasTurn) {
            btTransform t = body.getWorldTransform();
            if (st.hasMove) {
                t.setOrigin(bt(st.move));
            }
            if (st.hasTurn) {
                t.setRotation(bt(st.turn));
            }
            body.setWorldTransform(t);
            // A kinematic body keeps its old interpolation transform: Bullet takes the gap as its
            // velocity, so it pushes what it meets. A dynamic body is simply put in place, and
            // both must agree.
            if (!st.kinematic) {
                body.setInterpolationWorldTransform(t);
            }
            body.activate(true);
            st.hasMove = st.hasTurn = false;
        }
        if (!st.kinematic && st.force.sqrMagnitude() > 0) {
            body.applyCentralForce(bt(st.force));
            body.activate(true);
        }
        // Cleared for kinematic bodies too, or the sum would be let loose once they turn dynamic.
        st.force = Vector3::zero();
        // The velocity before the solver changes it; gatherContacts works out the relative
        // velocity of a hit from this.
        st.before = ours(body.getLinearVelocity());
    }
    // With 0 substeps Bullet advances by exactly dt once, instead of saving up time and
    // interpolating.
    world_->stepSimulation(dt, 0, dt);
    // Raised before gatherContacts, which stamps pairs with this number to tell the ones still
    // touching from the ones that parted.
    ++steps_;
    writeBack();
    gatherContacts();
    deliver();
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* b : bodies_) {
        BodyState& st = *b->state_;
        if (!st.body) {
            continue;
        }
        const btTransform& t = st.body->getWorldTransform();
        const Vector3 p = ours(t.getOrigin());
        const Quaternion q = ours(t.getRotation());
        Vector3 was = st.written;
        // A body that did not move leaves its transform alone, so the change count stays put and
        // later queries can skip their sync.
        if (p == was && sameRotation(q, st.writtenRotation)) {
            continue;
        }
        Transform* tr = b->transform();
        tr->setPosition(p);
        tr->setRotation(q);
        Vector3 s;
        // Read back instead of keeping p and q: passing through the parents' local space may round
        // them, and the next sync would take the difference for a teleport.
        worldPoseOf(tr, st.written, st.writtenRotation, s);
    }
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int part, int index) const {
    if (!object) {
        return nullptr;
    }
    if (object->getUserIndex() == kCollider) {
        return static_cast<Collider*>(object->getUserPointer());
    }
    if (object->getUserIndex() != kBody) {
        return nullptr;
    }
    const auto& parts = static_cast<const Rigidbody*>(object->getUserPointer())->state_->parts;
    if (parts.empty()) {
        return nullptr;
    }
    if (parts.size() == 1) {
        return parts.front();
    }
    // A convex child is named by its index; a mesh child's index is one of its triangles.
    if (part == -1 && index >= 0 && static_cast<std::size_t>(index) < parts.size()) {
        return parts[static_cast<std::size_t>(index)];
    }
    // A triangle index does not name a child, so the first concave part answers. With part 0 and
    // index 57 that is the first mesh, while part -1 and index 2 gave parts[2] above.
    for (Collider* c : parts) {
        if (c->state_->shape && c->state_->shape->shape->isConcave()) {
            return c;
        }
    }
    return parts.front();
}

// Called by the dispatcher for both collision and response. A compound is judged by the layer of
// its body's object, a standalone object by that of its collider.
bool PhysicsWorld::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    auto describe = [](const btCollisionObject* o, const Rigidbody*& body) -> int {
        if (o->getUserIndex() == kBody) {
            body = static_cast<const Rigidbody*>(o->getUserPointer());
            return layerBit(body->gameObject());
        }
        if (o->getUserIndex() == kCollider) {
            const auto* c = static_cast<const Collider*>(o->getUserPointer());
            body = c->state_->owner;
            return layerBit(c->gameObject());
        }
        body = nullptr;
        return 0;
    };
    const Rigidbody* bodyA = nullptr;
    const Rigidbody* bodyB = nullptr;
    const int layerA = describe(a, bodyA);
    const int layerB = describe(b, bodyB);
    // Keeps a body's own triggers from meeting its compound or each other.
    if (bodyA && bodyA == bodyB) {
        return false;
    }
    // Only the row of layerA is read and the order of a and b is not fixed, so the table must hold
    // each ignored pair in both rows: bit 5 in row 3 and bit 3 in row 5.
    return (physicsSettings().ignored[layerA] & (1u << layerB)) == 0;
}

// Gives a finite distance from origin that passes everything in the broadphase: the farthest
// corner of its bounds plus 1. Bounds from (0, 0, 0) to (3, 4, 0) seen from zero give 5 + 1 = 6.
// If the result is not finite, 1e4 is used.
float PhysicsWorld::reach(Vector3 origin) const {
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    const Vector3 mn = ours(lo), mx = ours(hi);
    float far = 0;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the corner: i = 5 (binary 101) takes the greatest x, the least
        // y and the greatest z.
        const Vector3 corner{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
        far = std::max(far, (corner - origin).magnitude());
    }
    return std::isfinite(far) ? far + 1 : 1e4f;
}

// Turns Bullet's contact points into one event per pair of colliders and compares them with
// pairs_, the pairs touching until now. It only queues events, so no hook can change pairs_ during
// its loops.
void PhysicsWorld::gatherContacts() {
    struct Found {
        Collider* a;
        Collider* b;
        bool trigger;
        std::vector<ContactPoint> contacts;
    };
    // Keyed by collider pair, so the points of several parts or manifolds come together in one
    // event.
    std::map<std::pair<const Collider*, const Collider*>, Found> found;
    const PhysicsSettings& settings = physicsSettings();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = colliderOf(m->getBody0(), pt.m_partId0, pt.m_index0);
            Collider* c1 = colliderOf(m->getBody1(), pt.m_partId1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) {
                continue;
            }
            const ColliderState& s0 = *c0->state_;
            const ColliderState& s1 = *c1->state_;
            const bool trigger = c0->isTrigger || c1->isTrigger;
            if (trigger) {
                // A trigger needs a body or a controller on one side, and a real overlap.
                if ((!s0.owner && !s1.owner && !s0.controller && !s1.controller) || pt.getDistance() > 0) {
                    continue;
                }
            } else {
                // Collisions are reported where a dynamic body takes part.
                const bool dynamic0 = s0.owner && !s0.owner->isKinematic;
                const bool dynamic1 = s1.owner && !s1.owner->isKinematic;
                if (s0.controller || s1.controller || (!dynamic0 && !dynamic1)) {
                    continue;
                }
            }
            if (s0.owner && s0.owner == s1.owner) {
                continue;
            }
            const int l0 = layerBit(c0->gameObject());
            const int l1 = layerBit(c1->gameObject());
            if (settings.ignored[l0] & (1u << l1)) {
                continue;
            }
            // The lower address is always a, whichever way Bullet orders the bodies, so a pair
            // keeps the same key from step to step.
            const bool firstIs0 = c0 < c1;
            Collider* a = firstIs0 ? c0 : c1;
            Collider* b = firstIs0 ? c1 : c0;
            auto [it, fresh] = found.try_emplace({a, b}, Found{a, b, trigger, {}});
            if (!trigger) {
                // The normal on B points from B towards A (body 0).
                const Vector3 n = ours(pt.m_normalWorldOnB);
                // Stored as a sees it, with the normal pointing from b towards a. If c0 became b,
                // the sign has to turn.
                it->second.contacts.push_back(
                    {ours(pt.getPositionWorldOnB()), firstIs0 ? n : -n, pt.getDistance(), a, b});
            }
        }
    }
    auto velocityOf = [](const Collider* c) {
        const Rigidbody* body = c->state_->owner;
        return body && body->state_->body ? body->state_->before : Vector3::zero();
    };
    for (auto& [key, f] : found) {
        auto it = pairs_.find(key);
        Event e{Event::Enter, f.trigger, f.a, f.b, std::move(f.contacts), velocityOf(f.a) - velocityOf(f.b)};
        if (it == pairs_.end()) {
            pairs_.emplace(key, Pair{f.a, f.b, f.trigger, steps_});
        } else {
            // A pair first met in step 10 enters, and seen again in step 11 it stays. Missing in
            // step 12, it still carries 11, and the loop below sends its exit.
            it->second.seen = steps_;
            e.kind = Event::Stay;
        }
        events_.push_back(std::move(e));
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen != steps_) {
            events_.push_back({Event::Exit, it->second.trigger, it->second.a, it->second.b, {}, {}});
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
}

// Forgets the pairs this collider is in; with notify, both sides are told of the exit.
void PhysicsWorld::exitPairsOf(const Collider& c, bool notify) {
    bool any = false;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first == &c || it->first.second == &c) {
            if (notify) {
                events_.push_back({Event::Exit, it->second.trigger, it->second.a, it->second.b, {}, {}});
            }
            it = pairs_.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    // During a delivery the running loop picks the new events up itself; otherwise they go out at
    // once.
    if (any && !delivering_) {
        deliver();
    }
}

// Sends each queued event to both colliders' objects and to the objects of the bodies that own
// them. The flag keeps a hook that leads back here from starting a second loop over the same list.
void PhysicsWorld::deliver() {
    if (delivering_) {
        return;
    }
    delivering_ = true;
    // Hooks may add events (a collider disabled in a hook exits its pairs): the list may grow.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // A copy, because an event added by a hook may move the list's storage.
        const Event e = events_[i];
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) {
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            Ref<Collider> selfRef(self), otherRef(other);
            if (!selfRef || !otherRef) {
                break;
            }
            GameObject* targets[2] = {self->gameObject(), nullptr};
            // The body's object is told as well, but only if it is another one, so no component
            // hears of the same event twice from one side.
            if (Rigidbody* owner = self->state_->owner; owner && owner->gameObject() != targets[0]) {
                targets[1] = owner->gameObject();
            }
            Collision collision;
            if (!e.trigger) {
                Rigidbody* otherBody = other->state_->owner;
                collision.collider = other;
                collision.rigidbody = otherBody;
                collision.gameObject = other->gameObject();
                collision.transform = otherBody ? otherBody->transform() : other->transform();
                // Side 1 gets the mirror image: a relative velocity of (0, -5, 0) becomes (0, 5,
                // 0), normals turn round, and the two colliders of each contact change places.
                collision.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
                collision.contacts = e.contacts;
                if (side == 1) {
                    for (ContactPoint& cp : collision.contacts) {
                        cp.normal = -cp.normal;
                        std::swap(cp.thisCollider, cp.otherCollider);
                    }
                }
            }
            for (GameObject* target : targets) {
                if (!target || !otherRef) {
                    continue;
                }
                Ref<GameObject> alive(target);
                if (e.trigger) {
                    // Both tables are indexed by e.kind, so their order must match that of Event's
                    // kinds: Enter, Stay, Exit. The same holds for the collision tables below.
                    static const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
                    static const PhysicsHook hooks[] = {PhysicsHook::TriggerEnter, PhysicsHook::TriggerStay,
                                                        PhysicsHook::TriggerExit};
                    callOn(alive.get(), hooks[e.kind], names[e.kind], [&](Component& c) {
                        // Asked again for each component, since an earlier hook may have destroyed
                        // the other collider.
                        if (Collider* o = otherRef.get()) {
                            e.kind == Event::Enter  ? c.OnTriggerEnter(o)
                            : e.kind == Event::Stay ? c.OnTriggerStay(o)
                                                    : c.OnTriggerExit(o);
                        }
                    });
                } else {
                    static const char* names[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
                    static const PhysicsHook hooks[] = {PhysicsHook::CollisionEnter, PhysicsHook::CollisionStay,
                                                        PhysicsHook::CollisionExit};
                    callOn(alive.get(), hooks[e.kind], names[e.kind], [&](Component& c) {
                        e.kind == Event::Enter  ? c.OnCollisionEnter(&collision)
                        : e.kind == Event::Stay ? c.OnCollisionStay(&collision)
                                                : c.OnCollisionExit(&collision);
                    });
                }
            }
        }
    }
    // Emptied only after the loop, which goes by index and may see the list grow.
    events_.clear();
    delivering_ = false;
}

}  // namespace eng::detail
