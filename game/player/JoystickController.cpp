/*
 * Passes the HUD's button presses on to the avatar, the camera control and the windows, and runs
 * the build-mode switch. Each change of isBuild made here is followed by applyBuild, which brings
 * the buttons, hands, camera and aim circle into line with it. The stacks taken from the hands
 * wait in rightItem and leftItem until build mode is left. Targets are looked up at each press,
 * and a press whose target is absent does nothing beyond, for some windows, a log line.
 */
#include "game/player/JoystickController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/core/BuildSettings.h"
#include "game/core/Events.h"
#include "game/core/SceneController.h"
#include "game/core/SceneOther.h"
#include "game/core/WorldEvents.h"
#include "game/devtools/PanelAdmin.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInteraction.h"
#include "game/player/ShootControllerCharacter.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "game/services/PanelShare.h"
#include "game/world/PanelTeleport.h"

ENGINE_REGISTER_COMPONENT(JoystickController, eng::Component)

namespace {

void showAll(const std::vector<eng::Ref<eng::GameObject>>& objects, bool show) {
    for (const eng::Ref<eng::GameObject>& object : objects) {
        if (object) {
            object->SetActive(show);
        }
    }
}

ShootControllerCharacter* relay(ThirdPersonCharacter* motor) {
    return motor ? motor->shootControllerCharacter.get() : nullptr;
}

// Looks for this very stack: another stack of the same item does not count.
bool inBag(const ItemStack& stack) {
    const std::vector<ItemStack>& bag = MyPlayer::instance().items.Items;
    return std::find(bag.begin(), bag.end(), stack) != bag.end();
}

}  // namespace

void JoystickController::reflect(eng::Reflector& r) {
    r.field("goAim", &JoystickController::goAim)
        .field("BtnMove", &JoystickController::BtnMove)
        .field("BtnBuild", &JoystickController::BtnBuild)
        .field("BtnPet", &JoystickController::BtnPet)
        .field("btn_off_build", &JoystickController::btn_off_build)
        .field("BtnAdmin", &JoystickController::BtnAdmin)
        .method("AttackButtonClick", &JoystickController::AttackButtonClick)
        .method("AttackButtonDown", &JoystickController::AttackButtonDown)
        .method("AttackButtonUp", &JoystickController::AttackButtonUp)
        .method("SpeedButtonSwith", &JoystickController::SpeedButtonSwith)
        .method("CameraSwith", &JoystickController::CameraSwith)
        .method("JumpButtonClick", &JoystickController::JumpButtonClick)
        .method("DiveRollButtonClick", &JoystickController::DiveRollButtonClick)
        .method("TeleportButtonClick", &JoystickController::TeleportButtonClick)
        .method("TakeScreenShot", &JoystickController::TakeScreenShot)
        .method("ShowPanelAdmin", &JoystickController::ShowPanelAdmin)
        .method("SwithActionBtn", &JoystickController::SwithActionBtn)
        .method("SetActionBtn", &JoystickController::SetActionBtn)
        .method("SetBuildOff", &JoystickController::SetBuildOff);
}

void JoystickController::OnEnable() {
    Events::instance().AddListener(this, &JoystickController::ShowAimCircleListener);
    // The scene asks through this callback whether building is on. It holds a Ref and tests it
    // before reading isBuild, so it answers false once the component is gone.
    SceneController::IsBuildMode = [self = eng::Ref<JoystickController>(this)] {
        return self && self->isBuild;
    };
    // Each enable starts outside build mode. If the HUD was disabled while building, this is also
    // where the remembered hand stacks are taken out again, since OnDisable leaves them put away.
    isBuild = false;
    applyBuild();
    if (BtnAdmin) {
        BtnAdmin->SetActive(BuildSettings::isDebug());
    }
}

void JoystickController::OnDisable() {
    Events::instance().RemoveListener(this, &JoystickController::ShowAimCircleListener);
    SceneController::IsBuildMode = nullptr;
    eng::Resources::UnloadUnusedAssets();
}

void JoystickController::AttackButtonDown() {
    if (PanelInteraction* panel = PanelInteraction::instance()) {
        panel->BtnAttackDown();
    }
}

void JoystickController::AttackButtonUp() {
    if (PanelInteraction* panel = PanelInteraction::instance()) {
        panel->BtnAttackUp();
    }
}

void JoystickController::AttackButtonClick() {
    if (ThirdPersonCharacter* motor = ThirdPersonCharacter::instance()) {
        motor->AttackButtonClick();
    }
}

void JoystickController::SpeedButtonSwith() {
    if (UserControlPerson* control = UserControlPerson::instance()) {
        control->RunClick();
    }
}

// SetCamera takes true for first person, so passing the opposite of isFirst flips the view.
void JoystickController::CameraSwith() {
    if (UserControlPerson* control = UserControlPerson::instance()) {
        control->SetCamera(!control->isFirst);
    }
}

void JoystickController::JumpButtonClick() {
    if (ThirdPersonCharacter* motor = ThirdPersonCharacter::instance()) {
        motor->Jump();
    }
}

