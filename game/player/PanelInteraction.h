#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "platform/text/DateTime.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Sprite;
class Transform;
}  // namespace eng

class CraftPlace;
class DropboxController;
class EventAnimalDespawn;
class EventBuildingDespawn;
class EventBuildingSpawn;
class EventDropItemDestroy;
class EventItemEqip;
class EventResourceDespawn;
class JoystickController;
class PlayerChest;
class SavePoint;
class UniqueObject;
struct ResourcesTemplate;

// The on-foot interaction panel of the HUD: holds the one selected world object (by a tap or picked
// automatically from the player's sensing volume), tests whether it is within reach, classifies it
// and shows the matching icons on the action and attack buttons, which it keeps enabled only while
// the object is reachable. The buttons turn the selection into deeds through the character's clips,
// whose events come back here through the model's relay.
class PanelInteraction : public eng::Component {
    ENGINE_COMPONENT(PanelInteraction)
public:
    static void reflect(eng::Reflector& r);

    // The panel in the loaded scenes; null when none.
    static PanelInteraction* instance();

    enum class CheckResult {
        None = 0,
        Animal = 1,
        Resource = 2,
        DropboxObject = 3,
        SavePoint = 4,
        PlayerChest = 5,
        CraftPlace = 6
    };

    // Period of the automatic targeting and of the distance watch.
    static constexpr float WAIT_TIME = 0.1f;

    // The daily gift's end time (network clock).
    plat::DateTime GiftEndTime;

    // The panel is shown; the look surface forwards taps only then.
    bool isShow = false;

    // The selection record: emptied together only by ClearSelectObject.
    eng::Ref<eng::Transform> selectObject;
    eng::Ref<UniqueObject> _uniqueObject;
    std::shared_ptr<ResourcesTemplate> _selectResource;
    eng::Ref<SavePoint> savePoint;
    eng::Ref<PlayerChest> playerChest;
    eng::Ref<CraftPlace> craftPlace;
    eng::Ref<DropboxController> dropboxController;
    CheckResult checkResult = CheckResult::None;

    eng::Ref<eng::Button> btnAction;
    eng::Ref<eng::Image> imgAction;
    eng::Ref<eng::Image> imgAttack;
    eng::Ref<eng::Image> imgActionCD;
    eng::Ref<eng::Image> imgAttackCD;
    std::shared_ptr<eng::Sprite> spHand, spAxe, spPickaxe, spSword, spSwordAttack, spBowShoot, spDropbox,
        spSavePoint, spPlayerChest, spCraftPlaceFire, spCraftPlaceTannery, spCraftPlaceSmeltery,
        spCraftPlaceSawmill;
    eng::Ref<JoystickController> joystick;

    // The buttons and the action cycle.
    bool btnActionIsDown = false;
    bool btnAttackIsDown = false;
    // A cool-down runs: both buttons are refused.
    bool isBusy = false;
    float delay = 0;
    float time = 0;

    // Targeting.
    void OnPointerDown(eng::PointerEventData& e) override;
    bool CheckAll();
    bool CheckAnimal();
    bool CheckResource();
    bool CheckDropboxObject();
    bool CheckSavePoint();
    bool CheckPlayerChest();
    bool CheckCraftPlace();
    void ClearSelectObject();
    bool InRange(eng::Transform* s) const;
    std::vector<eng::RaycastHit> RayToTarget(const eng::Transform& aim, const eng::Transform& selected,
                                             int m) const;
    bool CheckDistance() const;
    void SetActionImage(const std::shared_ptr<eng::Sprite>& sprite, bool enable);
    void SetAttackImage(const std::shared_ptr<eng::Sprite>& sprite);
    void AutoTargetRepeating();
    void CheckDistanceRepeating();
    // The layers the reach rays test.
    static int ReachMask();

    // The action and attack buttons.
    void BtnActionDown();
    void BtnActionUp();
    void BtnAttackDown();
    void BtnAttackUp();
    bool BtnActionClick();
    void BtnAttackClick();
    void ActionEmpty();
    void SetAttackType();
    // The action cycle, driven by the clip events.
    void ActionStart(float cd);
    void ActionEvent();
    void ActionEnd();
    void UpdateActionCD();
    void ResourceGather();
    void AttackAnimal();
    // End of a gathering or opening clip: the next cycle while the button is held, else the hands back.
    void OnActionEnd();

    void UpdateIndicator() { ++indicatorUpdates; }
    void OnGroundEnter() { onGround = true; }
    // The swim buttons instead of the ground buttons.
    void OnWaterEnter() { onGround = false; }
    // The first swim button (rising) inert at the surface, active under water.
    void OnWaterSwimming() { riseButton = false; }
    void UnderWaterSwimming() { riseButton = true; }
    void BuildButtonOn() { buildButton = true; }
    void BuildButtonOff() { buildButton = false; }
    void StartGiftTimer(plat::DateTime endTime) { GiftEndTime = endTime; }

    int indicatorUpdates = 0;
    bool onGround = false;
    bool riseButton = false;
    bool buildButton = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void OnResourceDespawn(EventResourceDespawn& e);
    void OnAnimalDespawn(EventAnimalDespawn& e);
    void OnItemEqip(EventItemEqip& e);
    void OnBuildingSpawn(EventBuildingSpawn& e);
    void OnBuildingDespawn(EventBuildingDespawn& e);
    void OnDropItemDestroy(EventDropItemDestroy& e);
    void subscribe(bool on);
    // The selected object leaves the world: out of the candidates, then the selection ends.
    void selectionDespawned(int uniqueId);
    // A new selection: the outline of a previously selected resource goes off first.
    void select(eng::Transform* t);
    void deOutline();
    bool isBuild() const;
    // Pressing needs the character on the ground or in the water, not switching weapons.
    static bool characterCanAct();
    // The selection is a creature: its kind, no resource definition, its object.
    bool animalSelected() const;
    void setOverlay(eng::Image* image, float fill);
};

template <>
struct eng::EnumNames<PanelInteraction::CheckResult> {
    using C = PanelInteraction::CheckResult;
    static constexpr std::pair<std::string_view, C> entries[] = {{"None", C::None},
                                                                 {"Animal", C::Animal},
                                                                 {"Resource", C::Resource},
                                                                 {"DropboxObject", C::DropboxObject},
                                                                 {"SavePoint", C::SavePoint},
                                                                 {"PlayerChest", C::PlayerChest},
                                                                 {"CraftPlace", C::CraftPlace}};
};
