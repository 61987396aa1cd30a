#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class EquipmentManager;
class ThirdPersonCharacter;

// The relay on the avatar's model: the animator sits on the model, the motor on its parent, so the
// root motion and the clips' events come here first. It drives the interaction panel's action cycle
// (cool-down at a clip's start, the hit at its hit frame, the repeat or the end at its end), sets the
// clips' speed, passes on the root motion, the end of a dive roll and the bow's draw and release, and
// hands the take and hide clips' events to the equipment manager. The take and hide calls are also
// recorded by name, in order.
class ShootControllerCharacter : public eng::Component {
    ENGINE_COMPONENT(ShootControllerCharacter)
public:
    static void reflect(eng::Reflector& r);

    enum class EnumAnimationLayer { NONE = 0, ATTACK = 1, TAKE_RESOURCE = 2, SHOOT = 3 };

    eng::Ref<EquipmentManager> equipmentManager;
    eng::Ref<ThirdPersonCharacter> thirdPersonCharacter;

    void OnAnimatorMove() override;
    // Clip events.
    void OnActionStart();
    void OnActionEvent();
    void OnActionEnd();
    void OnAttackStart();
    void OnAttackEvent();
    void CorrectionAnimationSpeed();
    void ShootStart();
    void ShootEvent();
    void ShootEnd();
    void OnDiveRollEnd();
    void MoveEnd();
    void PlayerActionActionEvent() {}
    void SwitchAnimTake();
    void TakeWeaponEvent();
    void TakeWeaponEnd();
    void HideWeaponEvent();
    void HideWeaponEnd();
    void HideTorchEnd();

    // The time of the last event of that name in the clip layer 0 is moving to (the playing one when
    // it is not moving); 0 without a clip or an event of that name.
    float GetAnimationTime(std::string_view eventName);
    EnumAnimationLayer GetAnimationAction();

    std::vector<std::string> calls;

    void Awake() override;

private:
    ThirdPersonCharacter* motor();
    EquipmentManager* manager();
};
