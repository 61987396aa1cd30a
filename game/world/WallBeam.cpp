#include "game/world/WallBeam.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::WallBeam, eng::Component, "WallBeam")

namespace Veldrin::Building {

namespace {

bool contains(const std::string& text, std::string_view word) {
    return text.find(word) != std::string::npos;
}

void show(const eng::Ref<eng::GameObject>& post, bool visible) {
    if (post) {
        post->SetActive(visible);
    }
}

bool visible(const eng::Ref<eng::GameObject>& post) {
    return post && post->activeSelf();
}

}  // namespace

void WallBeam::reflect(eng::Reflector& r) {
    r.field("goAngle", &WallBeam::goAngle)
        .field("goBeam", &WallBeam::goBeam)
        .field("collBeam", &WallBeam::collBeam)
        .field("dist", &WallBeam::dist)
        .field("Res1", &WallBeam::Res1)
        .field("Res2", &WallBeam::Res2)
        .field("Res3", &WallBeam::Res3)
        .method("UpdateBeam", &WallBeam::UpdateBeam)
        .method("DisableBeam", &WallBeam::DisableBeam);
}

void WallBeam::Awake() {
    BC = eng::Ref<eng::BoxCollider>(GetComponent<eng::BoxCollider>());
}

int WallBeam::ChechRay(eng::Vector3 origin, eng::Vector3 direction, float length) {
    // Triggers count too: a post's collider may be one, and a wall's box is what the ray looks for.
    const std::vector<eng::RaycastHit> hits = eng::Physics::RaycastAll(
        origin, direction, length, eng::kAllLayers, eng::QueryTriggerInteraction::Collide);
    int result = 0;
    for (const eng::RaycastHit& hit : hits) {
        const eng::Collider* c = hit.collider;
        if (!c || !c->gameObject()) {
            continue;
        }
        if (c->CompareTag("House")) {
            if (contains(c->gameObject()->name(), "Wall")) {
                result = 1;
            }
        } else if (contains(c->tag(), "HouseWallBean") && c->gameObject() != gameObject()) {
            collBeam = eng::Ref<WallBeam>(c->GetComponent<WallBeam>());
            return 2;
        }
    }
    return result;
}

bool WallBeam::hasLivingNeighbour() {
    // A neighbour parked back in the pool is as gone as a destroyed one.
    if (collBeam && !collBeam->gameObject()->activeInHierarchy()) {
        collBeam.reset();
    }
    return static_cast<bool>(collBeam);
}

void WallBeam::UpdateBeam() {
    // A post already deciding further up a chain of give-ways is not asked again: two posts that
    // still see each other (through a second collider) would hand the decision back and forth.
    if (updating_) {
        return;
    }
    updating_ = true;
    decide();
    updating_ = false;
}

void WallBeam::decide() {
    const eng::Transform* t = transform();
    const eng::Vector3 at = t->position();
    const eng::Vector3 right = t->right();
    const eng::Vector3 forward = t->forward();
    Res1 = ChechRay(at, right, dist);
    Res2 = ChechRay(at, -right, dist);
    Res3 = ChechRay(at + forward * (dist / 3), -forward, dist * 1.5f);

    show(goAngle, false);
    show(goBeam, false);
    if (Res1 == 2 || Res2 == 2 || Res3 == 2) {
        // Give way: with this collider out of the world the neighbour decides as if alone.
        setCollider(false);
        if (collBeam) {
            collBeam->UpdateBeam();
        }
        return;
    }
    if ((Res1 != 0 || Res2 != 0 || Res3 != 0) && !hasLivingNeighbour()) {
        if (Res1 == 1 && Res2 == 0 && Res3 == 0) {
            showCorner({0, 0, 0});
        } else if (Res1 == 0 && Res2 == 1 && Res3 == 0) {
            showCorner({0, -90, 0});
        } else {
            showStraight();
        }
    }
    setCollider(visible(goAngle) || visible(goBeam));
}

void WallBeam::DisableBeam() {
    show(goAngle, false);
    show(goBeam, false);
    setCollider(false);
}

void WallBeam::showCorner(eng::Vector3 localEuler) {
    if (!goAngle) {
        showStraight();
        return;
    }
    goAngle->transform()->setLocalEulerAngles(localEuler);
    show(goAngle, true);
    show(goBeam, false);
}

void WallBeam::showStraight() {
    show(goBeam, true);
    show(goAngle, false);
}

void WallBeam::setCollider(bool on) {
    if (BC) {
        BC->setEnabled(on);
    }
}

}  // namespace Veldrin::Building
