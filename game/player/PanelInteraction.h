#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/physics/Physics.h"
#include "game/economy/SpectialOfferType.h"
#include "platform/text/DateTime.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
class VirtualAxis;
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
// whose events come back here through the model's relay. It also carries the HUD's smaller controls:
// the daily gift, the offer shortcuts, the egg-collection note, the inventory button, the swimming and
// ground button sets with the swim axis, and the build button.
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

    // The daily gift: claimable every GiftKD minutes of network time.
    static constexpr float kGiftKD = 1440;
    static constexpr const char* SWIMMING_AXIS_NAME = "SwimmingVirtualAxis";
    // How long the egg note shows, and when a shortcut's picture is looked at again (real time).
    static constexpr float kCollectionShowTime = 2;
    static constexpr float kOfferRefreshDelay = 300;

    eng::Ref<eng::Button> GiftButton;
    eng::Ref<eng::Text> GiftTimer;
    eng::Ref<eng::Image> GiftImage;
    // When the next gift can be claimed (network clock).
    plat::DateTime GiftEndTime;
    float GiftKD = kGiftKD;
    // The running one-second countdown.
    eng::Disposable _gifttimerDispose;

    eng::Ref<eng::Image> SpecialOffer, DinoOffer, GoldenItemsOffer;
    std::shared_ptr<eng::Sprite> CoinOfferSprite, SapphireOfferSprite, AxeOfferSprite, PickaxeOfferSprite,
        PterodactylOfferSprite, KentrosaurusOfferSprite;
    SpectialOfferType _offerType = SpectialOfferType::None;
    eng::Ref<eng::GameObject> OfferPanel;

    eng::Ref<eng::GameObject> Collection;
    eng::Ref<eng::Text> CollectionText, CollectionCurrentText, CollectionOutOffText, CollectionMaxText;

    eng::Ref<eng::Button> Inventory;
    std::vector<eng::Ref<eng::GameObject>> SwimmingActive;
    std::vector<eng::Ref<eng::GameObject>> GroundAvtive;
    std::shared_ptr<eng::VirtualAxis> m_swimmingVirtualAxis;
    // Read by the tutorial.
    eng::Ref<eng::Transform> _giftArrowPosition, _inventoryArrowPosition;
    eng::Ref<eng::GameObject> _joystick;

    // The gift countdown.
    void StartGiftTimer(plat::DateTime endTime);
    void UpdateGiftTimer(float minutes);
    void UpdateGifttimer(plat::DateTime endTime);
    static std::string TimerFormat(plat::TimeSpan span);
    void StopGiftTimer();
    void OnGiftClick();

    // The shop badge and the offer shortcuts.
    void UpdateIndicator();
    void UpdateDinoIndicator();
    void UpdateGoldenWeapon();
    void SetIndicators();
    void OnButtonSpecialOfferClick();
    void OnDinoOfferButtonClick();
    void OnGoldenItemsOfferButtonClick();

    void ShowCollection();
    void OpenInventory();

    // The swimming and ground button sets and the swim axis.
    void OnWaterEnter();
    void OnGroundEnter();
    void OnWaterSwimming();
    void UnderWaterSwimming();
    void BtnMoveUpPointerDown();
    void BtnMoveDownPointerDown();
    void BtnMovePointerUp();
    void CreateVirtualAxes();
    void DestroyVirtualAxes();

    void BuildButtonOn();
    void BuildButtonOff();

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
    void setGiftReady(bool ready);
    void startGiftCountdown(plat::DateTime endTime);
    void setSwimmingAxis(float value);
    void openShopOn(SpectialOfferType type);
    void later(float seconds, void (PanelInteraction::*what)());
    // Registered by this panel (another control may have registered the axis first).
    bool ownsSwimmingAxis_ = false;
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
