/*
 * Gives game code one view of a rigid body whether or not Bullet holds one for it yet. Velocities
 * are stored in BodyState and passed on to the btRigidBody when there is one, while the getters
 * prefer the live body. Forces and requested poses are only noted in that state, for the physics
 * world to take up at its next step. The body joins the world when enabled and leaves it when
 * disabled or destroyed. The text form of the constraints is read and written here too.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(Rigidbody, Component)

namespace {
// format goes through this from the top, so a group must stand before its single axes: once those
// had claimed their bits, the group could no longer match.
constexpr std::pair<std::string_view, RigidbodyConstraints> kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
};
}  // namespace

// Tries a number first, then names joined by '|'. `out` is set only on success, so a bad value
// leaves the old one. "FreezeRotationX|FreezeRotationZ" gives 16 | 64 = 80.
bool FieldTraits<RigidbodyConstraints>::parse(const FieldInput& in, RigidbodyConstraints& out,
                                              const RefResolver&, std::string& error) {
    std::string_view text = detail::trim(in.value);
    int number = 0;
    if (detail::parseInteger(text, number)) {
        // FreezeAll covers bits 1 to 6, 126 in all. 1 is refused because bit 0 has no use, and so
        // is a negative number, since its sign bit is set.
        if (number & ~static_cast<int>(RigidbodyConstraints::FreezeAll)) {
            error = "constraints " + in.value + " has bits no constraint uses";
            return false;
        }
        out = static_cast<RigidbodyConstraints>(number);
        return true;
    }
    RigidbodyConstraints result = RigidbodyConstraints::None;
    while (true) {
        const std::size_t bar = text.find('|');
        // Without a bar the whole rest is the name. A trailing bar leaves an empty name, which no
        // entry matches, so the text is refused.
        const std::string_view name = detail::trim(text.substr(0, bar));
        bool known = false;
        for (const auto& [entry, value] : kConstraintNames) {
            if (entry == name) {
                result = result | value;
                known = true;
            }
        }
        if (!known) {
            error = "unknown constraint \"" + std::string(name) + "\"";
            return false;
        }
        if (bar == std::string_view::npos) {
            break;
        }
        text = text.substr(bar + 1);
    }
    out = result;
    return true;
}

// Takes whole matches and strikes out their bits, so no axis is named twice: 30 becomes
// FreezePosition (14), then FreezeRotationX (16).
std::string FieldTraits<RigidbodyConstraints>::format(RigidbodyConstraints c) {
    std::string text;
    int left = static_cast<int>(c);
    // Whole groups first, so FreezeAll reads as one name.
    for (const auto& [name, value] : kConstraintNames) {
        const int bits = static_cast<int>(value);
        if (bits != 0 && (left & bits) == bits) {
            text += (text.empty() ? "" : "|") + std::string(name);
            left &= ~bits;
        }
    }
    return text.empty() ? "None" : text;
}

void Rigidbody::reflect(Reflector& r) {
    r.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("constraints", &Rigidbody::constraints)
        .method("WakeUp", &Rigidbody::WakeUp)
        .method("Sleep", &Rigidbody::Sleep);
}

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {}

Rigidbody::~Rigidbody() {
    if (auto world = state_->world.lock()) {
        world->remove(*this);
    }
}

void Rigidbody::OnEnable() {
    if (auto world = detail::PhysicsWorld::current(true)) {
        world->add(*this);
    }
}

void Rigidbody::OnDisable() {
    if (auto world = state_->world.lock()) {
        world->remove(*this);
    }
}

Vector3 Rigidbody::velocity() const {
    return state_->body ? detail::ours(state_->body->getLinearVelocity()) : state_->velocity;
}

void Rigidbody::setVelocity(Vector3 v) {
    state_->velocity = v;
    if (state_->body) {
        state_->body->setLinearVelocity(detail::bt(v));
        // Bullet does not move a sleeping body, so a real velocity has to wake it; setting zero
        // leaves it asleep.
        if (v.sqrMagnitude() > 0) {
            state_->body->activate(true);
        }
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return state_->body ? detail::ours(state_->body->getAngularVelocity()) : state_->angularVelocity;
}

void Rigidbody::setAngularVelocity(Vector3 v) {
    state_->angularVelocity = v;
    if (state_->body) {
        state_->body->setAngularVelocity(detail::bt(v));
        if (v.sqrMagnitude() > 0) {
            state_->body->activate(true);
        }
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) {
        return;
    }
    // Keeps the impulse from dividing by zero when the mass is 0 or below. With mass 2, an impulse
    // of 6 adds 3 to the velocity and an acceleration of 5 adds a force of 10.
    const float m = mass > 0 ? mass : 1e-7f;
    switch (mode) {
        case ForceMode::Force:
            state_->force += force;
            break;
        case ForceMode::Acceleration:
            state_->force += force * m;
            break;
        case ForceMode::Impulse:
            setVelocity(velocity() + force / m);
            break;
        case ForceMode::VelocityChange:
            setVelocity(velocity() + force);
            break;
    }
    // Force and Acceleration touch only the stored sum, so nothing before this would wake a
    // sleeping body.
    WakeUp();
}

void Rigidbody::MovePosition(Vector3 p) {
    state_->hasMove = true;
    state_->move = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    state_->hasTurn = true;
    state_->turn = q.normalized();
}

void Rigidbody::ResetInertiaTensor() {
    // Applying the settings afresh works the inertia out from the shape again.
    state_->mass = -1;
    if (auto world = state_->world.lock(); world && state_->body) {
        world->syncOne(*this);
    }
}

// Once there is a body its pose is the answer, so a transform moved since the last sync does not
// show here.
Vector3 Rigidbody::position() const {
    return state_->body ? detail::ours(state_->body->getWorldTransform().getOrigin())
                        : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    return state_->body ? detail::ours(state_->body->getWorldTransform().getRotation())
                        : transform()->rotation();
}

void Rigidbody::WakeUp() {
    if (state_->body && !isKinematic) {
        state_->body->activate(true);
    }
}

void Rigidbody::Sleep() {
    if (state_->body && !isKinematic) {
        // Cleared so that the body does not carry on with its old motion when it is woken.
        state_->body->setLinearVelocity(btVector3(0, 0, 0));
        state_->body->setAngularVelocity(btVector3(0, 0, 0));
        state_->body->setActivationState(ISLAND_SLEEPING);
    }
}

bool Rigidbody::IsSleeping() const {
    return state_->body && state_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace eng
