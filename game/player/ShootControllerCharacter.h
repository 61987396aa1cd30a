#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ThirdPersonCharacter;

// The relay on the avatar's model: the animator sits on the model, the motor on its parent, so the
// root motion and the clips' events come here first. It passes on the root motion and the end of a
// dive roll; the take and hide steps arrive with the equipment visuals, and for now each of those
// calls is recorded by name, in order.
class ShootControllerCharacter : public eng::Component {
    ENGINE_COMPONENT(ShootControllerCharacter)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<ThirdPersonCharacter> thirdPersonCharacter;

    void OnAnimatorMove() override;
    // Clip events.
    void OnDiveRollEnd();
    void MoveEnd();
    void TakeWeaponEvent() { calls.emplace_back("TakeWeaponEvent"); }
    void TakeWeaponEnd() { calls.emplace_back("TakeWeaponEnd"); }
    void HideWeaponEvent() { calls.emplace_back("HideWeaponEvent"); }
    void HideWeaponEnd() { calls.emplace_back("HideWeaponEnd"); }
    void HideTorchEnd() { calls.emplace_back("HideTorchEnd"); }

    std::vector<std::string> calls;

    void Awake() override;

private:
    ThirdPersonCharacter* motor();
};