void JoystickController::DiveRollButtonClick() {
    if (ThirdPersonCharacter* motor = ThirdPersonCharacter::instance()) {
        motor->DiveRoll();
    }
}

void JoystickController::TeleportButtonClick() {
    PanelTeleport* panel =
        SceneController::instance ? SceneController::instance->panelTeleport.get() : nullptr;
    if (!panel) {
        eng::Log::warning("JoystickController: the HUD has no teleport window");
        return;
    }
    panel->Show();
}

void JoystickController::TakeScreenShot() {
    PanelShare* panel = SceneOther::instance ? SceneOther::instance->panelShare.get() : nullptr;
    if (!panel) {
        eng::Log::warning("JoystickController: the shared panels have no share window");
        return;
    }
    panel->StartShareScreenShot();
}

void JoystickController::ShowPanelAdmin() {
    // Checked here as well as on the button, because the handler is registered by name and does
    // not depend on BtnAdmin being hidden.
    if (!BuildSettings::isDebug()) {
        return;
    }
    PanelAdmin* panel = SceneOther::instance ? SceneOther::instance->panelAdmin.get() : nullptr;
    if (!panel) {
        eng::Log::warning("JoystickController: the shared panels have no admin panel");
        return;
    }
    panel->Show();
}

void JoystickController::SwithActionBtn() {
    isBuild = !isBuild;
    applyBuild();
}

// Setting the value it already has is harmless to the hands: a second true finds appliedBuild_
// true and neither stows nor takes out. The buttons and the camera are still set again.
void JoystickController::SetActionBtn(bool value) {
    isBuild = value;
    applyBuild();
}

// Unlike SetActionBtn(false), this does nothing when build mode is already off, so a player
// walking in first person keeps that view.
void JoystickController::SetBuildOff() {
    if (isBuild) {
        isBuild = false;
        applyBuild();
    }
}

void JoystickController::applyBuild() {
    if (btn_off_build) {
        btn_off_build->SetActive(isBuild);
    }
    showAll(BtnMove, !isBuild);
    // Compares the wanted state with the last applied one. Off to on stows the hands, on to on
    // leaves them alone, and any apply with isBuild false tries to take them out, which does
    // nothing when no stack is remembered. BtnPet is hidden on entry and not shown again here.
    if (isBuild && !appliedBuild_) {
        showAll(BtnPet, false);
        putHandItemsAway();
    } else if (!isBuild) {
        takeHandItemsOut();
    }
    appliedBuild_ = isBuild;
    showAll(BtnBuild, isBuild);
    // Leaving build mode always asks for third person, whatever the view was before entering.
    if (UserControlPerson* control = UserControlPerson::instance()) {
        control->SetCamera(isBuild);
    }
    // Comes last because ShowAimCircleListener reads both isBuild and the equipped weapon, which
    // the steps above change.
    WorldEvents::UpdateAimCircle();
}

// Only on the way in: a second entry would find the hands empty and forget what they held.
void JoystickController::putHandItemsAway() {
    MyPlayer& player = MyPlayer::instance();
    ThirdPersonCharacter* motor = ThirdPersonCharacter::instance();
    // The avatar's own answer is preferred, with the bag's main-arm stack used when there is no
    // avatar. Both hands are read before either is unequipped, so the first removal cannot affect
    // what is remembered for the second.
    rightItem = motor ? motor->GetItemTemplate() : player.items.GetItemInMainArm();
    leftItem = player.items.GetItemInSlot(EquipedSlot::LeftArm);
    ShootControllerCharacter* hands = relay(motor);
    if (rightItem) {
        player.EquipItem(rightItem, false);
        if (hands) {
            // Unequipping changes the bag and the stats; these two calls, in this order, deal with
            // the avatar's side. The left hand below ends with HideTorchEnd instead.
            hands->HideWeaponEvent();
            hands->HideWeaponEnd();
        }
    }
    if (leftItem) {
        player.EquipItem(leftItem, false);
        if (hands) {
            hands->HideWeaponEvent();
            hands->HideTorchEnd();
        }
    }
}

// A stack dropped or stored while building is not the player's to take out any more.
void JoystickController::takeHandItemsOut() {
    MyPlayer& player = MyPlayer::instance();
    ShootControllerCharacter* hands = relay(ThirdPersonCharacter::instance());
    // Pointers to the members, not copies, so that the reset below clears what is remembered. The
    // right stack goes first, then the left.
    for (ItemStack* stack : {&rightItem, &leftItem}) {
        if (*stack && inBag(*stack)) {
            player.EquipItem(*stack, true);
            if (hands) {
                hands->TakeWeaponEvent();
                hands->TakeWeaponEnd();
            }
        }
        // Forgotten even when the stack was not in the bag, so a later apply outside build mode
        // cannot equip it again.
        stack->reset();
    }
}

void JoystickController::ShowAimCircleListener(EventUpdateAimCircle&) {
    // Building needs the circle even with empty hands; otherwise it shows only with a shooting
    // weapon equipped.
    if (goAim) {
        goAim->SetActive(isBuild || MyPlayer::instance().items.ShootingWeaponIsEqiped());
    }
}
