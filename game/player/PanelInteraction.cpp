/*
 * Turns a tap or a nearby object into one selected target, and the action and attack buttons into
 * moves of the avatar. A selection comes from OnPointerDown or the repeating auto-target and goes
 * through CheckAll, which sets checkResult, the reference of the matching kind and the button
 * picture; the buttons then branch on that state. ActionStart locks the buttons through isBusy
 * until ActionEnd, ActionEvent lands the hit, and OnActionEnd repeats the action while the button
 * is held. Beside this the panel runs the gift countdown, the shop offers, the egg note, the
 * swimming axis and the build button.
 */
#include "game/player/PanelInteraction.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/fx/Observables.h"
#include "engine/fx/Tweens.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/core/DefaultCollection.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/MusicController.h"
#include "game/core/MyGameManager.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/NISTDate.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneController.h"
#include "game/core/SceneOption.h"
#include "game/core/SceneSingleton.h"
#include "game/core/WorldEvents.h"
#include "game/economy/PanelShop.h"
#include "game/economy/RewardPanel.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SavePoint.h"
#include "game/player/CollectingController.h"
#include "game/player/HudMenu.h"
#include "game/player/JoystickController.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerAutoTarget.h"
#include "game/player/PlayerSound.h"
#include "game/player/ShootController.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "game/quests/TutorialController.h"
#include "game/quests/TutorialObject.h"
#include "game/services/MyAnalytics.h"
#include "game/world/BuildScript.h"
#include "game/world/CraftPlace.h"
#include "game/world/DropBox.h"
#include "game/world/DropboxController.h"
#include "game/world/PlayerChest.h"
#include "game/world/ResourceObject.h"
#include "game/world/ResourcesCollection.h"
#include "game/world/SceneIsland.h"
#include "game/world/UniqueObject.h"
#include "game/world/WorldEventRecords.h"

ENGINE_REGISTER_COMPONENT(PanelInteraction, eng::Component)

void PanelInteraction::reflect(eng::Reflector& r) {
    r.field("btnAction", &PanelInteraction::btnAction)
        .field("imgAction", &PanelInteraction::imgAction)
        .field("imgAttack", &PanelInteraction::imgAttack)
        .field("imgActionCD", &PanelInteraction::imgActionCD)
        .field("imgAttackCD", &PanelInteraction::imgAttackCD)
        .field("spHand", &PanelInteraction::spHand)
        .field("spAxe", &PanelInteraction::spAxe)
        .field("spPickaxe", &PanelInteraction::spPickaxe)
        .field("spSword", &PanelInteraction::spSword)
        .field("spSwordAttack", &PanelInteraction::spSwordAttack)
        .field("spBowShoot", &PanelInteraction::spBowShoot)
        .field("spDropbox", &PanelInteraction::spDropbox)
        .field("spSavePoint", &PanelInteraction::spSavePoint)
        .field("spPlayerChest", &PanelInteraction::spPlayerChest)
        .field("spCraftPlaceFire", &PanelInteraction::spCraftPlaceFire)
        .field("spCraftPlaceTannery", &PanelInteraction::spCraftPlaceTannery)
        .field("spCraftPlaceSmeltery", &PanelInteraction::spCraftPlaceSmeltery)
        .field("spCraftPlaceSawmill", &PanelInteraction::spCraftPlaceSawmill)
        .field("joystick", &PanelInteraction::joystick)
        .field("isShow", &PanelInteraction::isShow)
        .field("isBusy", &PanelInteraction::isBusy)
        .field("btnActionIsDown", &PanelInteraction::btnActionIsDown)
        .field("btnAttackIsDown", &PanelInteraction::btnAttackIsDown)
        .field("checkResult", &PanelInteraction::checkResult)
        .field("selectObject", &PanelInteraction::selectObject)
        .field("GiftButton", &PanelInteraction::GiftButton)
        .field("GiftTimer", &PanelInteraction::GiftTimer)
        .field("GiftImage", &PanelInteraction::GiftImage)
        .field("GiftKD", &PanelInteraction::GiftKD)
        .field("SpecialOffer", &PanelInteraction::SpecialOffer)
        .field("DinoOffer", &PanelInteraction::DinoOffer)
        .field("GoldenItemsOffer", &PanelInteraction::GoldenItemsOffer)
        .field("CoinOfferSprite", &PanelInteraction::CoinOfferSprite)
        .field("SapphireOfferSprite", &PanelInteraction::SapphireOfferSprite)
        .field("AxeOfferSprite", &PanelInteraction::AxeOfferSprite)
        .field("PickaxeOfferSprite", &PanelInteraction::PickaxeOfferSprite)
        .field("PterodactylOfferSprite", &PanelInteraction::PterodactylOfferSprite)
        .field("KentrosaurusOfferSprite", &PanelInteraction::KentrosaurusOfferSprite)
        .field("_offerType", &PanelInteraction::_offerType)
        .field("OfferPanel", &PanelInteraction::OfferPanel)
        .field("Collection", &PanelInteraction::Collection)
        .field("CollectionText", &PanelInteraction::CollectionText)
        .field("CollectionCurrentText", &PanelInteraction::CollectionCurrentText)
        .field("CollectionOutOffText", &PanelInteraction::CollectionOutOffText)
        .field("CollectionMaxText", &PanelInteraction::CollectionMaxText)
        .field("Inventory", &PanelInteraction::Inventory)
        .field("SwimmingActive", &PanelInteraction::SwimmingActive)
        .field("GroundAvtive", &PanelInteraction::GroundAvtive)
        .field("_giftArrowPosition", &PanelInteraction::_giftArrowPosition)
        .field("_inventoryArrowPosition", &PanelInteraction::_inventoryArrowPosition)
        .field("_joystick", &PanelInteraction::_joystick);
    // AutoTargetRepeating, CheckDistanceRepeating, ActionEnd and UpdateActionCD are also passed as
    // strings to Invoke, InvokeRepeating and CancelInvoke below, so a rename has to change both
    // places.
    r.method("AutoTargetRepeating", &PanelInteraction::AutoTargetRepeating)
        .method("CheckDistanceRepeating", &PanelInteraction::CheckDistanceRepeating)
        .method("ActionEnd", &PanelInteraction::ActionEnd)
        .method("UpdateActionCD", &PanelInteraction::UpdateActionCD)
        .method("BtnActionDown", &PanelInteraction::BtnActionDown)
        .method("BtnActionUp", &PanelInteraction::BtnActionUp)
        .method("BtnAttackDown", &PanelInteraction::BtnAttackDown)
        .method("BtnAttackUp", &PanelInteraction::BtnAttackUp)
        .method("ClearSelectObject", &PanelInteraction::ClearSelectObject)
        .method("StopGiftTimer", &PanelInteraction::StopGiftTimer)
        .method("UpdateGiftTimer", &PanelInteraction::UpdateGiftTimer)
        .method("OnGiftClick", &PanelInteraction::OnGiftClick)
        .method("UpdateIndicator", &PanelInteraction::UpdateIndicator)
        .method("UpdateDinoIndicator", &PanelInteraction::UpdateDinoIndicator)
        .method("UpdateGoldenWeapon", &PanelInteraction::UpdateGoldenWeapon)
        .method("SetIndicators", &PanelInteraction::SetIndicators)
        .method("OnButtonSpecialOfferClick", &PanelInteraction::OnButtonSpecialOfferClick)
        .method("OnDinoOfferButtonClick", &PanelInteraction::OnDinoOfferButtonClick)
        .method("OnGoldenItemsOfferButtonClick", &PanelInteraction::OnGoldenItemsOfferButtonClick)
        .method("ShowCollection", &PanelInteraction::ShowCollection)
        .method("OpenInventory", &PanelInteraction::OpenInventory)
        .method("OnWaterEnter", &PanelInteraction::OnWaterEnter)
        .method("OnGroundEnter", &PanelInteraction::OnGroundEnter)
        .method("OnWaterSwimming", &PanelInteraction::OnWaterSwimming)
        .method("UnderWaterSwimming", &PanelInteraction::UnderWaterSwimming)
        .method("BtnMoveUpPointerDown", &PanelInteraction::BtnMoveUpPointerDown)
        .method("BtnMoveDownPointerDown", &PanelInteraction::BtnMoveDownPointerDown)
        .method("BtnMovePointerUp", &PanelInteraction::BtnMovePointerUp)
        .method("BuildButtonOn", &PanelInteraction::BuildButtonOn)
        .method("BuildButtonOff", &PanelInteraction::BuildButtonOff);
}

