/*
 * Supplies physics tests with a component that records the contacts its object receives, and with
 * a fixture that builds scenes in one-line calls. A test places objects or boxes, adds a log where
 * it wants to watch contacts, advances the engine by fixed steps and then reads the log's public
 * fields. Enter and exit go into the ordered event list, while stay callbacks only raise a
 * counter, so the list doesn't grow with the number of steps.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes.h"
#include "tests/support/HeadlessFixture.h"

namespace physics_test {

// Every trigger and collision hook its object gets, as "TriggerEnter:Other", in order.
class ContactLog : public eng::Component {
    ENGINE_COMPONENT(ContactLog)
public:
    std::vector<std::string> events;
    std::vector<eng::Collision> collisions;
    void OnTriggerEnter(eng::Collider* other) override { note("TriggerEnter", other); }
    // Adds one only for a non-null collider; the collision stay hook raises the same counter.
    void OnTriggerStay(eng::Collider* other) override { stays += other != nullptr; }
    void OnTriggerExit(eng::Collider* other) override { note("TriggerExit", other); }
    void OnCollisionEnter(eng::Collision* c) override {
        note("CollisionEnter", c->collider);
        // Stores a copy, so a test can read the collision after the callback has returned.
        collisions.push_back(*c);
    }
    void OnCollisionStay(eng::Collision*) override { ++stays; }
    void OnCollisionExit(eng::Collision* c) override { note("CollisionExit", c->collider); }
    int stays = 0;

private:
    void note(const char* what, eng::Collider* other) {
        events.push_back(std::string(what) + ":" + (other ? other->gameObject()->name() : "null"));
    }
};

class PhysicsTest : public test::HeadlessTest {
protected:
    static eng::GameObject* place(const std::string& name, eng::Vector3 position) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->transform()->setPosition(position);
        return o;
    }
    static eng::BoxCollider* box(const std::string& name, eng::Vector3 position, eng::Vector3 size) {
        auto* b = place(name, position)->AddComponent<eng::BoxCollider>();
        b->size = size;
        return b;
    }
    // One fixed step per frame.
    void fixedSteps(int count) { engine().StepFrames(count, 0.02f); }
};

}  // namespace physics_test
