#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {
class BoxCollider;
class GameObject;
}  // namespace eng

namespace Veldrin::Building {

// A post at one end of a wall: a corner post where two walls meet, a straight one along a run, hidden
// where a neighbouring post already stands.
class WallBeam : public eng::Component {
    ENGINE_COMPONENT(WallBeam)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::GameObject> goAngle;  // may be none
    eng::Ref<eng::GameObject> goBeam;
    eng::Ref<WallBeam> collBeam;  // the neighbouring post this one gave way to
    eng::Ref<eng::BoxCollider> BC;
    float dist = 1;
    int Res1 = 0;
    int Res2 = 0;
    int Res3 = 0;

    void Awake() override;
    // Decides which post shows, from rays to the sides and through the wall.
    void UpdateBeam();
    // Both posts hidden, collider off (the wall became a ghost).
    void DisableBeam();

private:
    // 0 nothing, 1 a wall, 2 another post (kept in collBeam; the walk stops there).
    int ChechRay(eng::Vector3 origin, eng::Vector3 direction, float length);
    void decide();
    bool hasLivingNeighbour();
    void showCorner(eng::Vector3 localEuler);
    void showStraight();
    void setCollider(bool on);

    bool updating_ = false;
};

}  // namespace Veldrin::Building