PanelInteraction* PanelInteraction::instance() {
    return SceneSingleton<PanelInteraction>::find();
}

// ---------------------------------------------------------------------------------------------------
// Lifetime

void PanelInteraction::OnEnable() {
    isShow = true;
    // Both polls run for the first time one WAIT_TIME after enabling and go on until OnDisable
    // cancels them by the same names. The first looks for a target, the second drops one that has
    // gone out of reach.
    InvokeRepeating("AutoTargetRepeating", WAIT_TIME, WAIT_TIME);
    InvokeRepeating("CheckDistanceRepeating", WAIT_TIME, WAIT_TIME);
    subscribe(true);
    UpdateIndicator();
    CreateVirtualAxes();
}

// Takes back what OnEnable set up: the polls, the listeners and the axis. The selection and the
// gift countdown are left as they are.
void PanelInteraction::OnDisable() {
    isShow = false;
    CancelInvoke("AutoTargetRepeating");
    CancelInvoke("CheckDistanceRepeating");
    subscribe(false);
    DestroyVirtualAxes();
}

// The two branches must list the same handlers. One missing from the second branch would go on
// being called while the panel is disabled.
void PanelInteraction::subscribe(bool on) {
    Events& events = Events::instance();
    if (on) {
        events.AddListener(this, &PanelInteraction::OnResourceDespawn);
        events.AddListener(this, &PanelInteraction::OnAnimalDespawn);
        events.AddListener(this, &PanelInteraction::OnItemEqip);
        events.AddListener(this, &PanelInteraction::OnBuildingSpawn);
        events.AddListener(this, &PanelInteraction::OnBuildingDespawn);
        events.AddListener(this, &PanelInteraction::OnDropItemDestroy);
    } else {
        events.RemoveListener(this, &PanelInteraction::OnResourceDespawn);
        events.RemoveListener(this, &PanelInteraction::OnAnimalDespawn);
        events.RemoveListener(this, &PanelInteraction::OnItemEqip);
        events.RemoveListener(this, &PanelInteraction::OnBuildingSpawn);
        events.RemoveListener(this, &PanelInteraction::OnBuildingDespawn);
        events.RemoveListener(this, &PanelInteraction::OnDropItemDestroy);
    }
}

// Shared by resources and creatures: the despawned object is matched by its uniqueId, so the end
// of an object that is not selected changes nothing.
void PanelInteraction::selectionDespawned(int uniqueId) {
    if (!_uniqueObject || _uniqueObject->uniqueId != uniqueId) {
        return;
    }
    // The volume is told first, while selectObject still names the object. After ClearSelectObject
    // there would be nothing left to pass, and the next auto-target poll could be handed the same
    // object again.
    if (SceneIsland* island = SceneIsland::instance; island && island->playerAutoTarget) {
        island->playerAutoTarget->RemoveResource(selectObject.get());
    }
    ClearSelectObject();
}

void PanelInteraction::OnResourceDespawn(EventResourceDespawn& e) {
    selectionDespawned(e.objectUniqueId);
}

void PanelInteraction::OnAnimalDespawn(EventAnimalDespawn& e) {
    selectionDespawned(e.objectUniqueId);
}

// What is in hand can change the attack picture. With nothing selected CheckAll ends in
// ClearSelectObject, which chooses between the bow and the sword anew.
void PanelInteraction::OnItemEqip(EventItemEqip&) {
    CheckAll();
}

// Any new building drops the selection, whatever it was, since the event is not compared with it.
// With auto-target on, the next poll may choose a target again.
void PanelInteraction::OnBuildingSpawn(EventBuildingSpawn&) {
    ClearSelectObject();
}

void PanelInteraction::OnBuildingDespawn(EventBuildingDespawn&) {
    ClearSelectObject();
}

// Compared by the box's id, so a different box that disappears leaves the selection alone.
void PanelInteraction::OnDropItemDestroy(EventDropItemDestroy& e) {
    if (dropboxController && dropboxController->id == e.id) {
        ClearSelectObject();
    }
}

// ---------------------------------------------------------------------------------------------------
// Reach

int PanelInteraction::ReachMask() {
    // The layers a reach ray can meet. An object on a layer left out of this list can neither be
    // reached nor stand in the way.
    return eng::LayerMask::GetMask(
        {"Terrain", "NPC", "Buildings", "Resources", "ResourcesBig", "StaticBig", "StaticSmall", "Default"});
}

namespace {

// Null without an island or a player. Callers differ in how they take that: InRange answers false,
// CheckDistance answers true and RayToTarget returns no hits.
eng::Transform* playerTransform() {
    const SceneIsland* island = SceneIsland::instance;
    return island && island->player ? island->player->transform() : nullptr;
}

// While the defaults are not loaded the range is 0, which leaves the rays to resources without
// length.
float resourceRange() {
    const std::shared_ptr<DefaultCollection> defaults = ParseObjects::instance().defaultValue();
    return defaults ? defaults->DEFAULT_ATTACK_RANGE : 0;
}

}  // namespace

