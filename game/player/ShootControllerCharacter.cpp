/*
 * Passes the model's animation events on to the motor, the equipment manager, the interaction
 * panel and the bow. The motor is looked up among the parents and the manager is taken from it,
 * both kept once found. An action or attack start marks the motor as attacking and gives the panel
 * the time of the coming hit event, the hit event triggers the panel's action, and the bow clip's
 * events go to the ShootController. CorrectionAnimationSpeed sets the playback speed from the
 * animation state, or from the player's action when no known state is playing.
 */
#include "game/player/ShootControllerCharacter.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/DefaultCollection.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/player/EquipmentManager.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInteraction.h"
#include "game/player/ShootController.h"
#include "game/player/ThirdPersonCharacter.h"

ENGINE_REGISTER_COMPONENT(ShootControllerCharacter, eng::Component)

void ShootControllerCharacter::reflect(eng::Reflector& r) {
    r.field("equipmentManager", &ShootControllerCharacter::equipmentManager)
        .field("thirdPersonCharacter", &ShootControllerCharacter::thirdPersonCharacter);
    // OnActionEvent and OnAttackEvent are also the texts GetAnimationTime compares with the clip's
    // function names, so renaming either means changing the registration, the lookup and the clips
    // together.
    r.method("OnDiveRollEnd", &ShootControllerCharacter::OnDiveRollEnd)
        .method("MoveEnd", &ShootControllerCharacter::MoveEnd)
        .method("OnActionStart", &ShootControllerCharacter::OnActionStart)
        .method("OnActionEvent", &ShootControllerCharacter::OnActionEvent)
        .method("OnActionEnd", &ShootControllerCharacter::OnActionEnd)
        .method("OnAttackStart", &ShootControllerCharacter::OnAttackStart)
        .method("OnAttackEvent", &ShootControllerCharacter::OnAttackEvent)
        .method("CorrectionAnimationSpeed", &ShootControllerCharacter::CorrectionAnimationSpeed)
        .method("ShootStart", &ShootControllerCharacter::ShootStart)
        .method("ShootEvent", &ShootControllerCharacter::ShootEvent)
        .method("ShootEnd", &ShootControllerCharacter::ShootEnd)
        .method("PlayerActionActionEvent", &ShootControllerCharacter::PlayerActionActionEvent)
        .method("SwitchAnimTake", &ShootControllerCharacter::SwitchAnimTake)
        .method("TakeWeaponEvent", &ShootControllerCharacter::TakeWeaponEvent)
        .method("TakeWeaponEnd", &ShootControllerCharacter::TakeWeaponEnd)
        .method("HideWeaponEvent", &ShootControllerCharacter::HideWeaponEvent)
        .method("HideWeaponEnd", &ShootControllerCharacter::HideWeaponEnd)
        .method("HideTorchEnd", &ShootControllerCharacter::HideTorchEnd);
}

void ShootControllerCharacter::Awake() {
    // Called for its side effect: the motor is found and kept before the first event needs it.
    motor();
}

ThirdPersonCharacter* ShootControllerCharacter::motor() {
    if (!thirdPersonCharacter) {
        // The search starts at this object itself and goes up, so the nearest motor wins. When
        // none is found nothing is kept, and the next call searches again.
        for (eng::Transform* t = transform(); t; t = t->parent()) {
            if (ThirdPersonCharacter* found = t->gameObject()->GetComponent<ThirdPersonCharacter>()) {
                thirdPersonCharacter = eng::Ref<ThirdPersonCharacter>(found);
                break;
            }
        }
    }
    return thirdPersonCharacter.get();
}

EquipmentManager* ShootControllerCharacter::manager() {
    if (!equipmentManager) {
        // A manager set through the field is used as it is; the motor's one only fills an unset
        // reference.
        if (ThirdPersonCharacter* character = motor()) {
            equipmentManager = character->equipmentManager;
        }
    }
    return equipmentManager.get();
}

void ShootControllerCharacter::SwitchAnimTake() {
    // The call is noted before the motor is looked up, so the list also shows events that had no
    // receiver.
    calls.emplace_back("SwitchAnimTake");
    if (ThirdPersonCharacter* character = motor()) {
        character->SwitchAnimTake();
    }
}

void ShootControllerCharacter::TakeWeaponEvent() {
    calls.emplace_back("TakeWeaponEvent");
    if (EquipmentManager* equipment = manager()) {
        equipment->TakeWeaponEvent();
    }
}

