/*
 * Drops, pushes, teleports and overlaps rigid bodies and checks where they end up and which
 * contact hooks they receive. The tests set up objects through ball and box, advance the world
 * with fixedSteps at 0.02 s a step, then compare transforms and velocities with hand-computed
 * values. Changes made by code between steps mostly show their effect at the next step, so the
 * number of steps before each check matters. Hook tests attach a ContactLog to both sides and
 * compare its list of events, which catches repeats and wrong order as well as missing calls.
 */
#include <cmath>

#include "engine/core/Time.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {

namespace {

using eng::ForceMode;
using eng::GameObject;
using eng::Rigidbody;
using eng::RigidbodyConstraints;
using eng::Vector3;

using Events = std::vector<std::string>;

// Makes a ball one unit across and returns its body, so that a test can still set gravity, mass or
// constraints before the first step runs.
Rigidbody* ball(const std::string& name, Vector3 at, bool kinematic) {
    GameObject* o = GameObject::Create(name);
    o->transform()->setPosition(at);
    o->AddComponent<eng::SphereCollider>()->radius = 0.5f;
    auto* body = o->AddComponent<Rigidbody>();
    body->isKinematic = kinematic;
    return body;
}

}  // namespace

TEST_F(PhysicsTest, ABodyFallsUnderGravityUnlessKinematicWithoutGravityOrFrozen) {
    struct Case {
        const char* name;
        bool kinematic;
        bool gravity;
        RigidbodyConstraints constraints;
        // Free fall from rest: half of 9.81 times one second squared is about 4.9.
        float fallen;  // after one second
    };
    const Case cases[] = {
        {"dynamic", false, true, RigidbodyConstraints::None, 4.9f},
        {"kinematic", true, true, RigidbodyConstraints::None, 0},
        {"no gravity", false, false, RigidbodyConstraints::None, 0},
        {"frozen height", false, true, RigidbodyConstraints::FreezePositionY, 0},
        {"frozen turn only", false, true, RigidbodyConstraints::FreezeRotation, 4.9f},
    };
    std::vector<Rigidbody*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Balls one unit wide stand 5 apart, so none can touch another and disturb its fall.
        Rigidbody* b = ball(cases[i].name, {5.0f * static_cast<float>(i), 10, 0}, cases[i].kinematic);
        b->useGravity = cases[i].gravity;
        b->constraints = cases[i].constraints;
        bodies.push_back(b);
    }
    // 50 steps of 0.02 s make the one second that the table's distances assume.
    fixedSteps(50);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The tolerance leaves room for stepwise integration: adding gravity to the velocity
        // before each move gives 9.81 * 0.0004 * 1275, about 5.0 instead of 4.9.
        EXPECT_NEAR(10 - bodies[i]->transform()->position().y, cases[i].fallen, 0.15f);
        EXPECT_NEAR(bodies[i]->position().y, bodies[i]->transform()->position().y, 1e-5f);
        // After exactly one second the speed g * t is twice the distance g * t * t / 2, so the
        // same column serves for both. With another step count this would not hold.
        EXPECT_NEAR(-bodies[i]->velocity().y, cases[i].fallen * 2, 0.3f);
    }
    // A falling body lands on the ground and stays there.
    box("Ground", {0, -0.5f, 0}, {40, 1, 10});
    // The first ball has about 4.6 left to fall at nearly 10 m/s, so it lands in under half a
    // second and has the rest of the two seconds to settle.
    fixedSteps(100);
    // The ground's top is at y = 0, so a resting ball's centre is one radius above it.
    EXPECT_NEAR(bodies[0]->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(bodies[0]->velocity().magnitude(), 0, 0.05f);
}