// Casts from one unit above the player's position towards the aim point, which is raised by m
// units along the selected object's own up direction. The hits come back unfiltered; InRange
// judges them by tag.
std::vector<eng::RaycastHit> PanelInteraction::RayToTarget(const eng::Transform& aim,
                                                           const eng::Transform& selected, int m) const {
    const eng::Transform* player = playerTransform();
    if (!player) {
        return {};
    }
    const eng::Vector3 origin = player->position() + player->up();
    const eng::Vector3 end = aim.position() + selected.up() * static_cast<float>(m);
    // Resources share one range from the defaults, whatever the player carries. Everything else is
    // measured by the player's RANGE stat.
    const float limit = selected.gameObject()->CompareTag("Resources")
                            ? resourceRange()
                            : MyPlayer::instance().stats.GetStatValue(StatEnum::RANGE);
    // The ray ends at the aim point or at the limit, whichever is nearer. With a limit of 5, a
    // target 3 away gets a ray of 3, so a wall behind it is not met; a target 8 away gets a ray of
    // 5 that stops short of the aim point.
    const float length = std::min((end - origin).magnitude(), limit);
    return eng::Physics::RaycastAll(origin, end - origin, length, ReachMask());
}

// Reach needs two things: one of two rays, at the aim point and one unit higher, touches a
// collider with the object's tag, and the higher ray has a free way. Colliders are compared by
// tag, so a neighbour of the same tag counts as the object itself.
bool PanelInteraction::InRange(eng::Transform* s) const {
    if (!s || !playerTransform()) {
        return false;
    }
    // A child named TargetObject moves the aim point, for objects whose own position is a poor
    // place to aim at. The tag and the up direction still come from the object itself.
    const eng::Transform* target = s->Find("TargetObject");
    const eng::Transform& aim = target ? *target : *s;
    const std::string& tag = s->gameObject()->tag();
    const auto touches = [&](const std::vector<eng::RaycastHit>& hits) {
        return std::any_of(hits.begin(), hits.end(),
                           [&](const eng::RaycastHit& h) { return h.collider->CompareTag(tag); });
    };
    const std::vector<eng::RaycastHit> a = RayToTarget(aim, *s, 0);
    const std::vector<eng::RaycastHit> b = RayToTarget(aim, *s, 1);
    // A low object can pass on the lower ray alone. If a hits it and b is empty, this test lets it
    // through, and the check that follows holds for an empty list, so the object is in range.
    if (!touches(a) && !touches(b)) {
        return false;
    }
    // The upper ray meets nothing but the player and objects of the same tag: no wall in between.
    return std::all_of(b.begin(), b.end(), [&](const eng::RaycastHit& h) {
        return h.collider->CompareTag("Player") || h.collider->CompareTag(tag);
    });
}

// True with nothing selected, unlike InRange, which refuses null. ClearSelectObject depends on
// this: it empties selectObject first and then sets the idle pictures, which SetActionImage and
// SetAttackImage allow just when this is true.
bool PanelInteraction::CheckDistance() const {
    return !selectObject || !playerTransform() || InRange(selectObject.get());
}

// ---------------------------------------------------------------------------------------------------
// Selection

bool PanelInteraction::isBuild() const {
    return joystick && joystick->isBuild;
}

// Works from _uniqueObject, not selectObject, so it has to run before _uniqueObject is replaced or
// emptied; otherwise the old resource would keep its outline. Objects without a ResourceObject are
// passed over.
void PanelInteraction::deOutline() {
    if (ResourceObject* resource = _uniqueObject ? _uniqueObject->GetComponent<ResourceObject>() : nullptr) {
        resource->DeOutlineObject();
    }
}

// The outline goes first because CheckAll overwrites _uniqueObject with the new object. If no
// check accepts the new object, CheckAll clears the selection again.
void PanelInteraction::select(eng::Transform* t) {
    deOutline();
    selectObject = eng::Ref<eng::Transform>(t);
    CheckAll();
}

// The first tap on an object in reach selects it and a second tap on the same object acts on it.
// An object out of reach clears the selection instead.
void PanelInteraction::OnPointerDown(eng::PointerEventData& e) {
    if (isBuild()) {
        // In build mode the tap belongs to build mode (it selects and removes pieces there).
        if (BuildScript* build = BuildScript::instance()) {
            build->OnPointerDown(e);
        }
        return;
    }
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) {
        return;
    }
    const std::optional<eng::RaycastHit> hit =
        eng::Physics::Raycast(camera->ScreenPointToRay({e.position.x, e.position.y, 0}));
    // A tap that meets no collider keeps the current selection.
    if (!hit) {
        return;
    }
    eng::Transform* t = hit->transform();
    if (!InRange(t)) {
        ClearSelectObject();
    } else if (t == selectObject.get()) {
        // Called directly and not through BtnActionDown, so btnActionIsDown stays as it was and a
        // tap on the object does not start the repeating of OnActionEnd.
        BtnActionClick();
    } else {
        select(t);
    }
}

void PanelInteraction::AutoTargetRepeating() {
    if (!MyGameManager::autoTarget()) {
        return;
    }
    SceneIsland* island = SceneIsland::instance;
    PlayerAutoTarget* volume = island ? island->playerAutoTarget.get() : nullptr;
    // With a selection in place, just a creature may replace it, and the poll ends here. The
    // volume's own choice is asked for further down, when nothing is selected.
    if (selectObject || (_uniqueObject && _selectResource)) {
        if (!volume) {
            return;
        }
        // A creature within reach takes the selection from anything else.
        for (const eng::Ref<eng::Transform>& candidate : std::vector(volume->Resources)) {
            // The loop walks a copy of the volume's list, so changes to the list cannot upset it.
            // An entry may be empty and is tested before its tag is read.
            eng::Transform* t = candidate.get();
            if (t && t->gameObject()->CompareTag("Animals") && InRange(t)) {
                select(t);
                return;
            }
        }
        return;
    }
    if (eng::Transform* t = volume ? volume->GetResource() : nullptr) {
        // Set without select() because selectObject is empty here. If CheckAll has no use for the
        // object it is cleared again, and the next poll asks the volume anew.
        selectObject = eng::Ref<eng::Transform>(t);
        CheckAll();
    }
}

// The player is tested apart from InRange, which answers false without one. Without this test a
// moment with no player would drop the selection.
void PanelInteraction::CheckDistanceRepeating() {
    if (selectObject && playerTransform() && !InRange(selectObject.get())) {
        ClearSelectObject();
    }
}

// Works out afresh what the selection is. Success leaves checkResult, the matching reference and a
// button picture set; failure ends in ClearSelectObject, which also wipes whatever a failed check
// had already stored.
bool PanelInteraction::CheckAll() {
    if (!selectObject) {
        ClearSelectObject();
        return false;
    }
    // The first check that accepts wins and the rest do not run. Save points, chests and craft
    // places share the House tag, so their order matters: an object with both a SavePoint and a
    // CraftPlace is treated as a save point.
    if (CheckAnimal() || CheckResource() || CheckDropboxObject() || CheckSavePoint() || CheckPlayerChest() ||
        CheckCraftPlace()) {
        return true;
    }
    ClearSelectObject();
    return false;
}