void ShootControllerCharacter::HideWeaponEvent() {
    calls.emplace_back("HideWeaponEvent");
    if (EquipmentManager* equipment = manager()) {
        equipment->HideWeaponEvent();
    }
}

void ShootControllerCharacter::TakeWeaponEnd() {
    calls.emplace_back("TakeWeaponEnd");
    if (EquipmentManager* equipment = manager()) {
        equipment->SwitchWeaponEnd();
    }
}

void ShootControllerCharacter::HideWeaponEnd() {
    calls.emplace_back("HideWeaponEnd");
    ThirdPersonCharacter* character = motor();
    if (EquipmentManager* equipment = manager()) {
        // The switch must end before isSwitchingWeapon is read below, because ending it may
        // already start the waiting take and a second announcement would then repeat it.
        equipment->SwitchWeaponEnd();
    }
    // The held item is announced again to start a take that waited for this hide, unless the end
    // already started it.
    if (character && !character->isSwitchingWeapon) {
        if (const ItemStack held = character->GetItemTemplate()) {
            WorldEvents::ItemEqip(held);
        }
    }
    if (character) {
        // Comes last, after the held item has had its chance to start a take.
        character->HideToEnd();
    }
}

// Ends the switch like HideWeaponEnd, but does not announce the held item again.
void ShootControllerCharacter::HideTorchEnd() {
    calls.emplace_back("HideTorchEnd");
    if (EquipmentManager* equipment = manager()) {
        equipment->SwitchWeaponEnd();
    }
    if (ThirdPersonCharacter* character = motor()) {
        character->HideToEnd();
    }
}

void ShootControllerCharacter::OnAnimatorMove() {
    if (ThirdPersonCharacter* character = motor()) {
        character->OnAnimatorMove();
    }
}

void ShootControllerCharacter::OnDiveRollEnd() {
    if (ThirdPersonCharacter* character = motor()) {
        character->isDiveRoll = false;
    }
}

void ShootControllerCharacter::MoveEnd() {
    if (ThirdPersonCharacter* character = motor()) {
        character->MoveEnd();
    }
}

// ---------------------------------------------------------------------------------------------------
// The action cycle

void ShootControllerCharacter::OnActionStart() {
    if (PanelInteraction* panel = PanelInteraction::instance()) {
        // The panel learns at the start how far into the clip the action event lies; 0 means that
        // no such event was found.
        panel->ActionStart(GetAnimationTime("OnActionEvent"));
    }
    if (ThirdPersonCharacter* character = motor()) {
        character->isAttack = true;
    }
}

void ShootControllerCharacter::OnAttackStart() {
    if (ThirdPersonCharacter* character = motor()) {
        character->isAttack = true;
    }
    PanelInteraction* panel = PanelInteraction::instance();
    if (panel) {
        // The attack type is set before the listeners hear of the attack and before the panel's
        // action starts, so both come after the choice.
        panel->SetAttackType();
    }
    WorldEvents::OnAttack(true);
    if (panel) {
        panel->ActionStart(GetAnimationTime("OnAttackEvent"));
    }
}

void ShootControllerCharacter::OnActionEvent() {
    if (PanelInteraction* panel = PanelInteraction::instance()) {
        panel->ActionEvent();
    }
}

void ShootControllerCharacter::OnAttackEvent() {
    // Closes the OnAttack(true) sent by OnAttackStart; it is sent even without a panel.
    WorldEvents::OnAttack(false);
    PanelInteraction* panel = PanelInteraction::instance();
    if (panel) {
        panel->ActionEvent();
    }
    // While the attack button is held the action type stays for the next swing. Once it is
    // released, or when there is no panel, the type is cleared, which also affects the speed
    // chosen by CorrectionAnimationSpeed.
    if (!panel || !panel->btnAttackIsDown) {
        MyPlayer::instance().actionType = EnumInteractionAction::NONE;
    }
}

void ShootControllerCharacter::OnActionEnd() {
    if (PanelInteraction* panel = PanelInteraction::instance()) {
        panel->OnActionEnd();
    }
}

void ShootControllerCharacter::ShootStart() {
    if (ShootController* shooter = ShootController::instance()) {
        shooter->ShootStart();
    }
}

