#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/EquipedSlot.h"
#include "game/player/PlayerItemsTemplate.h"

class EquipmentController;
class EventItemEqip;
class EventItemEqipNoAniamtion;
class EventQuickItemEqip;
class ThirdPersonCharacter;

// Decides how an equip change reaches the avatar's model: armour and the quiver change at once; a
// hand item is taken out or put away by the motor's take and hide clips, whose events come back
// here when the hand reaches the item. One take and one hide may be pending: the one that runs, and
// the other waiting for it to end.
class EquipmentManager : public eng::Component {
    ENGINE_COMPONENT(EquipmentManager)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<EquipmentController> controller;
    eng::Ref<ThirdPersonCharacter> character;

    // Shows or clears the stack's slot; hand slots through the take or hide clip.
    void EqipItem(const ItemStack& stack);
    // Hand slots only: the same steps at once (the tool swaps of gathering).
    void QuickEqipItem(const ItemStack& stack);
    // Hand slots only: shows the stack at once, clearing nothing.
    void EquipWeaponNoAnimation(const ItemStack& stack);

    // Clip events, through the relay on the model.
    void TakeWeaponEvent();
    void HideWeaponEvent();
    void SwitchWeaponEnd();

    // A take or hide cut short (death, mounting, a load): its steps are done at once and the switch
    // ends, so the hands show what is equipped and the motor is not left switching.
    void finishSwitchNow();

    // The pending take and hide (none when there is none).
    const ItemStack& pendingTake() const { return equipedItem; }
    const ItemStack& pendingHide() const { return unequipedItem; }

    void Awake() override;
    void OnDestroy() override;

private:
    enum class Step { None, Take, Hide };
    enum class Pace { Animated, Quick };

    void OnItemEqip(EventItemEqip& e);
    void OnQuickItemEqip(EventQuickItemEqip& e);
    void OnItemEqipNoAnimation(EventItemEqipNoAniamtion& e);

    void SetItemForEqip(const ItemStack& stack, Pace pace);
    void start(Step step, Pace pace);
    void SwitchWeaponEqipItem(const std::string& itemName, EquipedSlot slot);
    void setSwitching(bool value);
    static std::string shownName(const ItemStack& stack);
    static bool isHand(EquipedSlot slot);
    void equipSound(const ItemStack& stack);

    ItemStack equipedItem;
    ItemStack unequipedItem;
    // The step whose clip runs; the other pending one waits for its end.
    Step running_ = Step::None;
    Pace waitingPace_ = Pace::Animated;
    bool subscribed_ = false;
};