bool PanelInteraction::CheckAnimal() {
    eng::GameObject* o = selectObject->gameObject();
    if (!o->CompareTag("Animals")) {
        return false;
    }
    // Any world object of the creature's kind will do until the creatures have their own component.
    _uniqueObject = eng::Ref<UniqueObject>(o->GetComponent<UniqueObject>());
    if (!_uniqueObject) {
        return false;
    }
    checkResult = CheckResult::Animal;
    // An empty _selectResource is part of how animalSelected tells a creature from a resource, so
    // a definition left from an earlier selection must go.
    _selectResource = nullptr;
    SetAttackImage(spSwordAttack);
    return true;
}

// Needs three things: the tag, a ResourceObject and a definition for its typeId. Without any one
// of them it answers false and CheckAll clears the selection.
bool PanelInteraction::CheckResource() {
    eng::GameObject* o = selectObject->gameObject();
    if (!o->CompareTag("Resources")) {
        return false;
    }
    ResourceObject* resource = o->GetComponent<ResourceObject>();
    // Stored before the null test, so a tagged object without the component leaves _uniqueObject
    // empty and not pointing at the previous target.
    _uniqueObject = eng::Ref<UniqueObject>(resource);
    if (!resource) {
        return false;
    }
    const std::shared_ptr<ResourcesCollection> definitions = ParseObjects::instance().resources();
    _selectResource = definitions ? definitions->GetResource(resource->typeId) : nullptr;
    if (!_selectResource) {
        return false;
    }
    resource->OutlineObject();
    switch (_selectResource->type) {
        case WeaponType::Hand:
            SetActionImage(spHand, true);
            break;
        case WeaponType::Axe:
            SetActionImage(spAxe, true);
            break;
        case WeaponType::Pickaxe:
            SetActionImage(spPickaxe, true);
            break;
        default:
            return false;  // the clear that follows takes the outline off again
    }
    // Set after the switch, so a type without a picture never becomes a Resource that the action
    // button could act on.
    checkResult = CheckResult::Resource;
    return true;
}

bool PanelInteraction::CheckDropboxObject() {
    eng::GameObject* o = selectObject->gameObject();
    if (!o->CompareTag("DropboxController")) {
        return false;
    }
    // The box is kept for its id: BtnActionClick looks up the contents by it and OnDropItemDestroy
    // recognises the box by it.
    dropboxController = eng::Ref<DropboxController>(o->GetComponent<DropboxController>());
    if (!dropboxController) {
        return false;
    }
    checkResult = CheckResult::DropboxObject;
    SetActionImage(spDropbox, true);
    return true;
}

bool PanelInteraction::CheckSavePoint() {
    eng::GameObject* o = selectObject->gameObject();
    if (!o->CompareTag("House")) {
        return false;
    }
    // A House without this component is no failure of the selection. The answer false passes the
    // object on to the chest check and then to the craft place check.
    savePoint = eng::Ref<SavePoint>(o->GetComponent<SavePoint>());
    if (!savePoint) {
        return false;
    }
    checkResult = CheckResult::SavePoint;
    SetActionImage(spSavePoint, true);
    return true;
}

bool PanelInteraction::CheckPlayerChest() {
    eng::GameObject* o = selectObject->gameObject();
    if (!o->CompareTag("House")) {
        return false;
    }
    playerChest = eng::Ref<PlayerChest>(o->GetComponent<PlayerChest>());
    if (!playerChest) {
        return false;
    }
    checkResult = CheckResult::PlayerChest;
    SetActionImage(spPlayerChest, true);
    return true;
}

bool PanelInteraction::CheckCraftPlace() {
    eng::GameObject* o = selectObject->gameObject();
    if (!o->CompareTag("House")) {
        return false;
    }
    craftPlace = eng::Ref<CraftPlace>(o->GetComponent<CraftPlace>());
    if (!craftPlace) {
        return false;
    }
    checkResult = CheckResult::CraftPlace;
    const std::string& type = craftPlace->type;
    // Two types share the fire picture; the comparison is exact, including upper and lower case.
    if (type == "Firecamp" || type == "Bonfire") {
        SetActionImage(spCraftPlaceFire, true);
    } else if (type == "Tannery") {
        SetActionImage(spCraftPlaceTannery, true);
    } else if (type == "Smeltery") {
        SetActionImage(spCraftPlaceSmeltery, true);
    } else if (type == "Sawmill") {
        SetActionImage(spCraftPlaceSawmill, true);
    }
    // A type outside the list still counts as a craft place, with the button's picture and enabled
    // state left as they were.
    return true;
}

namespace {

// A bow in hand with arrows in the quiver.
bool bowReady() {
    return MyPlayer::instance().items.ShootingWeaponIsEqiped() && ShootController::CanAttack();
}

}  // namespace

// The way back to the idle state, used when a target is lost and when no check accepts it. The
// order matters: deOutline needs _uniqueObject before it is emptied, and selectObject has to be
// empty before the pictures are set so that CheckDistance lets them through.
void PanelInteraction::ClearSelectObject() {
    checkResult = CheckResult::None;
    deOutline();
    selectObject = nullptr;
    _uniqueObject = nullptr;
    _selectResource = nullptr;
    savePoint = nullptr;
    playerChest = nullptr;
    craftPlace = nullptr;
    dropboxController = nullptr;
    ThirdPersonCharacter* character = ThirdPersonCharacter::instance();
    const bool bow = bowReady();
    // The picture and SetBowAttack take the same value of bow, so the button cannot show a bow
    // while the character is told otherwise.
    SetAttackImage(bow ? spBowShoot : spSword);
    if (character) {
        character->SetBowAttack(bow);
    }
    // Switching the action button off also makes SetActionImage call QuickReturnItem, so each
    // clearing of the selection gives back a quickly equipped tool.
    SetActionImage(spHand, false);
}

// Does nothing while the selected object is out of reach: the picture, the button's state and the
// item in hand all stay. With enable false it also calls QuickReturnItem, even when no button or
// image is set.
void PanelInteraction::SetActionImage(const std::shared_ptr<eng::Sprite>& sprite, bool enable) {
    if (!CheckDistance()) {
        return;
    }
    if (btnAction) {
        btnAction->setInteractable(enable);
    }
    if (!enable) {
        MyPlayer::instance().QuickReturnItem();
    }
    if (imgAction) {
        imgAction->setSprite(sprite);
    }
}

void PanelInteraction::SetAttackImage(const std::shared_ptr<eng::Sprite>& sprite) {
    if (CheckDistance() && imgAttack) {
        imgAttack->setSprite(sprite);
    }
}

// ---------------------------------------------------------------------------------------------------
// Buttons

bool PanelInteraction::characterCanAct() {
    // The avatar must not be switching weapons and must stand on ground or be in or on water. In
    // the middle of a jump all three of the latter flags are false, and the buttons do nothing.
    const ThirdPersonCharacter* c = ThirdPersonCharacter::instance();
    return c && !c->isSwitchingWeapon && (c->isGrounded || c->inWater || c->onWater);
}

