/*
 * Runs the on-screen controls for a ridden pet: vertical movement, the attack button with its
 * cooldown, and the choice of a target. Presses and an automatic search both feed selectObject,
 * which CheckAll either confirms as an animal in uniqueObject or drops. An attack request goes to
 * TameManager, ActionAttackStart marks the PetController busy and starts the cooldown, and
 * ActionAttackEnd releases it. Three repeating calls, started in OnEnable and cancelled in
 * OnDisable, handle held attacks and targeting, refresh the buttons and drop targets that are out
 * of reach.
 */
#include "game/animals/PanelInteractionRide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/AnimalsAutoTarget.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelInteractionTame.h"
#include "game/animals/PetController.h"
#include "game/animals/TameManager.h"
#include "game/core/Events.h"
#include "game/core/MyGameManager.h"
#include "game/core/SceneController.h"
#include "game/core/SceneTemplate.h"
#include "game/player/MyPlayer.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(PanelInteractionRide, eng::Component)

void PanelInteractionRide::reflect(eng::Reflector& r) {
    r.field("isShow", &PanelInteractionRide::isShow)
        .field("btnActionIsDown", &PanelInteractionRide::btnActionIsDown)
        .field("btnMoveUp", &PanelInteractionRide::btnMoveUp)
        .field("btnMoveDown", &PanelInteractionRide::btnMoveDown)
        .field("btnUnSaddle", &PanelInteractionRide::btnUnSaddle)
        .field("btnAction", &PanelInteractionRide::btnAction)
        .field("spSword", &PanelInteractionRide::spSword)
        .field("spSwordAttack", &PanelInteractionRide::spSwordAttack)
        .field("imgActionCD", &PanelInteractionRide::imgActionCD)
        .field("imgAction", &PanelInteractionRide::imgAction)
        .field("selectObject", &PanelInteractionRide::selectObject)
        .field("delay", &PanelInteractionRide::delay)
        .field("time", &PanelInteractionRide::time);
    // The Invoke, InvokeRepeating and CancelInvoke calls in this class name their target by
    // string, and each of those names is registered here. Renaming such a method means changing
    // both places.
    r.method("BtnActionClick", &PanelInteractionRide::BtnActionClick)
        .method("BtnActionDown", &PanelInteractionRide::BtnActionDown)
        .method("BtnActionUp", &PanelInteractionRide::BtnActionUp)
        .method("BtnMoveUpPointerDown", &PanelInteractionRide::BtnMoveUpPointerDown)
        .method("BtnMoveDownPointerDown", &PanelInteractionRide::BtnMoveDownPointerDown)
        .method("BtnMovePointerUp", &PanelInteractionRide::BtnMovePointerUp)
        .method("OnWaterEnter", &PanelInteractionRide::OnWaterEnter)
        .method("OnGroundEnter", &PanelInteractionRide::OnGroundEnter)
        .method("OnWaterSwimming", &PanelInteractionRide::OnWaterSwimming)
        .method("UnderWaterSwimming", &PanelInteractionRide::UnderWaterSwimming)
        .method("UpdateBtnsStatus", &PanelInteractionRide::UpdateBtnsStatus)
        .method("CheckAll", &PanelInteractionRide::CheckAll)
        .method("ClearSelect", &PanelInteractionRide::ClearSelect)
        .method("AutoTargetRepeating", &PanelInteractionRide::AutoTargetRepeating)
        .method("CheckDistance", &PanelInteractionRide::CheckDistance)
        .method("UpdateActionCD", &PanelInteractionRide::UpdateActionCD)
        .method("ActionAttackEnd", &PanelInteractionRide::ActionAttackEnd);
}

