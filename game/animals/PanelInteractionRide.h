#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/Tween.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Sprite;
class VirtualAxis;
}  // namespace eng

class AnimalObject;
class EventAnimalDespawn;
class EventTamePetRemove;

// The riding HUD: the attack button with its cool-down, target picking by tap or auto-target, the up and
// down buttons of the flying axis, and the dismount button.
class PanelInteractionRide : public eng::Component {
    ENGINE_COMPONENT(PanelInteractionRide)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float WAIT_TIME = 0.1f;
    static constexpr const char* FLYING_AXIS_NAME = "FlyingVirtualAxis";

    // The panel is shown; the HUD's touch surface forwards taps only then.
    bool isShow = false;
    bool btnActionIsDown = false;
    eng::Ref<eng::Button> btnMoveUp, btnMoveDown, btnUnSaddle, btnAction;
    std::shared_ptr<eng::Sprite> spSword, spSwordAttack;
    eng::Ref<eng::Image> imgActionCD, imgAction;
    eng::Ref<eng::GameObject> selectObject;
    eng::Ref<AnimalObject> uniqueObject;
    float delay = 0;
    float time = 0;
    std::shared_ptr<eng::VirtualAxis> m_flyingVirtualAxis;

    void OnPointerDown(eng::PointerEventData& data) override;
    void BtnActionClick();
    void BtnActionDown();
    void BtnActionUp();
    void BtnMoveUpPointerDown();
    void BtnMoveDownPointerDown();
    void BtnMovePointerUp();
    // The pet brain starts an attack while ridden: the cool-down fill runs for `attackDelay`.
    void ActionAttackStart(float attackDelay);
    void OnWaterEnter();
    void OnGroundEnter();
    void OnWaterSwimming();
    void UnderWaterSwimming();
    void UpdateBtnsStatus();
    // Keeps a tapped or picked creature as the target, or clears the selection.
    void CheckAll();
    void ClearSelect();

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void AutoTargetRepeating();
    void CheckDistance();
    bool InRange(const eng::GameObject* object) const;
    // The up and down buttons' value, on the panel's axis and in the input manager.
    void setFlyingAxis(float value);
    // The cool-down fill, every 0.1 s while it runs, and its end.
    void UpdateActionCD();
    void ActionAttackEnd();
    void OnAnimalDespawn(EventAnimalDespawn& e);
    void OnTamePetRemove(EventTamePetRemove& e);
    eng::CompositeDisposable repeats_;
    eng::CompositeDisposable cooldown_;
    eng::CompositeDisposable listeners_;
};