// All three parts are needed: the kind of target, no resource definition, and an object that still
// exists. It is asked at the press and again in AttackAnimal, because the selection can change
// between the two.
bool PanelInteraction::animalSelected() const {
    return checkResult == CheckResult::Animal && !_selectResource && _uniqueObject;
}

// The flag is set even when the click is refused. OnActionEnd reads it to decide whether to act
// again.
void PanelInteraction::BtnActionDown() {
    btnActionIsDown = true;
    BtnActionClick();
}

void PanelInteraction::BtnActionUp() {
    btnActionIsDown = false;
    WorldEvents::EventActionBtn(false);
}

void PanelInteraction::BtnAttackDown() {
    btnAttackIsDown = true;
    BtnAttackClick();
}

void PanelInteraction::BtnAttackUp() {
    // The character is told at once on release that the attack animation is to end, without
    // waiting for the running cooldown.
    if (ThirdPersonCharacter* c = ThirdPersonCharacter::instance()) {
        c->SetAttackAnimFalse();
    }
    btnAttackIsDown = false;
}

// True when the action was started or the window or event was called for, false when nothing
// happened. OnActionEnd uses the answer to tell whether a held button goes on or the action cycle
// ends.
bool PanelInteraction::BtnActionClick() {
    if (isBusy || isBuild() || !characterCanAct()) {
        return false;
    }
    // Not tested for null here, because characterCanAct has just answered true and does so only
    // with a character.
    ThirdPersonCharacter* character = ThirdPersonCharacter::instance();
    MyPlayer& player = MyPlayer::instance();
    switch (checkResult) {
        case CheckResult::Resource: {
            if (dropboxController || !_selectResource || !_uniqueObject) {
                return false;
            }
            // Read into a local before equipping: an EventItemEqip raised on the way would run
            // CheckAll, which sets _selectResource anew.
            const WeaponType type = _selectResource->type;
            player.QuickEquipItem(player.items.GetMaxItemByTemplateSubtype(type), true, true);
            if (type == WeaponType::Hand) {
                player.actionType = EnumInteractionAction::RESOURCE_TAKE;
                PlayerSound::PlayerResourcesTake();
                character->ActionButtonClick(true);
            } else {
                // Both values lead ActionEvent to ResourceGather. They differ in whether
                // CanGatherWithWeapon accepts the resource's type, and the character gets the same
                // call for either.
                player.actionType = player.CanGatherWithWeapon(static_cast<int>(type))
                                        ? EnumInteractionAction::RESOURCE_ATTACK
                                        : EnumInteractionAction::RESOURCE_ATTACK_OTHER;
                character->ActionButtonClick(false);
            }
            return true;
        }
        case CheckResult::DropboxObject: {
            if (!dropboxController) {
                return false;
            }
            const std::shared_ptr<DropBox> box = player.dropBox.Get(dropboxController->id);
            // A box in the scene whose id has no contents in the player's list opens nothing and
            // counts as no action.
            if (!box) {
                return false;
            }
            WorldEvents::LootOpenBox(box);
            return true;
        }
        case CheckResult::PlayerChest:
            if (!playerChest) {
                return false;
            }
            playerChest->Open();
            return true;
        case CheckResult::SavePoint:
            if (!savePoint || !selectObject) {
                return false;
            }
            // The saved place is the position of the selected object, not that of the avatar in
            // front of it.
            WorldEvents::SaveBedPosition(SerializableVector3(selectObject->position()));
            return true;
        case CheckResult::CraftPlace:
            if (!craftPlace) {
                return false;
            }
            craftPlace->Open();
            return true;
        default:
            return false;
    }
}

void PanelInteraction::BtnAttackClick() {
    if (isBusy || isBuild() || !characterCanAct()) {
        return;
    }
    // A selected creature comes first, before the bow is considered. With a resource, a chest or
    // nothing selected, the attack button ends in ActionEmpty, a free blow or a shot.
    if (animalSelected()) {
        MyPlayer::instance().actionType = EnumInteractionAction::ANIMAL_ATTACK;
        ThirdPersonCharacter::instance()->AttackButtonClick();
        return;
    }
    ActionEmpty();
}

void PanelInteraction::ActionEmpty() {
    ThirdPersonCharacter* character = ThirdPersonCharacter::instance();
    if (!character) {
        return;
    }
    if (bowReady()) {
        // actionType is set before the character is told to move, because ActionStart and
        // ActionEvent read it to choose the overlay and the hit.
        MyPlayer::instance().actionType = EnumInteractionAction::SHOOT;
        character->AttackDistanceButtonClick();
    } else {
        MyPlayer::instance().actionType = EnumInteractionAction::ATTACK_FREE;
        character->AttackButtonClick();
    }
}

// Changes just the type, without starting an attack. With anything but a creature selected,
// actionType keeps its value.
void PanelInteraction::SetAttackType() {
    if (animalSelected()) {
        MyPlayer::instance().actionType = EnumInteractionAction::ANIMAL_ATTACK;
    }
}

// ---------------------------------------------------------------------------------------------------
// The action cycle

void PanelInteraction::setOverlay(eng::Image* image, float fill) {
    if (image) {
        image->setFillAmount(fill);
    }
}

// Starts the busy time of cd seconds: the buttons refuse new actions, one overlay is filled and
// ActionEnd is scheduled. actionType has to be set beforehand, since it decides which overlay runs
// and whether the avatar turns.
void PanelInteraction::ActionStart(float cd) {
    isBusy = true;
    time = 0;
    delay = cd;
    const EnumInteractionAction action = MyPlayer::instance().actionType;
    const bool attack = action == EnumInteractionAction::ANIMAL_ATTACK ||
                        action == EnumInteractionAction::ATTACK_FREE ||
                        action == EnumInteractionAction::SHOOT;
    setOverlay(attack ? imgAttackCD.get() : imgActionCD.get(), 1);
    // An end still pending from an earlier start must go. With a start of 1 second followed by
    // another 0.6 seconds later, the old end would otherwise free the buttons 0.4 seconds into the
    // second action.
    CancelInvoke("ActionEnd");
    Invoke("ActionEnd", delay);
    CancelInvoke("UpdateActionCD");
    InvokeRepeating("UpdateActionCD", WAIT_TIME, WAIT_TIME);
    const int code = static_cast<int>(action);
    // Outside this range the lock and the overlay are already running, but the avatar neither
    // turns nor is put in its attack animation.
    if (code < 1 || code > 5) {
        return;
    }
    eng::Transform* player = playerTransform();
    if (_uniqueObject && player) {
        const eng::Vector3 to = _uniqueObject->transform()->position() - player->position();
        // A target straight above or below gives no direction to turn to, so the avatar keeps its
        // heading.
        if (to.x != 0 || to.z != 0) {
            // The angle is measured from the z axis towards x: an offset of (1, 0, 0) gives 90
            // degrees and (0, 0, 1) gives 0. Height is left out, so the avatar turns but does not
            // tilt.
            const float heading = std::atan2(to.x, to.z) * eng::Mathf::Rad2Deg;
            eng::Tweens::Rotate(*player, {0, heading, 0}, 0.3f);
        }
    }
    if (ThirdPersonCharacter* character = ThirdPersonCharacter::instance()) {
        character->SetInAttackAnim(true, delay);
    }
}

