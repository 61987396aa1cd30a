#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class Bullet;

// The bow shot, driven by the bow clip's events through the model's relay: the draw shows the arrow in
// the hand and takes a projectile of that arrow from the pool; the release launches it from the bow,
// counts the shot, wears the bow, takes one arrow from the bag and, when the quiver's stack runs out,
// fills the quiver from the first stack of the same arrows. One per island scene.
class ShootController : public eng::Component {
    ENGINE_COMPONENT(ShootController)
public:
    static void reflect(eng::Reflector& r);

    // The component in the loaded scenes, found on first use; null when none.
    static ShootController* instance();

    // True without a shooting weapon; with one, when the quiver holds a stack whose arrows the bag
    // still has.
    static bool CanAttack();

    // Launch point at the bow.
    eng::Ref<eng::Transform> arrowPointT;
    eng::Transform* arrowPoint() const { return arrowPointT.get(); }
    // The arrows shown in the hand while drawing, each named like its item.
    std::vector<eng::Ref<eng::Transform>> arrowsT;
    // The projectile of the current draw.
    eng::Ref<eng::GameObject> bulletObj;
    eng::Ref<Bullet> bulletCmp;
    bool isShoot = false;

    // The hand arrow of the quiver's item; null when none matches.
    eng::Transform* arrowPlayer() const;

    // The bow clip's draw and release events.
    void ShootStart();
    void ShootEvent();

private:
    // Ends the draw: the hand arrow hidden, the projectile forgotten (it is still parked in the pool).
    void endDraw();

    eng::Ref<eng::Transform> shownArrow_;
};
