#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/PlayerItemsTemplate.h"

namespace eng {
class GameObject;
}
class EventUpdateAimCircle;

// The HUD's control buttons (bound to the handlers below by name) and the build-mode switch, which
// swaps the HUD's button sets, puts the hand items away and brings the first-person view for placing
// building pieces.
class JoystickController : public eng::Component {
    ENGINE_COMPONENT(JoystickController)
public:
    static void reflect(eng::Reflector& r);

    // The aim circle.
    eng::Ref<eng::GameObject> goAim;
    // Shown outside build mode.
    std::vector<eng::Ref<eng::GameObject>> BtnMove;
    // Shown in build mode.
    std::vector<eng::Ref<eng::GameObject>> BtnBuild;
    // Hidden on entering build mode.
    std::vector<eng::Ref<eng::GameObject>> BtnPet;
    // The leave-build-mode button; may be absent.
    eng::Ref<eng::GameObject> btn_off_build;
    // The developer panel's button: shown in a developer build only.
    eng::Ref<eng::GameObject> BtnAdmin;
    bool isBuild = false;

    void AttackButtonClick();
    // The attack button held and released: the interaction panel's.
    void AttackButtonDown();
    void AttackButtonUp();
    void SpeedButtonSwith();
    void CameraSwith();
    void JumpButtonClick();
    void DiveRollButtonClick();
    void TeleportButtonClick();
    void TakeScreenShot();
    void ShowPanelAdmin();
    // Build mode toggled, then applied.
    void SwithActionBtn();
    void SetActionBtn(bool value);
    // Leaves build mode when it is on.
    void SetBuildOff();
    void ShowAimCircleListener(EventUpdateAimCircle& e);

    // The hand stacks put away on entering build mode, until they are taken out again.
    const ItemStack& rememberedRight() const { return rightItem; }
    const ItemStack& rememberedLeft() const { return leftItem; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void applyBuild();
    void putHandItemsAway();
    void takeHandItemsOut();

    ItemStack rightItem;
    ItemStack leftItem;
    // The build state the HUD and the hands were last set for: entering is a change from off to on.
    bool appliedBuild_ = false;
};