void PanelInteraction::UpdateActionCD() {
    time += WAIT_TIME;
    // The part of the delay still to run: with a delay of 2 and a time of 0.5 the fill is 0.75. A
    // delay of 0 gives 0 and avoids the division.
    const float fill = delay > 0 ? 1 - time / delay : 0;
    for (eng::Image* image : {imgActionCD.get(), imgAttackCD.get()}) {
        // ActionStart fills one of the two overlays, and the one at 0 must stay there. Once the
        // running one has reached 0 it is no longer changed either.
        if (image && image->fillAmount() > 0) {
            image->setFillAmount(fill);
        }
    }
}

// Both overlays are emptied, since which of them was running is not stored. This also removes any
// rest left because the last step of UpdateActionCD did not fall exactly on the end.
void PanelInteraction::ActionEnd() {
    CancelInvoke("UpdateActionCD");
    isBusy = false;
    setOverlay(imgActionCD.get(), 0);
    setOverlay(imgAttackCD.get(), 0);
}

void PanelInteraction::ActionEvent() {
    ThirdPersonCharacter* character = ThirdPersonCharacter::instance();
    // isAttack lets one hit through per blow. It is cleared at the end of this method, so a second
    // event does nothing until it is set again.
    if (!character || !character->isAttack) {
        return;
    }
    switch (MyPlayer::instance().actionType) {
        case EnumInteractionAction::RESOURCE_ATTACK:
        case EnumInteractionAction::RESOURCE_ATTACK_OTHER:
        case EnumInteractionAction::RESOURCE_TAKE:
            ResourceGather();
            break;
        case EnumInteractionAction::ANIMAL_ATTACK:
            AttackAnimal();
            break;
        // Free blows and shots have nothing to hit here, but isAttack is still cleared for them.
        default:
            break;
    }
    character->isAttack = false;
}

void PanelInteraction::ResourceGather() {
    if (!_uniqueObject || !_selectResource) {
        return;
    }
    const WeaponType type = _selectResource->type;
    // Taking by hand makes no sound here, because BtnActionClick has already played one at the
    // press.
    if (type == WeaponType::Axe || type == WeaponType::Pickaxe) {
        PlayerSound::PlayerResourcesAction(static_cast<int>(type));
    }
    // The definition is held here for the call: the hit may despawn the object and clear the selection.
    const std::shared_ptr<ResourcesTemplate> definition = _selectResource;
    MyPlayer::instance().ResourceGather(_uniqueObject.get(), *definition);
}

void PanelInteraction::AttackAnimal() {
    // An attack held on from a creature onto a resource must not hit that resource as a creature.
    if (!animalSelected()) {
        return;
    }
    PlayerSound::PlayerAttackAnimal();
    if (MusicController* music = MusicController::instance()) {
        music->SetMusicTypeBATTLE();
    }
    // The hit comes last: should it make the creature despawn, OnAnimalDespawn clears the
    // selection, and nothing after this line depends on it.
    MyPlayer::instance().PlayerAttackAnimals(_uniqueObject.get());
}

void PanelInteraction::OnActionEnd() {
    // A held button acts again at once and keeps the tool in hand. BtnActionClick refuses while
    // isBusy is set, so ActionEnd has to run before this for the holding to go on.
    if (btnActionIsDown && BtnActionClick()) {
        return;
    }
    if (ThirdPersonCharacter* character = ThirdPersonCharacter::instance()) {
        character->ActionButtonClickFalse();
    }
    MyPlayer::instance().QuickReturnItem();
    // If the button is still down but the new action was refused, actionType keeps its last value.
    if (!btnActionIsDown) {
        MyPlayer::instance().actionType = EnumInteractionAction::NONE;
    }
}

void PanelInteraction::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        return;
    }
    // Both buttons count as released when the focus goes, since a release made elsewhere may not
    // arrive. Otherwise OnActionEnd would go on repeating an action nobody holds. Getting the
    // focus back restores nothing.
    btnActionIsDown = false;
    btnAttackIsDown = false;
    WorldEvents::EventActionBtn(false);
    // A finger lifted while the window was away must not leave the avatar rising or sinking.
    setSwimmingAxis(0);
}

// ---------------------------------------------------------------------------------------------------
// The daily gift

namespace {

using Step = TutorialController::TutorialSteps;
using Veldrin::Interface::Game::Shop::PanelShop;

// The gift's end and the time left are both taken from this one clock, so their difference is
// meaningful.
plat::DateTime networkNow() {
    return MyNetworkTime::Instance().GetTimeUTC();
}

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void setText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) {
        text->setText(value);
    }
}

// Gives 7 as "07" and 12 as "12".
std::string twoDigits(std::int64_t n) {
    return (n <= 9 ? "0" : "") + std::to_string(n);
}

}  // namespace

// While waiting, the button is locked and the picture half transparent. The text is emptied just
// when ready; during the wait UpdateGifttimer writes it.
void PanelInteraction::setGiftReady(bool ready) {
    if (GiftButton) {
        GiftButton->setInteractable(ready);
    }
    if (GiftImage) {
        GiftImage->color.a = ready ? 1.0f : 0.5f;
    }
    if (ready) {
        setText(GiftTimer, "");
    }
}

void PanelInteraction::startGiftCountdown(plat::DateTime endTime) {
    // The previous countdown is stopped first, or two would write the same text and the older
    // would go on beside the new one.
    _gifttimerDispose.Dispose();
    GiftEndTime = endTime;
    // Runs on real time, once a second. Each tick reads GiftEndTime afresh and not a copy from the
    // start, so an end moved by UpdateGifttimer holds for the ticks that follow.
    _gifttimerDispose = eng::Observables::Interval(1, eng::TimeKind::Real)
                            .Subscribe([this](std::int64_t) { UpdateGifttimer(GiftEndTime); })
                            .AddTo(this);
}

// Takes the moment the wait ends, while UpdateGiftTimer takes a length in minutes from now. The
// time left appears with the first tick, not at once.
void PanelInteraction::StartGiftTimer(plat::DateTime endTime) {
    setGiftReady(false);
    startGiftCountdown(endTime);
}

void PanelInteraction::UpdateGiftTimer(float minutes) {
    setGiftReady(false);
    startGiftCountdown(networkNow().addMinutes(minutes));
}