TEST_F(PhysicsTest, ForceModesChangeTheVelocityByWhatTheyPromise) {
    struct Case {
        ForceMode mode;
        float speed;  // after one step of 0.02 s for 10 units on a 2 kg body
    };
    // Force gives 10 / 2 * 0.02 = 0.1 and Acceleration leaves out the mass, 10 * 0.02 = 0.2.
    // Impulse leaves out the time, 10 / 2 = 5, and VelocityChange leaves out both.
    const Case cases[] = {{ForceMode::Force, 0.1f},
                          {ForceMode::Acceleration, 0.2f},
                          {ForceMode::Impulse, 5},
                          {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* b = ball("Pushed", {0, 0, 0}, false);
        b->useGravity = false;
        b->mass = 2;
        fixedSteps(1);
        b->AddForce({10, 0, 0}, c.mode);
        fixedSteps(1);
        EXPECT_NEAR(b->velocity().x, c.speed, 1e-4f);
        // Continuous modes last one step only.
        fixedSteps(1);
        // A force still acting would have doubled the first speed to 0.2 by now.
        EXPECT_NEAR(b->velocity().x, c.speed, 1e-4f);
        // The next case puts its ball at the same place, so this one must be gone before another
        // step runs.
        DestroyImmediate(b->gameObject());
    }
    // A velocity set by code moves the transform; kinematic bodies take no force.
    Rigidbody* b = ball("Thrown", {0, 0, 0}, false);
    b->useGravity = false;
    b->setVelocity({0, 0, 5});
    fixedSteps(10);
    // 5 m/s over 10 steps of 0.02 s is 1 m.
    EXPECT_NEAR(b->transform()->position().z, 1, 1e-3f);
    b->isKinematic = true;
    b->AddForce({0, 0, 100}, ForceMode::VelocityChange);
    // Taken after the switch to kinematic. The old 5 m/s alone would carry the body another 0.5 in
    // five steps, so this checks that it no longer coasts as well as that the new force is
    // ignored.
    const float z = b->transform()->position().z;
    fixedSteps(5);
    EXPECT_NEAR(b->transform()->position().z, z, 1e-3f);
}

TEST_F(PhysicsTest, KinematicMovesPushAndTeleportsByTransform) {
    Rigidbody* pusher = ball("Pusher", {0, 0.5f, 0}, true);
    Rigidbody* pushed = ball("Pushed", {1.5f, 0.5f, 0}, false);
    pushed->useGravity = false;
    // Only movement along x stays free, so the push cannot send the ball off sideways or upwards.
    pushed->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ |
                          RigidbodyConstraints::FreezeRotation;
    for (int i = 1; i <= 25; ++i) {
        // A tenth of a unit per step is a speed of 5 m/s. The balls touch when their centres are 1
        // apart, so contact comes after the first half unit.
        pusher->MovePosition({0.1f * static_cast<float>(i), 0.5f, 0});
        fixedSteps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 2.5f, 1e-4f);
    // With the pusher at 2.5 the other centre belongs at 3.5 or beyond; 3.4 allows for a slight
    // overlap.
    EXPECT_GT(pushed->transform()->position().x, 3.4f) << "pushed ahead of the kinematic ball";
    EXPECT_NEAR(pushed->transform()->position().y, 0.5f, 1e-4f) << "frozen axes stay";
    EXPECT_NEAR(pushed->transform()->position().z, 0, 1e-4f);
    // Moved by code between steps: the body goes there.
    pushed->setVelocity(Vector3::zero());
    // The velocity is zeroed first because the step that takes up the new position also moves the
    // body: at 5 m/s it would end 0.1 away from -20.
    pushed->transform()->setPosition({-20, 0.5f, 0});
    fixedSteps(1);
    EXPECT_NEAR(pushed->position().x, -20, 1e-4f);
    EXPECT_NEAR(pushed->transform()->position().x, -20, 1e-4f);
    // A dynamic MovePosition is a teleport at the next step.
    pushed->MovePosition({-30, 0.5f, 0});
    // Until a step runs, the request leaves the transform where it was.
    EXPECT_NEAR(pushed->transform()->position().x, -20, 1e-4f);
    fixedSteps(1);
    EXPECT_NEAR(pushed->transform()->position().x, -30, 1e-3f);
    // Asleep and awake.
    pushed->Sleep();
    EXPECT_TRUE(pushed->IsSleeping());
    pushed->WakeUp();
    EXPECT_FALSE(pushed->IsSleeping());
}

TEST_F(PhysicsTest, ConstraintsReadFromContentByMemberNames) {
    Rigidbody* b = ball("Read", {0, 0, 0}, false);
    struct Case {
        const char* text;
        bool ok;
        RigidbodyConstraints value;
        // What getField gives back, which is a normal form and not the text read: spaces are
        // dropped and full groups merge into one name, as FreezePosition with FreezeRotation
        // becomes FreezeAll. Null for refused texts, where it is not compared.
        const char* written;
    };
    // A number is accepted if it stands for a known combination, as 112 does for FreezeRotation,
    // while 1 is refused. One unknown name or a trailing bar fails the whole text.
    const Case cases[] = {
        {"FreezeRotationX|FreezeRotationZ", true,
         RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ,
         "FreezeRotationX|FreezeRotationZ"},
        {" FreezeRotation | FreezePositionY ", true,
         RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY,
         "FreezeRotation|FreezePositionY"},
        {"FreezePosition|FreezeRotation", true, RigidbodyConstraints::FreezeAll, "FreezeAll"},
        {"None", true, RigidbodyConstraints::None, "None"},
        {"112", true, RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
        {"FreezeRotationW", false, RigidbodyConstraints::None, nullptr},
        {"FreezeRotationX|", false, RigidbodyConstraints::None, nullptr},
        {"1", false, RigidbodyConstraints::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset so that a value left by the previous case cannot satisfy this one.
        b->constraints = RigidbodyConstraints::None;
        EXPECT_EQ(b->setField("constraints", c.text), c.ok);
        if (c.ok) {
            EXPECT_EQ(b->constraints, c.value);
            EXPECT_EQ(b->getField("constraints"), c.written);
        }
    }
    EXPECT_TRUE(b->setField("isKinematic", "true"));
    EXPECT_TRUE(b->setField("mass", "3"));
    EXPECT_TRUE(b->isKinematic);
    EXPECT_EQ(b->mass, 3);
}

TEST_F(PhysicsTest, TriggersEnterAndExitOncePerOverlap) {
    auto* zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    Rigidbody* visitor = ball("Visitor", {-5, 0, 0}, true);
    auto* visitorLog = visitor->gameObject()->AddComponent<ContactLog>();
    // A static collider alone does not trigger.
    box("Rock", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});

    fixedSteps(3);
    // The rock has overlapped the zone from the start, but neither has a body, so the pair reports
    // nothing.
    EXPECT_TRUE(zoneLog->events.empty());
    visitor->transform()->setPosition({0, 0, 0});
    fixedSteps(5);
    EXPECT_EQ(zoneLog->events, (Events{"TriggerEnter:Visitor"}));
    EXPECT_EQ(visitorLog->events, (Events{"TriggerEnter:Zone"}));
    // Of the five steps the first reports the enter and the other four a stay.
    EXPECT_EQ(zoneLog->stays, 4);
    visitor->transform()->setPosition({5, 0, 0});
    fixedSteps(3);
    EXPECT_EQ(zoneLog->events, (Events{"TriggerEnter:Visitor", "TriggerExit:Visitor"}));
    EXPECT_EQ(visitorLog->events, (Events{"TriggerEnter:Zone", "TriggerExit:Zone"}));

    // Leaving by being switched off, and by being destroyed, exits once too.
    zoneLog->events.clear();
    visitor->transform()->setPosition({0, 0, 0});
    fixedSteps(2);
    // The visitor has not moved, so the exit must come from the collider being switched off.
    visitor->gameObject()->GetComponent<eng::SphereCollider>()->setEnabled(false);
    fixedSteps(2);
    EXPECT_EQ(zoneLog->events, (Events{"TriggerEnter:Visitor", "TriggerExit:Visitor"}));
    zoneLog->events.clear();
    visitor->gameObject()->GetComponent<eng::SphereCollider>()->setEnabled(true);
    fixedSteps(2);
    // The exit still has to carry the visitor's name although its object is being destroyed.
    Destroy(visitor->gameObject());
    fixedSteps(3);
    EXPECT_EQ(zoneLog->events, (Events{"TriggerEnter:Visitor", "TriggerExit:Visitor"}));

    // Layers switched apart do not trigger.
    zoneLog->events.clear();
    Rigidbody* ghost = ball("Ghost", {0, 0, 0}, true);
    // The layer is set and the pair switched apart before any step runs, so the overlap is never
    // seen while the layers still meet.
    ghost->gameObject()->setLayer(9);
    eng::Physics::IgnoreLayerCollision(0, 9);
    // Asked in the opposite order to show that the setting belongs to the pair.
    EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(9, 0));
    fixedSteps(3);
    EXPECT_TRUE(zoneLog->events.empty());
    eng::Physics::IgnoreLayerCollision(0, 9, false);
    // The ghost has not moved: an overlap that already exists is reported as an enter once its
    // layers may meet again.
    fixedSteps(2);
    EXPECT_EQ(zoneLog->events, (Events{"TriggerEnter:Ghost"}));
}

// Destroys the other side's object from inside the hook.
class Destroyer : public eng::Component {
    ENGINE_COMPONENT(Destroyer)
public:
    // A ContactLog sits on the same object and must still be able to record this contact,
    // whichever of the two hooks runs first.
    void OnTriggerEnter(eng::Collider* other) override {
        eng::Destroy(other->gameObject());
        ++entered;
    }
    int entered = 0;
};
ENGINE_REGISTER_COMPONENT(Destroyer, eng::Component)

TEST_F(PhysicsTest, AHookMayDestroyWhatItMet) {
    auto* zone = box("Pit", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    auto* destroyer = zone->gameObject()->AddComponent<Destroyer>();
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    // The Refs turn false once their objects are gone, so they can be tested after the steps, when
    // a plain pointer would dangle.
    eng::Ref<GameObject> a(ball("A", {0, 0, 0}, false)->gameObject());
    eng::Ref<GameObject> b(ball("B", {0.2f, 0, 0}, false)->gameObject());
    fixedSteps(3);
    // Each ball is met once; being destroyed in the hook must not bring a second enter.
    EXPECT_EQ(destroyer->entered, 2);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(zoneLog->events.size(), 4u) << "two enters and two exits";
}

TEST_F(PhysicsTest, CollisionsEnterAndExitWithContactsSeenFromEachSide) {
    auto* ground = box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
    Rigidbody* rock = ball("Rock", {0, 1, 0}, false);
    auto* rockLog = rock->gameObject()->AddComponent<ContactLog>();
    // The rock's underside starts 0.5 above the ground and gets there in about 0.32 s, some 16 of
    // the 40 steps. The rest leaves time for stays.
    fixedSteps(40);
    EXPECT_EQ(rockLog->events, (Events{"CollisionEnter:Ground"}));
    EXPECT_EQ(groundLog->events, (Events{"CollisionEnter:Rock"}));
    EXPECT_GT(rockLog->stays, 5);
    ASSERT_EQ(rockLog->collisions.size(), 1u);
    const eng::Collision& hit = rockLog->collisions[0];
    EXPECT_EQ(hit.collider, ground);
    // The ground has no body, so only the collider identifies it; the ground's own record names
    // the rock's body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_FALSE(hit.contacts.empty());
    // The normal points towards the side that receives the event, which is why the ground's record
    // below has the opposite sign.
    EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3f) << "from the ground towards the rock";
    EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.05f);
    // This is the approach speed, about 3 m/s after the half metre fall. A value taken after the
    // contact was resolved would be near zero.
    EXPECT_LT(hit.relativeVelocity.y, -1) << "the rock came down";
    EXPECT_NEAR(groundLog->collisions[0].contacts[0].normal.y, -1, 1e-3f);
    EXPECT_EQ(groundLog->collisions[0].rigidbody, rock);
    rock->transform()->setPosition({0, 5, 0});
    fixedSteps(2);
    EXPECT_EQ(rockLog->events, (Events{"CollisionEnter:Ground", "CollisionExit:Ground"}));
    EXPECT_EQ(groundLog->events, (Events{"CollisionEnter:Rock", "CollisionExit:Rock"}));
}

