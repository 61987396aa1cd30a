#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/animals/PlayerPetType.h"
#include "game/core/WeaponType.h"

class MySound;

// The player character's sounds: one slot per deed, and one static operation per event that picks
// the slot from the situation (in or on the water, the item in hand). A few play only one time in
// four, so that a run of hits or swings is not a run of the same shout. Without the component in the
// loaded scenes, or with a slot unset, an operation says so in one log line and plays nothing.
class PlayerSound : public eng::Component {
    ENGINE_COMPONENT(PlayerSound)
public:
    static void reflect(eng::Reflector& r);

    // The component in the loaded scenes; null when none.
    static PlayerSound* instance();

    // Inventory and actions.
    static void DropItems();
    static void DeleteItems();
    static void Breakitem();
    static void TakeItem();
    static void BuyItem();
    static void EatItem();
    static void EatingDino();
    static void CraftItem();
    static void SetBuilding();
    static void PlayerDeath();
    static void GetDamage();
    // Mounting (true) or dismounting a pet.
    static void SetRide(bool mounted);
    // The pet's behaviour changed; the clip of that behaviour, the last one when there is none.
    static void SwitchPlayerPetType(PlayerPetType type);
    // The motor's own sound of going under or coming up from under the water.
    static void SwimDown();

    // Attacks.
    static void PlayerAttackStart();
    static void PlayerAttack();
    static void PlayerAttackBow();
    static void PlayerAttackAnimal();
    // Taking entries out of a loot bag.

    // Gathering by hand, and a blow on a resource gathered by that tool type (a WeaponType number).
    static void PlayerResourcesTake();
    static void PlayerResourcesAction(int type);

    // An item's visual is put on.
    static void EquipItem(WeaponType type);

    eng::Ref<MySound> sndCraft, sndDropItem, sndTakeItem, sndDeleteItem, sndBreakitem, sndBuyItem, sndEatItem,
        sndPlayerDeath, sndHorseback, sndFoot, sndSetBuilding, sndEatingDino, sndSwitchPlayerPetType,
        sndGetDamage, sndUnderwaterDamage, sndSwimDown;
    eng::Ref<MySound> sndResourcesTake, sndAttackTree, sndAttackOtherToTree, sndAttackStone,
        sndAttackOtherToStone;
    eng::Ref<MySound> sndAttacksStart, sndAttacksHand, sndAttacksSpear, sndAttacksSword, sndAttacksBow,
        sndAttacksInWater, sndAttacksAnimalWeapon, sndAttacksAnimalHand;
    eng::Ref<MySound> sndEquipItemArmor, sndEquipItemArrow, sndEquipItemAxe, sndEquipItemSpear,
        sndEquipItemSword, sndEquipItemTorch;
};