void PanelInteraction::UpdateGifttimer(plat::DateTime endTime) {
    // An end dated while the network time was unknown counts from that clock's first moment, where it
    // stands still. Once the time is known, what was left runs from it: the answer coming in must not
    // make the gift ready again at once.
    const plat::TimeSpan fromSentinel = endTime - NISTDate::UTC_TIME;
    // An end 30 minutes past UTC_TIME is below the 366 days and so counts as set on the stopped
    // clock. Once the network time is known it becomes 30 minutes from now. Ends further away are
    // taken as real dates and left alone.
    if (fromSentinel < plat::TimeSpan{366 * plat::TimeSpan::ticksPerDay} &&
        MyNetworkTime::Instance().isNetworkTime) {
        endTime = networkNow().addTicks(fromSentinel.ticks);
        // Stored so that the shift happens once. If it were not, each tick would move the end to
        // 30 minutes from now again and the countdown would stand still.
        GiftEndTime = endTime;
    }
    const plat::TimeSpan remaining = endTime - networkNow();
    // The last part of a second counts as over: 0.9 seconds would be shown as "00". An end already
    // past gives a negative rest and is ready as well.
    if (remaining < plat::TimeSpan::fromSeconds(1)) {
        _gifttimerDispose.Dispose();
        setGiftReady(true);
        return;
    }
    setText(GiftTimer, TimerFormat(remaining));
}

// Leading parts that are zero are left out, and fractions of a second are cut off: 59 seconds give
// "59", 125 give "02:05" and 3661 give "1:01:01".
std::string PanelInteraction::TimerFormat(plat::TimeSpan span) {
    const std::int64_t seconds = span.ticks / plat::TimeSpan::ticksPerSecond;
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds / 60 % 60;
    std::string text;
    if (hours >= 1) {
        text += std::to_string(hours) + ":";
    }
    // Zero minutes are still written when there are hours: 3605 seconds must read "1:00:05", not
    // "1:05".
    if (minutes > 0 || hours >= 1) {
        text += twoDigits(minutes) + ":";
    }
    return text + twoDigits(seconds % 60);
}

// Makes the gift ready at once, whatever was left. The end is moved to the present too, so the
// field does not keep a date in the future.
void PanelInteraction::StopGiftTimer() {
    setGiftReady(true);
    _gifttimerDispose.Dispose();
    GiftEndTime = networkNow();
}

void PanelInteraction::OnGiftClick() {
    // The gift and its timer commit together: a kill in between must not let it be claimed again.
    Veldrin::SaveGeneration generation;
    std::vector<ShopTemplateActionsItems> items;
    std::vector<ShopTemplateActionsMoney> moneys;
    // At the tutorial's gift step the reward is an item and not gold, and the step moves on to
    // Inventory, so the next claim takes the other branch.
    if (TutorialController::IsActiveAt(Step::Gift)) {
        MyAnalytics::Tutorial(2);
        TutorialController::instance->SetStep(Step::Inventory);
        items.emplace_back("DodoEgg", 100);
    } else {
        moneys.emplace_back("GOLD", Currency::GOLD, 400);
        MyAnalytics::AddCurrency(moneys, "Gift");
    }
    RewardPanel::Show(items, moneys, std::vector<ShopTemplateActionsPet>{}, Currency::GOLD,
                      Veldrin::Incendent::ActionEntityWhereFromShop{});
    MyAnalytics::DailyGift(MyPlayer::instance().statistic->daysCount + 1);
    UpdateGiftTimer(GiftKD);
    // Saved last, after the reward and the new end time are in place and while generation is still
    // in scope. Saving earlier would leave the new wait out of that save.
    MyPlayer::instance().SaveAllInGame();
}

// ---------------------------------------------------------------------------------------------------
// The shop badge and the offer shortcuts

void PanelInteraction::UpdateIndicator() {
    // Without scene options or during the tutorial's gift step the badge and the offer stay as
    // they are, and _offerType is not renewed.
    if (!SceneOption::instance || TutorialController::IsAt(Step::Gift)) {
        return;
    }
    PanelShop* shop = PanelShop::Current();
    if (!shop) {
        return;
    }
    const bool badge = shop->CheckShopIndicator();
    // Kept in the field so that OnButtonSpecialOfferClick opens the shop on the same offer whose
    // picture was chosen here.
    _offerType = shop->CheckSpecialOffer();
    // Null means that the offer has no picture of its own. The button then keeps the one it has.
    const std::shared_ptr<eng::Sprite>* picture = nullptr;
    switch (_offerType) {
        case SpectialOfferType::Sapphire:
            picture = &SapphireOfferSprite;
            break;
        case SpectialOfferType::Gold:
            picture = &CoinOfferSprite;
            break;
        case SpectialOfferType::Axe:
            picture = &AxeOfferSprite;
            break;
        case SpectialOfferType::PickAxe:
            picture = &PickaxeOfferSprite;
            break;
        default:
            break;
    }
    if (picture && SpecialOffer) {
        SpecialOffer->setSprite(*picture);
    }
    if (const PanelOption* menu = SceneOption::instance->panelOption.get()) {
        setActive(menu->ShopIndicator, badge);
    }
    shop->UpdateIndicators();
}

// Offers the first creature not yet tamed, in a fixed order. With neither tamed it shows the
// Pterodactyl, with that one tamed the Kentrosaurus, and with both tamed the last picture stays.
void PanelInteraction::UpdateDinoIndicator() {
    if (TutorialController::IsAt(Step::Gift) || !DinoOffer) {
        return;
    }
    const PlayerPetCollection& pets = MyPlayer::instance().petCollection;
    if (!pets.isTame("Pterodactyl")) {
        DinoOffer->setSprite(PterodactylOfferSprite);
    } else if (!pets.isTame("Kentrosaurus")) {
        DinoOffer->setSprite(KentrosaurusOfferSprite);
    }
}

// The golden-items button keeps its picture whatever the player owns.
void PanelInteraction::UpdateGoldenWeapon() {}

void PanelInteraction::SetIndicators() {
    UpdateDinoIndicator();
    UpdateGoldenWeapon();
}

// The tab must open before the offer is asked for, and if it does not, nothing more happens.
// Without a current shop panel the page view is still reported, because the tab is open.
void PanelInteraction::openShopOn(SpectialOfferType type) {
    if (!OpenMenuTab(OptionTabs::Shop)) {
        return;
    }
    if (PanelShop* shop = PanelShop::Current()) {
        shop->OpenSpecialOffer(type);
    }
    ReportShopPageView("ANNOUNCEMENT");
}

// Calls a method of this panel once, after a delay in real time. AddTo ties the timer to the
// panel, so the call cannot reach a panel that is already destroyed.
void PanelInteraction::later(float seconds, void (PanelInteraction::*what)()) {
    eng::Observables::Timer(seconds, eng::TimeKind::Real)
        .Subscribe([this, what](std::int64_t) { (this->*what)(); })
        .AddTo(this);
}

void PanelInteraction::OnButtonSpecialOfferClick() {
    openShopOn(_offerType);
}

