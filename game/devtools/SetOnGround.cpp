/*
 * Casts a ray down from an object and moves it to the hit height less coeff, either for the
 * component's own object or for each direct child.
 */
#include "game/devtools/SetOnGround.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

ENGINE_REGISTER_COMPONENT(SetOnGround, eng::Component)

void SetOnGround::reflect(eng::Reflector& r) {
    r.field("coeff", &SetOnGround::coeff);
    r.method("Set", &SetOnGround::Set);
    r.method("SetThis", &SetOnGround::SetThis);
}

void SetOnGround::Set() {
    eng::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Sink(*t->GetChild(i)->gameObject());
    }
}

void SetOnGround::SetThis() {
    Sink(*gameObject());
}

void SetOnGround::Sink(eng::GameObject& object) {
    eng::Transform* t = object.transform();
    // The ray starts at the object's own position, so ground above that point is not found.
    const auto hit = eng::Physics::Raycast(t->position(), eng::Vector3::down());
    // Nothing below: the object stays where the designer put it rather than falling to nowhere.
    if (!hit) {
        eng::Log::warning("SetOnGround: nothing below " + object.path() + "; it stays where it is");
        return;
    }
    eng::GameObject* ground = hit->collider->gameObject();
    // Logs the height of the ground object's transform, which can differ from the hit point used
    // below.
    eng::Log::info(ground->name() + " " + eng::detail::formatFloat(ground->transform()->position().y));
    const eng::Vector3 p = t->position();
    // Only the height changes: a hit at y = 3 with coeff 0.5 puts the object at 2.5.
    t->setPosition({p.x, hit->point.y - coeff, p.z});
}