TEST_F(PhysicsTest, AChildColliderReportsToItsBodysObjectToo) {
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->setPosition({0, 3, 0});
    cart->AddComponent<Rigidbody>();
    auto* cartLog = cart->AddComponent<ContactLog>();
    GameObject* wheel = GameObject::Create("Wheel");
    // The wheel gets no body of its own, so its collider acts as part of the cart's body.
    wheel->transform()->SetParent(cart->transform());
    wheel->transform()->setLocalPosition({0, -1, 0});
    wheel->AddComponent<eng::SphereCollider>();
    auto* wheelLog = wheel->AddComponent<ContactLog>();
    box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    fixedSteps(60);
    EXPECT_EQ(wheelLog->events, (Events{"CollisionEnter:Ground"}));
    EXPECT_EQ(cartLog->events, (Events{"CollisionEnter:Ground"}));
    // The wheel rests one radius, 0.5, above the ground and the cart sits 1 above the wheel.
    EXPECT_NEAR(cart->transform()->position().y, 1.5f, 0.05f);
    EXPECT_NEAR(wheel->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, GravityIsSetForTheWorld) {
    EXPECT_EQ(eng::Physics::gravity(), (Vector3{0, -9.81f, 0}));
    eng::Physics::setGravity({0, 0, 0});
    Rigidbody* b = ball("Floating", {0, 0, 0}, false);
    fixedSteps(10);
    EXPECT_NEAR(b->transform()->position().y, 0, 1e-5f);
    eng::Physics::setGravity({0, 9.81f, 0});
    fixedSteps(10);
    // Ten steps upwards give about 9.81 * 0.2 * 0.2 / 2 = 0.2. The body has been at rest, so the
    // new gravity must reach idle bodies too.
    EXPECT_GT(b->transform()->position().y, 0.1f);
}

}  // namespace physics_test
