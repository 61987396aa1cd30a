/*
 * Turns equip events into changes on the avatar's model: armour and the quiver go straight to the
 * controller, hand items through a queue of at most one take and one hide. The stack's isEquipped
 * flag picks the step, and start hands it to the motor. TakeWeaponEvent or HideWeaponEvent then
 * changes the model, and SwitchWeaponEnd drops the finished stack and starts the waiting one. The
 * end call has to come after the other, because it empties the pending stack that the other reads.
 */
#include "game/player/EquipmentManager.h"

#include "engine/core/GameObject.h"
#include "game/core/Events.h"
#include "game/core/ItemTemplate.h"
#include "game/core/MyDebug.h"
#include "game/core/WorldEvents.h"
#include "game/player/EquipmentController.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerSound.h"
#include "game/player/ThirdPersonCharacter.h"

ENGINE_REGISTER_COMPONENT(EquipmentManager, eng::Component)

void EquipmentManager::reflect(eng::Reflector& r) {
    r.field("controller", &EquipmentManager::controller).field("character", &EquipmentManager::character);
    r.method("TakeWeaponEvent", &EquipmentManager::TakeWeaponEvent)
        .method("HideWeaponEvent", &EquipmentManager::HideWeaponEvent)
        .method("SwitchWeaponEnd", &EquipmentManager::SwitchWeaponEnd);
}

void EquipmentManager::Awake() {
    // The motor's quick steps and cut-short switches come back here.
    if (character && !character->equipmentManager) {
        // Only an unclaimed motor is linked. start checks this link, so a motor bound to another
        // manager gets no clips from this one.
        character->equipmentManager = eng::Ref<EquipmentManager>(this);
    }
    Events& events = Events::instance();
    events.AddListener(this, &EquipmentManager::OnItemEqip);
    events.AddListener(this, &EquipmentManager::OnQuickItemEqip);
    events.AddListener(this, &EquipmentManager::OnItemEqipNoAnimation);
    subscribed_ = true;
}

void EquipmentManager::OnDestroy() {
    // The flag is set at the end of Awake, so an object destroyed before Awake ran has no
    // listeners to remove.
    if (subscribed_) {
        Events& events = Events::instance();
        events.RemoveListener(this, &EquipmentManager::OnItemEqip);
        events.RemoveListener(this, &EquipmentManager::OnQuickItemEqip);
        events.RemoveListener(this, &EquipmentManager::OnItemEqipNoAnimation);
    }
}

void EquipmentManager::OnItemEqip(EventItemEqip& e) {
    EqipItem(e.item);
}

void EquipmentManager::OnQuickItemEqip(EventQuickItemEqip& e) {
    QuickEqipItem(e.item);
}

void EquipmentManager::OnItemEqipNoAnimation(EventItemEqipNoAniamtion& e) {
    EquipWeaponNoAnimation(e.item);
}

// An empty name makes the controller's setters clear the slot without showing an item, so one call
// serves both equipping and unequipping. The caller checks the stack and its itemInfo first.
std::string EquipmentManager::shownName(const ItemStack& stack) {
    return stack->isEquipped ? stack->itemInfo->itemName : std::string();
}

bool EquipmentManager::isHand(EquipedSlot slot) {
    return slot == EquipedSlot::RightArm || slot == EquipedSlot::LeftArm || slot == EquipedSlot::BothArm;
}

void EquipmentManager::equipSound(const ItemStack& stack) {
    if (stack->isEquipped) {
        PlayerSound::EquipItem(stack->itemInfo->type);
    }
}