void PanelInteraction::OnDinoOfferButtonClick() {
    openShopOn(SpectialOfferType::Special);
    // The picture is worked out again after the delay, so a creature tamed in the meantime moves
    // the button on to the next one.
    later(kOfferRefreshDelay, &PanelInteraction::UpdateDinoIndicator);
}

void PanelInteraction::OnGoldenItemsOfferButtonClick() {
    openShopOn(SpectialOfferType::Special);
    later(kOfferRefreshDelay, &PanelInteraction::UpdateGoldenWeapon);
}

// ---------------------------------------------------------------------------------------------------
// The egg note and the inventory button

void PanelInteraction::ShowCollection() {
    const CollectingController* eggs = CollectingController::instance;
    if (!eggs || !Collection) {
        return;
    }
    setText(CollectionText, Localization::GetText("#Egg_Laying_take"));
    setText(CollectionCurrentText, std::to_string(eggs->NasatoceratopsEgg.currentCount));
    setText(CollectionOutOffText, Localization::GetText("#Of"));
    setText(CollectionMaxText, std::to_string(eggs->NasatoceratopsEgg.maxCount));
    Collection->SetActive(true);
    // The timer holds its own reference to the note and needs nothing else from the panel.
    // setActive tests that reference when the time is up.
    eng::Observables::Timer(kCollectionShowTime, eng::TimeKind::Real)
        .Subscribe([note = Collection](std::int64_t) { setActive(note, false); })
        .AddTo(this);
}

void PanelInteraction::OpenInventory() {
    OpenMenuTab(OptionTabs::Bag);
    // The bag opens for everyone; the step moves on just when the tutorial is active at Inventory,
    // so ordinary openings do not disturb it.
    if (TutorialController::IsActiveAt(Step::Inventory)) {
        MyAnalytics::Tutorial(4);
        TutorialController::instance->SetStep(Step::DinoInventory);
    }
}

// ---------------------------------------------------------------------------------------------------
// Swimming and ground buttons

void PanelInteraction::OnWaterEnter() {
    // The two lists are switched as opposites, here and in OnGroundEnter. An object belonging to
    // both would end in the state of the second loop.
    for (const auto& o : SwimmingActive) {
        setActive(o, true);
    }
    for (const auto& o : GroundAvtive) {
        setActive(o, false);
    }
}

void PanelInteraction::OnGroundEnter() {
    for (const auto& o : SwimmingActive) {
        setActive(o, false);
    }
    for (const auto& o : GroundAvtive) {
        setActive(o, true);
    }
}

namespace {

// Dark blue, readable on the white disc of the rise button under water.
const eng::Color kRiseLabelColor(0.05f, 0.18f, 0.28f, 1);

// The rise button at the surface: there is nothing to rise to.
void setRiseButton(const std::vector<eng::Ref<eng::GameObject>>& swimming, bool usable) {
    // The rise button is known by its place: it must be the first entry of SwimmingActive. An
    // empty list, or a first entry without an Image, changes nothing.
    eng::GameObject* rise = swimming.empty() ? nullptr : swimming.front().get();
    eng::Image* image = rise ? rise->GetComponent<eng::Image>() : nullptr;
    if (!image) {
        return;
    }
    // The object stays active and is made transparent and deaf to touches instead, so its active
    // state remains the business of OnWaterEnter and OnGroundEnter.
    image->raycastTarget = usable;
    image->color = usable ? eng::Color::white() : eng::Color(1, 1, 1, 0);
    // A light label would vanish on the white disc; at the surface it goes with the disc.
    const eng::Color label = usable ? kRiseLabelColor : eng::Color(0, 0, 0, 0);
    for (eng::Text* text : rise->GetComponentsInChildren<eng::Text>(true)) {
        text->color = label;
    }
}

}  // namespace

void PanelInteraction::OnWaterSwimming() {
    setRiseButton(SwimmingActive, false);
}

void PanelInteraction::UnderWaterSwimming() {
    setRiseButton(SwimmingActive, true);
}

void PanelInteraction::CreateVirtualAxes() {
    // An axis already held is kept, so a second call cannot register another under the same name.
    if (m_swimmingVirtualAxis) {
        return;
    }
    // The HUD's swim buttons may have registered it first; then this panel drives theirs.
    m_swimmingVirtualAxis = eng::CrossPlatformInputManager::VirtualAxisReference(SWIMMING_AXIS_NAME);
    // Remembers who registered the axis, because DestroyVirtualAxes may remove just one that this
    // panel made.
    ownsSwimmingAxis_ = !m_swimmingVirtualAxis;
    if (ownsSwimmingAxis_) {
        m_swimmingVirtualAxis = std::make_shared<eng::VirtualAxis>(SWIMMING_AXIS_NAME);
        eng::CrossPlatformInputManager::RegisterVirtualAxis(m_swimmingVirtualAxis);
    }
}

void PanelInteraction::DestroyVirtualAxes() {
    // An axis found already registered is left in place for its owner. The reference is dropped in
    // both cases, so the next OnEnable looks the axis up again.
    if (m_swimmingVirtualAxis && ownsSwimmingAxis_) {
        m_swimmingVirtualAxis->Remove();
    }
    m_swimmingVirtualAxis = nullptr;
    ownsSwimmingAxis_ = false;
}

void PanelInteraction::setSwimmingAxis(float value) {
    if (m_swimmingVirtualAxis) {
        m_swimmingVirtualAxis->Update(value);
    }
    // Also set by name, because the axis registered under it need not be the one held here. This
    // also reaches a registered axis when the panel holds none.
    if (eng::CrossPlatformInputManager::AxisExists(SWIMMING_AXIS_NAME)) {
        eng::CrossPlatformInputManager::SetAxis(SWIMMING_AXIS_NAME, value);
    }
}

// The value 1 rises, -1 sinks and 0 stops. It is set once per press and not renewed while the
// finger is down, so the release has to set it back to 0.
void PanelInteraction::BtnMoveUpPointerDown() {
    setSwimmingAxis(1);
}

void PanelInteraction::BtnMoveDownPointerDown() {
    setSwimmingAxis(-1);
}

void PanelInteraction::BtnMovePointerUp() {
    setSwimmingAxis(0);
}

// ---------------------------------------------------------------------------------------------------
// The build button

namespace {

// Follows the scene controller to the tutorial object that holds the button. If a link on the way
// is missing the result is null, and BuildButtonOn and BuildButtonOff do nothing.
eng::GameObject* buildButton() {
    const SceneController* hud = SceneController::instance;
    const TutorialObject* tutorial = hud ? hud->tutorialObject.get() : nullptr;
    return tutorial ? tutorial->bntbuild.get() : nullptr;
}

}  // namespace

void PanelInteraction::BuildButtonOn() {
    if (eng::GameObject* button = buildButton()) {
        button->SetActive(true);
    }
}

void PanelInteraction::BuildButtonOff() {
    if (eng::GameObject* button = buildButton()) {
        button->SetActive(false);
    }
}