void ShootControllerCharacter::ShootEvent() {
    if (ShootController* shooter = ShootController::instance()) {
        shooter->ShootEvent();
    }
    // The motor is told about the release even when no ShootController is loaded.
    if (ThirdPersonCharacter* character = motor()) {
        character->SetAttackDistanceFalse();
    }
}

void ShootControllerCharacter::ShootEnd() {
    if (ThirdPersonCharacter* character = motor()) {
        // Clears the flag that OnActionStart and OnAttackStart set.
        character->isAttack = false;
    }
}

// Returns the time of the named event within the clip of layer 0, or 0 when there is no animator,
// layer, clip or matching event.
float ShootControllerCharacter::GetAnimationTime(std::string_view eventName) {
    eng::Animator* animator = GetComponent<eng::Animator>();
    if (!animator || animator->layerCount() == 0) {
        return 0;
    }
    // A start event can arrive while the animator is still moving into the clip, so the clip being
    // entered is asked for first and the current one only when there is none.
    std::vector<eng::AnimatorClipInfo> clips = animator->GetNextAnimatorClipInfo(0);
    if (clips.empty()) {
        clips = animator->GetCurrentAnimatorClipInfo(0);
    }
    if (clips.empty() || !clips.front().clip) {
        return 0;
    }
    float time = 0;
    for (const eng::AnimationEvent& e : clips.front().clip->events) {
        if (e.functionName == eventName) {
            // The loop does not stop at a match, so the last one listed wins: events of the same
            // name at 0.2 and 0.5 give 0.5.
            time = e.time;
        }
    }
    return time;
}

ShootControllerCharacter::EnumAnimationLayer ShootControllerCharacter::GetAnimationAction() {
    eng::Animator* animator = GetComponent<eng::Animator>();
    if (!animator || animator->layerCount() == 0) {
        return EnumAnimationLayer::NONE;
    }
    // The state being moved to, else the playing one.
    const auto state = [&](int layer) {
        eng::AnimatorStateInfo next = animator->GetNextAnimatorStateInfo(layer);
        return next.name.empty() ? animator->GetCurrentAnimatorStateInfo(layer) : next;
    };
    const eng::AnimatorStateInfo base = state(0);
    // The base layer is tested first, so a swing or a gathering there wins over a shot on layer 1,
    // where the same state name "Attack" means shooting.
    if (base.IsName("Attack")) {
        return EnumAnimationLayer::ATTACK;
    }
    if (base.IsName("Take")) {
        return EnumAnimationLayer::TAKE_RESOURCE;
    }
    // The layer count is checked before layer 1 is read, as an animator may have the base layer
    // alone.
    if (animator->layerCount() > 1 && state(1).IsName("Attack")) {
        return EnumAnimationLayer::SHOOT;
    }
    return EnumAnimationLayer::NONE;
}

void ShootControllerCharacter::CorrectionAnimationSpeed() {
    ThirdPersonCharacter* character = motor();
    if (!character) {
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    const std::shared_ptr<DefaultCollection> defaults = ParseObjects::instance().defaultValue();
    // Without the tuning document gathering runs at speed 1.
    const float collect = defaults ? defaults->RESOURCE_COLLECT_SPEED : 1;
    const float speed = player.stats.GetStatValue(StatEnum::SPEED);
    switch (GetAnimationAction()) {
        case EnumAnimationLayer::ATTACK:
            character->SetStateSpeed(speed);
            break;
        case EnumAnimationLayer::SHOOT:
            // A shot takes the speed of the shooting weapon alone, not the player's total used for
            // a swing.
            character->SetStateSpeed(static_cast<float>(player.GetShootingWeaponStat(StatEnum::SPEED)));
            break;
        case EnumAnimationLayer::TAKE_RESOURCE:
            character->SetStateSpeed(collect);
            break;
        // No known state is playing yet, so the action type decides: ANIMAL_ATTACK takes the
        // player's speed, while NONE falls to the gathering speed.
        case EnumAnimationLayer::NONE: {
            const EnumInteractionAction a = player.actionType;
            const bool bySpeed = a == EnumInteractionAction::ANIMAL_ATTACK ||
                                 a == EnumInteractionAction::RESOURCE_ATTACK_OTHER ||
                                 a == EnumInteractionAction::ATTACK_FREE;
            character->SetStateSpeed(bySpeed ? speed : collect);
            break;
        }
    }
}