void EquipmentManager::EqipItem(const ItemStack& stack) {
    if (!stack || !stack->itemInfo || !controller) {
        return;
    }
    const EquipedSlot slot = stack->itemInfo->slot;
    const std::string name = shownName(stack);
    const PlayerItemsColection& items = MyPlayer::instance().items;
    switch (slot) {
        case EquipedSlot::RightArm:
        case EquipedSlot::LeftArm:
            SetItemForEqip(stack, Pace::Animated);
            return;
        case EquipedSlot::BothArm:
            SetItemForEqip(stack, Pace::Animated);
            // The aim circle is updated as soon as the step is queued, without waiting for the
            // clip to reach the item.
            WorldEvents::UpdateAimCircle();
            return;
        case EquipedSlot::Quiver:
            controller->SetQuiver(name);
            equipSound(stack);
            WorldEvents::UpdateAimCircle();
            return;
        case EquipedSlot::Head:
            // A worn Head2 piece hides the helmet.
            if (!items.GetItemInSlot(EquipedSlot::Head2)) {
                controller->SetHead(name);
            }
            equipSound(stack);
            return;
        case EquipedSlot::Head2:
            // Taking the piece off brings back the helmet still held in the Head slot; with none
            // there, SetHead gets an empty name.
            if (stack->isEquipped) {
                controller->SetHead2(name);
            } else {
                const ItemStack helmet = items.GetItemInSlot(EquipedSlot::Head);
                controller->SetHead(helmet && helmet->itemInfo ? helmet->itemInfo->itemName : std::string());
            }
            equipSound(stack);
            return;
        case EquipedSlot::Body:
            controller->SetTorso(name);
            equipSound(stack);
            return;
        case EquipedSlot::HightLeg:
            controller->SetLegs(name);
            equipSound(stack);
            return;
        case EquipedSlot::BottomLeg:
            controller->SetFoots(name);
            equipSound(stack);
            return;
        case EquipedSlot::Inventory:
            break;
    }
    MyDebug::Log("Not eqip " + stack->itemInfo->itemName + " to " + eng::enumName(slot));
}

void EquipmentManager::QuickEqipItem(const ItemStack& stack) {
    if (!stack || !stack->itemInfo || !controller) {
        return;
    }
    const EquipedSlot slot = stack->itemInfo->slot;
    if (!isHand(slot)) {
        MyDebug::Log("Not eqip " + stack->itemInfo->itemName + " to " + eng::enumName(slot));
        return;
    }
    SetItemForEqip(stack, Pace::Quick);
    if (slot == EquipedSlot::BothArm) {
        WorldEvents::UpdateAimCircle();
    }
}

void EquipmentManager::EquipWeaponNoAnimation(const ItemStack& stack) {
    if (!stack || !stack->itemInfo || !controller) {
        return;
    }
    const std::string name = shownName(stack);
    // An unequipped stack changes nothing here: SetSlot does not clear, so it could not remove the
    // item's visual.
    if (name.empty()) {
        return;
    }
    switch (stack->itemInfo->slot) {
        case EquipedSlot::LeftArm:
            controller->SetSlot(controller->LeftArm, name);
            break;
        case EquipedSlot::RightArm:
            controller->SetSlot(controller->RightArm, name);
            break;
        case EquipedSlot::BothArm:
            controller->SetSlot(controller->BothArm, name);
            break;
        default:
            break;
    }
}

// A newer step of a kind replaces the pending one of that kind. What the replaced step was to show
// is shown at once first (a still-equipped item drawn, a put-away item cleared), so that no hand
// keeps a model of an item it no longer holds, nor lacks one it holds.
void EquipmentManager::SetItemForEqip(const ItemStack& stack, Pace pace) {
    // The flag is read once, when the change arrives, and decides which of the two pending places
    // the stack takes.
    const Step kind = stack->isEquipped ? Step::Take : Step::Hide;
    ItemStack& pending = kind == Step::Take ? equipedItem : unequipedItem;
    // The same stack queued again is not flushed, since its own step will still show or clear it.
    if (pending && pending != stack) {
        if (kind == Step::Take) {
            if (pending->isEquipped) {
                TakeWeaponEvent();
            }
        } else {
            HideWeaponEvent();
        }
    }
    pending = stack;
    // A step of the running kind starts over with the new stack; one of the other kind waits.
    // Putting away a sword and then taking an axe runs the hide first, while the axe stays in
    // equipedItem until SwitchWeaponEnd. One waitingPace_ is enough because only one kind can wait
    // at a time.
    if (running_ == Step::None || running_ == kind) {
        start(kind, pace);
    } else {
        waitingPace_ = pace;
    }
}