namespace {

// Looked up afresh on each use, since the manager or its controller may be absent; callers must
// handle null.
PetController* petBrain() {
    TameManager* manager = PanelInteractionTame::tameManager();
    return manager ? manager->petController.get() : nullptr;
}

bool regionAllowsPets() {
    const SceneIsland* island = SceneIsland::instance;
    return island && island->CurrentScene && island->CurrentScene->usePet;
}

void setActive(const eng::Ref<eng::Button>& button, bool on) {
    if (button) {
        button->gameObject()->SetActive(on);
    }
}

void setFill(const eng::Ref<eng::Image>& image, float amount) {
    if (image) {
        image->setFillAmount(amount);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Lifetime

void PanelInteractionRide::OnEnable() {
    isShow = true;
    if (!imgAction && btnAction) {
        imgAction = eng::Ref<eng::Image>(btnAction->GetComponent<eng::Image>());
    }
    // A fresh axis is made on each enable, because OnDisable removes and drops the old one.
    m_flyingVirtualAxis = std::make_shared<eng::VirtualAxis>(FLYING_AXIS_NAME);
    eng::CrossPlatformInputManager::RegisterVirtualAxis(m_flyingVirtualAxis);
    InvokeRepeating("AutoTargetRepeating", WAIT_TIME, WAIT_TIME);
    InvokeRepeating("UpdateBtnsStatus", WAIT_TIME, WAIT_TIME);
    InvokeRepeating("CheckDistance", WAIT_TIME, WAIT_TIME);
    Events& events = Events::instance();
    events.AddListener(this, &PanelInteractionRide::OnAnimalDespawn);
    events.AddListener(this, &PanelInteractionRide::OnTamePetRemove);
    // The repeating refresh first fires after WAIT_TIME, so the buttons are set once right away.
    UpdateBtnsStatus();
}

void PanelInteractionRide::OnDisable() {
    isShow = false;
    // A release that lands after the panel has gone never reaches the button.
    btnActionIsDown = false;
    if (m_flyingVirtualAxis) {
        m_flyingVirtualAxis->Remove();
        m_flyingVirtualAxis = nullptr;
    }
    // The attack timers are not cancelled here: ActionAttackEnd is what clears isBusy in this
    // class, and without it the pet would stay marked as busy.
    CancelInvoke("AutoTargetRepeating");
    CancelInvoke("UpdateBtnsStatus");
    CancelInvoke("CheckDistance");
    UpdateBtnsStatus();
    Events& events = Events::instance();
    events.RemoveListener(this, &PanelInteractionRide::OnAnimalDespawn);
    events.RemoveListener(this, &PanelInteractionRide::OnTamePetRemove);
}

// A button released while the application is in the background may never report it, and the held
// flag would keep attacking.
void PanelInteractionRide::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        btnActionIsDown = false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Buttons

void PanelInteractionRide::UpdateBtnsStatus() {
    // Without a ridden pet all the flags below are false, which hides both movement buttons and
    // leaves the unsaddle button usable.
    const PlayerPet& pet = MyPlayer::instance().pet;
    const NPCTemplate* species = pet.isRiding ? pet.template_.get() : nullptr;
    const bool canFly = species && species->tame.can_fly;
    const bool canUnderwater = species && species->tame.canUnderwater;
    const bool canBottom = species && species->tame.canBottom;
    const PetController* brain = pet.isRiding ? petBrain() : nullptr;
    const bool isFly = brain && brain->isFly;
    const bool inWater = brain && brain->inWater;
    const bool onWater = brain && brain->onWater;
    // A species that walks on the sea bottom gets no vertical buttons, even in water or if it can
    // also fly.
    if (canBottom) {
        setActive(btnMoveUp, false);
        setActive(btnMoveDown, false);
    } else {
        // A flier on the ground sees only the up button, and in the air both. A diver that cannot
        // fly sees only the down button at the surface, and both once inWater is set.
        setActive(btnMoveUp, inWater || canFly);
        setActive(btnMoveDown, inWater || (canFly && isFly) || (onWater && canUnderwater));
    }
    // The rider cannot dismount in mid-air.
    if (btnUnSaddle) {
        btnUnSaddle->setInteractable(!isFly);
    }
}

// This and the next three handlers refresh the buttons at once instead of leaving them stale for
// up to WAIT_TIME.
void PanelInteractionRide::OnWaterEnter() {
    UpdateBtnsStatus();
}

void PanelInteractionRide::OnGroundEnter() {
    UpdateBtnsStatus();
}

void PanelInteractionRide::OnWaterSwimming() {
    UpdateBtnsStatus();
}

void PanelInteractionRide::UnderWaterSwimming() {
    UpdateBtnsStatus();
}

// Writes to the panel's own axis object and then, if the name is registered, through the manager.
// The value is not reset here, so a press lasts until BtnMovePointerUp writes 0.
void PanelInteractionRide::setFlyingAxis(float value) {
    if (m_flyingVirtualAxis) {
        m_flyingVirtualAxis->Update(value);
    }
    if (eng::CrossPlatformInputManager::AxisExists(FLYING_AXIS_NAME)) {
        eng::CrossPlatformInputManager::SetAxis(FLYING_AXIS_NAME, value);
    }
}

void PanelInteractionRide::BtnMoveUpPointerDown() {
    setFlyingAxis(1);
}

void PanelInteractionRide::BtnMoveDownPointerDown() {
    setFlyingAxis(-1);
}

void PanelInteractionRide::BtnMovePointerUp() {
    setFlyingAxis(0);
}

// ---------------------------------------------------------------------------------------------------
// Attack

void PanelInteractionRide::BtnActionClick() {
    // The busy flag limits the attack rate: clicks during a cooldown are dropped, so a held button
    // can safely ask again on every tick.
    if (const PetController* brain = petBrain(); brain && brain->isBusy) {
        return;
    }
    if (TameManager* manager = PanelInteractionTame::tameManager()) {
        manager->AttackButtonClick();
    }
}

// Only records the press; the attack itself is requested by the next AutoTargetRepeating tick.
void PanelInteractionRide::BtnActionDown() {
    btnActionIsDown = true;
}

void PanelInteractionRide::BtnActionUp() {
    btnActionIsDown = false;
}

void PanelInteractionRide::ActionAttackStart(float attackDelay) {
    if (PetController* brain = petBrain()) {
        // With nothing selected this clears the controller's target, including one set by the
        // automatic search.
        brain->TargetObject = eng::Ref<eng::Transform>(uniqueObject ? uniqueObject->transform() : nullptr);
        brain->isBusy = true;
    }
    setFill(imgActionCD, 1);
    delay = time = attackDelay;
    // An end still pending from an earlier attack would cut this cooldown short, and a second
    // ticker would drain it at double speed.
    CancelInvoke("ActionAttackEnd");
    Invoke("ActionAttackEnd", delay);
    CancelInvoke("UpdateActionCD");
    InvokeRepeating("UpdateActionCD", WAIT_TIME, WAIT_TIME);
}

void PanelInteractionRide::UpdateActionCD() {
    time -= WAIT_TIME;
    // With a delay of 2 and 0.5 left the overlay is a quarter full. A delay of 0 gives an empty
    // overlay instead of a division by 0.
    setFill(imgActionCD, delay > 0 ? time / delay : 0);
}

void PanelInteractionRide::ActionAttackEnd() {
    // The ticker stops first so that no later tick overwrites the empty overlay set below.
    CancelInvoke("UpdateActionCD");
    if (PetController* brain = petBrain()) {
        brain->isBusy = false;
    }
    setFill(imgActionCD, 0);
}

// ---------------------------------------------------------------------------------------------------
// Selection

bool PanelInteractionRide::InRange(const eng::GameObject* object) const {
    // Reach is measured from the pet, height included, and compared as squares: an offset of (3,
    // 0, 4) gives 25 and is in range when stoppingDistanceSqr is 25 or more. A missing pet,
    // controller or object counts as out of range.
    const eng::GameObject* pet = PanelInteractionTame::petObject();
    const PetController* brain = petBrain();
    if (!MyPlayer::instance().pet.IsInit() || !object || !pet || !brain) {
        return false;
    }
    const eng::Vector3 to = object->transform()->position() - pet->transform()->position();
    return to.sqrMagnitude() <= brain->stoppingDistanceSqr();
}

void PanelInteractionRide::OnPointerDown(eng::PointerEventData& data) {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) {
        return;
    }
    const std::optional<eng::RaycastHit> hit =
        eng::Physics::Raycast(camera->ScreenPointToRay({data.position.x, data.position.y, 0}));
    // A press that hits nothing keeps the current selection, while one that hits something out of
    // reach clears it.
    if (!hit) {
        return;
    }
    eng::GameObject* object = hit->transform()->gameObject();
    if (!InRange(object)) {
        ClearSelect();
    } else if (object == selectObject.get()) {
        BtnActionClick();
    } else {
        // Provisional until CheckAll has run: if the object is not an animal, the selection is
        // cleared, so pressing the ground within reach also deselects.
        selectObject = eng::Ref<eng::GameObject>(object);
        CheckAll();
    }
}

void PanelInteractionRide::CheckAll() {
    eng::GameObject* object = selectObject.get();
    // The tag and the AnimalObject must be on the selected object itself; its parents are not
    // searched.
    AnimalObject* animal =
        object && object->CompareTag("Animals") ? object->GetComponent<AnimalObject>() : nullptr;
    if (!animal) {
        ClearSelect();
        return;
    }
    uniqueObject = eng::Ref<AnimalObject>(animal);
    if (imgAction) {
        imgAction->setSprite(spSwordAttack);
    }
}

// Both references are cleared together, because OnAnimalDespawn and ActionAttackStart go by
// uniqueObject while the range checks go by selectObject.
void PanelInteractionRide::ClearSelect() {
    selectObject = nullptr;
    uniqueObject = nullptr;
    if (imgAction) {
        imgAction->setSprite(spSword);
    }
}

void PanelInteractionRide::AutoTargetRepeating() {
    // Handled before the targeting conditions, so holding the button works with auto-targeting off
    // or a target already selected.
    if (btnActionIsDown) {
        BtnActionClick();
    }
    if (!MyGameManager::autoTarget() || selectObject || !regionAllowsPets()) {
        return;
    }
    PetController* brain = petBrain();
    AnimalsAutoTarget* finder =
        brain && brain->componentManager ? brain->componentManager->autoTarget.get() : nullptr;
    if (!finder) {
        return;
    }
    eng::Transform* target = finder->GetTaret();
    // The controller receives the found target even when it is out of reach, or null when there is
    // none; the panel selects it only once it is in range.
    brain->TargetObject = eng::Ref<eng::Transform>(target);
    if (target && InRange(target->gameObject())) {
        selectObject = eng::Ref<eng::GameObject>(target->gameObject());
        CheckAll();
    }
}

void PanelInteractionRide::CheckDistance() {
    // InRange also fails when the pet object or its controller is missing, so the selection is
    // dropped then too.
    if (MyPlayer::instance().pet.IsInit() && selectObject && !InRange(selectObject.get())) {
        ClearSelect();
    }
}

void PanelInteractionRide::OnAnimalDespawn(EventAnimalDespawn& e) {
    if (!uniqueObject || uniqueObject->uniqueId != e.objectUniqueId) {
        return;
    }
    const PetController* brain = petBrain();
    if (AnimalsAutoTarget* finder =
            brain && brain->componentManager ? brain->componentManager->autoTarget.get() : nullptr) {
        // Must come before ClearSelect, which empties selectObject. Otherwise the finder would not
        // be told which object to drop and could offer it again.
        finder->Remove(selectObject.get());
    }
    ClearSelect();
}

// Passes the removal on to the taming panel, and only while this panel is enabled, since OnDisable
// removes the listener.
void PanelInteractionRide::OnTamePetRemove(EventTamePetRemove&) {
    if (PanelInteractionTame* tame =
            SceneController::instance ? SceneController::instance->panelInteractionTame.get() : nullptr) {
        tame->PetRemove();
    }
}
