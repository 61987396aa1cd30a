#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/PlayerItemsTemplate.h"

namespace eng {
class Transform;
}
class ShootControllerCharacter;

// The avatar's motor. Movement, swimming and animation arrive with the character; the flags the
// player model reads and the death pose are here.
class ThirdPersonCharacter : public eng::Component {
    ENGINE_COMPONENT(ThirdPersonCharacter)
public:
    // The motor in the loaded scenes; null when none.
    static ThirdPersonCharacter* instance();

    bool inWater = false;
    bool onWater = false;
    bool isGrounded = true;
    bool isMovig = false;
    // The first-person animation controller is in use.
    bool isStrafing = false;
    bool isAttack = false;
    bool inButtle = false;
    bool isSwitchingWeapon = false;
    bool jumping = false;
    bool isDiveRoll = false;

    // Camera pivots of the first- and third-person views.
    eng::Ref<eng::Transform> CameraPaviotFirst;
    eng::Ref<eng::Transform> CameraPaviotThird;
    // The animation-event relay on the model.
    eng::Ref<ShootControllerCharacter> shootControllerCharacter;

    // The equipped RightArm stack, else the BothArm one.
    ItemStack GetItemTemplate() const;

    void Jump();
    void DiveRoll();
    void AttackButtonClick();
    // Sets the avatar's heading in degrees, keeping its pitch and roll.
    void ApplyFirstRotation(float rot);
    void SetKinematic(bool value);
    void AddUnderwaterEffect();
    void RemoveUnderwaterEffect();
    void RemoveAllWaterEffect();

    void SetDeathAnim(bool on) { isDeath = on; }
    bool isDeath = false;

    static void reflect(eng::Reflector& r);
};