void EquipmentManager::start(Step step, Pace pace) {
    // A copy, because SwitchWeaponEnd empties the pending member and may be reached before the
    // motor's call returns.
    const ItemStack stack = step == Step::Take ? equipedItem : unequipedItem;
    running_ = step;
    // Set before the step begins: without a motor the whole step ends inside this call, and
    // setting the flag afterwards would leave it on.
    setSwitching(true);
    ThirdPersonCharacter* motor = character.get();
    if (!motor || motor->equipmentManager.get() != this) {
        // No motor to play the clip: the steps happen at once.
        step == Step::Take ? TakeWeaponEvent() : HideWeaponEvent();
        SwitchWeaponEnd();
        return;
    }
    if (step == Step::Take) {
        pace == Pace::Quick ? motor->QuickTake(stack) : motor->SetToTake(stack);
    } else {
        pace == Pace::Quick ? motor->QuickHide(stack) : motor->Hide(stack);
    }
}

void EquipmentManager::setSwitching(bool value) {
    if (character) {
        character->isSwitchingWeapon = value;
    }
}

void EquipmentManager::SwitchWeaponEqipItem(const std::string& itemName, EquipedSlot slot) {
    if (!controller) {
        return;
    }
    switch (slot) {
        case EquipedSlot::LeftArm:
            controller->SetLeftHand(itemName);
            break;
        case EquipedSlot::BothArm:
            controller->SetBothHand(itemName);
            break;
        case EquipedSlot::RightArm:
            controller->SetRightHand(itemName);
            break;
        default:
            break;
    }
}

namespace {
// The hand slots that drawing an item in `drawn` clears.
bool clears(EquipedSlot drawn, EquipedSlot other) {
    // A two-handed item conflicts with every hand slot, in either direction, while one-handed
    // items conflict only within their own arm: RightArm against LeftArm gives false, RightArm
    // against BothArm gives true.
    return drawn == EquipedSlot::BothArm || other == EquipedSlot::BothArm || drawn == other;
}
}  // namespace

void EquipmentManager::TakeWeaponEvent() {
    if (!equipedItem || !equipedItem->itemInfo) {
        return;
    }
    const EquipedSlot slot = equipedItem->itemInfo->slot;
    // The name is worked out when the hand reaches the item, so a stack unequipped since it was
    // queued leaves the hand empty.
    SwitchWeaponEqipItem(shownName(equipedItem), slot);
    if (character) {
        character->SwitchMovementType();
    }
    equipSound(equipedItem);
    // A waiting hide of another item in a hand this draw cleared has nothing left to put away.
    if (running_ != Step::Hide && unequipedItem && unequipedItem != equipedItem && unequipedItem->itemInfo &&
        clears(slot, unequipedItem->itemInfo->slot)) {
        // With a new sword's take running and the old sword's hide waiting for the same hand, that
        // hide would later clear the new sword. A hide already running is left to its own clip
        // events.
        unequipedItem = nullptr;
    }
}

void EquipmentManager::HideWeaponEvent() {
    if (!unequipedItem || !unequipedItem->itemInfo) {
        return;
    }
    // The clear goes by slot, not by item, so it removes whatever the hand shows at that moment.
    SwitchWeaponEqipItem("", unequipedItem->itemInfo->slot);
    if (character) {
        character->SwitchMovementType();
    }
    // Heard only when the item was equipped again meanwhile: its take follows.
    equipSound(unequipedItem);
}

void EquipmentManager::SwitchWeaponEnd() {
    // Cleared first, because a waiting step started below sets the flag again.
    setSwitching(false);
    Step ended = running_;
    if (ended == Step::None) {
        // An end without a clip of ours (the build mode's direct steps).
        ended = unequipedItem ? Step::Hide : Step::Take;
    }
    (ended == Step::Hide ? unequipedItem : equipedItem) = nullptr;
    running_ = Step::None;
    // The step that waited for this one starts now.
    if (equipedItem) {
        start(Step::Take, waitingPace_);
    } else if (unequipedItem) {
        start(Step::Hide, waitingPace_);
    }
}

void EquipmentManager::finishSwitchNow() {
    // With a hide running, the clear must come first or it would wipe the item just drawn.
    // Otherwise the take goes first and drops a waiting hide for a hand it cleared, so the
    // HideWeaponEvent after it finds nothing to do.
    if (running_ == Step::Hide) {
        HideWeaponEvent();
        TakeWeaponEvent();
    } else {
        TakeWeaponEvent();
        HideWeaponEvent();
    }
    // Both stacks are emptied here and not through SwitchWeaponEnd, which would start the
    // remaining one as a new step.
    equipedItem = nullptr;
    unequipedItem = nullptr;
    running_ = Step::None;
    setSwitching(false);
}
