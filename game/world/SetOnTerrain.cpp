/*
 * Drops an object onto the ground by casting a ray straight down from above it. FindPoint picks
 * the surface, and the static Set moves the object there, optionally tilts it and optionally pulls
 * it back to the player. The two parameterless methods, offered through reflection, feed the
 * component's own fields into that same static Set.
 */
#include "game/world/SetOnTerrain.h"

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/player/UserControlPerson.h"

ENGINE_REGISTER_COMPONENT_NAMED(MEditor::Helper::SetOnTerrain, eng::Component, "SetOnTerrain")

namespace MEditor::Helper {

namespace {

constexpr float kMostFromPlayer = 2;

// The ray is cast on all layers, so these tags alone decide what an object may rest on.
bool isGround(std::string_view tag) {
    return tag == "Map" || tag == "StaticResource" || tag == "House";
}

// The object itself and what hangs under it never count as ground for it.
bool isPartOf(const eng::GameObject* candidate, const eng::GameObject* obj) {
    for (const eng::GameObject* o = candidate; o; o = o->parent()) {
        if (o == obj) {
            return true;
        }
    }
    return false;
}

}  // namespace

void SetOnTerrain::reflect(eng::Reflector& r) {
    r.field("isRotate", &SetOnTerrain::isRotate);
    r.field("UpCorrect", &SetOnTerrain::UpCorrect);
    r.field("hightRaycast", &SetOnTerrain::hightRaycast);
    // Set is overloaded, so the cast is needed to pick the version without parameters.
    r.method("Set", static_cast<void (SetOnTerrain::*)()>(&SetOnTerrain::Set));
    r.method("SetChilds", &SetOnTerrain::SetChilds);
}

TerrainPoint SetOnTerrain::FindPoint(eng::GameObject* obj, float hight) {
    eng::Transform* t = obj->transform();
    // The fallback when no hit qualifies. Its normal is the object's own up, so a tilt in Set then
    // changes nothing, though UpCorrect still lifts the object.
    TerrainPoint found{t->position(), t->up()};
    const eng::Vector3 origin = t->position() + eng::Vector3::up() * hight;
    const std::vector<eng::RaycastHit> hits =
        eng::Physics::RaycastAll(origin, eng::Vector3::down(), eng::Physics::kInfinity, eng::kAllLayers);
    bool any = false;
    for (const eng::RaycastHit& hit : hits) {
        const eng::GameObject* owner = hit.collider ? hit.collider->gameObject() : nullptr;
        if (!owner || isPartOf(owner, obj) || !isGround(owner->tag())) {
            continue;
        }
        // The highest wins; on equal heights the first in hit order.
        if (!any || hit.point.y > found.point.y) {
            found = TerrainPoint{hit.point, hit.normal};
            any = true;
        }
    }
    return found;
}

void SetOnTerrain::Set(eng::GameObject* obj, float hight, bool isRotate, float UpCorrect, bool IsCorrect) {
    if (!obj) {
        return;
    }
    eng::Transform* t = obj->transform();
    const TerrainPoint ground = FindPoint(obj, hight);
    t->setPosition(ground.point + ground.normal * UpCorrect);
    if (isRotate) {
        // Applied on top of the current rotation, the turn from the old up to the normal tilts the
        // object without resetting its heading.
        t->setRotation(eng::Quaternion::fromToRotation(t->up(), ground.normal) * t->rotation());
    }
    if (!IsCorrect) {
        return;
    }
    if (UserControlPerson* player = UserControlPerson::instance()) {
        const eng::Vector3 at = player->position();
        // Measured after the lift, in all three axes, so a drop down a cliff counts as well as a
        // sideways distance.
        if (eng::Vector3::distance(t->position(), at) > kMostFromPlayer) {
            t->setPosition(at);
        }
    }
}

void SetOnTerrain::Set() {
    Set(gameObject(), hightRaycast, isRotate, UpCorrect, false);
}

void SetOnTerrain::SetChilds() {
    const auto& children = gameObject()->children();
    for (std::size_t i = children.size(); i-- > 0;) {
        Set(children[i].get(), hightRaycast, isRotate, UpCorrect, false);
    }
}

}  // namespace MEditor::Helper
