#include "game/player/PlayerSound.h"

#include <string>

#include "engine/math/Random.h"
#include "game/core/MySound.h"
#include "game/core/SceneSingleton.h"
#include "game/player/MyPlayer.h"
#include "game/player/ThirdPersonCharacter.h"

ENGINE_REGISTER_COMPONENT(PlayerSound, eng::Component)

void PlayerSound::reflect(eng::Reflector& r) {
    r.field("sndCraft", &PlayerSound::sndCraft)
        .field("sndDropItem", &PlayerSound::sndDropItem)
        .field("sndTakeItem", &PlayerSound::sndTakeItem)
        .field("sndDeleteItem", &PlayerSound::sndDeleteItem)
        .field("sndBreakitem", &PlayerSound::sndBreakitem)
        .field("sndBuyItem", &PlayerSound::sndBuyItem)
        .field("sndEatItem", &PlayerSound::sndEatItem)
        .field("sndPlayerDeath", &PlayerSound::sndPlayerDeath)
        .field("sndHorseback", &PlayerSound::sndHorseback)
        .field("sndFoot", &PlayerSound::sndFoot)
        .field("sndSetBuilding", &PlayerSound::sndSetBuilding)
        .field("sndEatingDino", &PlayerSound::sndEatingDino)
        .field("sndSwitchPlayerPetType", &PlayerSound::sndSwitchPlayerPetType)
        .field("sndGetDamage", &PlayerSound::sndGetDamage)
        .field("sndUnderwaterDamage", &PlayerSound::sndUnderwaterDamage)
        .field("sndSwimDown", &PlayerSound::sndSwimDown)
        .field("sndResourcesTake", &PlayerSound::sndResourcesTake)
        .field("sndAttackTree", &PlayerSound::sndAttackTree)
        .field("sndAttackOtherToTree", &PlayerSound::sndAttackOtherToTree)
        .field("sndAttackStone", &PlayerSound::sndAttackStone)
        .field("sndAttackOtherToStone", &PlayerSound::sndAttackOtherToStone)
        .field("sndAttacksStart", &PlayerSound::sndAttacksStart)
        .field("sndAttacksHand", &PlayerSound::sndAttacksHand)
        .field("sndAttacksSpear", &PlayerSound::sndAttacksSpear)
        .field("sndAttacksSword", &PlayerSound::sndAttacksSword)
        .field("sndAttacksBow", &PlayerSound::sndAttacksBow)
        .field("sndAttacksInWater", &PlayerSound::sndAttacksInWater)
        .field("sndAttacksAnimalWeapon", &PlayerSound::sndAttacksAnimalWeapon)
        .field("sndAttacksAnimalHand", &PlayerSound::sndAttacksAnimalHand)
        .field("sndEquipItemArmor", &PlayerSound::sndEquipItemArmor)
        .field("sndEquipItemArrow", &PlayerSound::sndEquipItemArrow)
        .field("sndEquipItemAxe", &PlayerSound::sndEquipItemAxe)
        .field("sndEquipItemSpear", &PlayerSound::sndEquipItemSpear)
        .field("sndEquipItemSword", &PlayerSound::sndEquipItemSword)
        .field("sndEquipItemTorch", &PlayerSound::sndEquipItemTorch);
}

PlayerSound* PlayerSound::instance() {
    return SceneSingleton<PlayerSound>::find();
}

namespace {

using Slot = eng::Ref<MySound> PlayerSound::*;

// Plays the slot of the scene's player sounds, or says why nothing played.
void play(Slot slot, const char* what, ClipChoice choice = ClipChoice::Last) {
    const std::string name = std::string("PlayerSound.") + what;
    if (PlayerSound* sounds = PlayerSound::instance()) {
        playSoundSlot(sounds->*slot, name, choice);
    } else {
        reportMissingSounds(name);
    }
}

void playRandom(Slot slot, const char* what) {
    play(slot, what, ClipChoice::Random);
}

// One time in four.
bool oneInFour() {
    return eng::Random::range(1, 5) == 1;
}

bool inTheWater() {
    const ThirdPersonCharacter* character = ThirdPersonCharacter::instance();
    return character && (character->onWater || character->inWater);
}

WeaponType typeOf(const ItemStack& stack) {
    return stack && stack->itemInfo ? stack->itemInfo->type : WeaponType::None;
}

}  // namespace

void PlayerSound::DropItems() {
    play(&PlayerSound::sndDropItem, "DropItems");
}
void PlayerSound::DeleteItems() {
    play(&PlayerSound::sndDeleteItem, "DeleteItems");
}
void PlayerSound::Breakitem() {
    play(&PlayerSound::sndBreakitem, "Breakitem");
}
void PlayerSound::TakeItem() {
    play(&PlayerSound::sndTakeItem, "TakeItem");
}
void PlayerSound::BuyItem() {
    play(&PlayerSound::sndBuyItem, "BuyItem");
}
void PlayerSound::EatItem() {
    play(&PlayerSound::sndEatItem, "EatItem");
}
void PlayerSound::EatingDino() {
    play(&PlayerSound::sndEatingDino, "EatingDino");
}
void PlayerSound::CraftItem() {
    playRandom(&PlayerSound::sndCraft, "CraftItem");
}
void PlayerSound::SetBuilding() {
    play(&PlayerSound::sndSetBuilding, "SetBuilding");
}
void PlayerSound::PlayerDeath() {
    play(&PlayerSound::sndPlayerDeath, "PlayerDeath");
}

void PlayerSound::GetDamage() {
    if (!oneInFour()) {
        return;
    }
    if (inTheWater()) {
        playRandom(&PlayerSound::sndUnderwaterDamage, "GetDamage");
    } else {
        playRandom(&PlayerSound::sndGetDamage, "GetDamage");
    }
}

void PlayerSound::SetRide(bool mounted) {
    play(mounted ? &PlayerSound::sndHorseback : &PlayerSound::sndFoot, "SetRide");
}

void PlayerSound::SwitchPlayerPetType(PlayerPetType type) {
    PlayerSound* sounds = instance();
    if (!sounds) {
        reportMissingSounds("PlayerSound.SwitchPlayerPetType");
    } else if (!sounds->sndSwitchPlayerPetType) {
        playSoundSlot(sounds->sndSwitchPlayerPetType, "PlayerSound.SwitchPlayerPetType");
    } else {
        // playArray takes the last clip for a behaviour without one of its own.
        sounds->sndSwitchPlayerPetType->playArray(static_cast<int>(type));
    }
}

void PlayerSound::SwimDown() {
    play(&PlayerSound::sndSwimDown, "SwimDown");
}

void PlayerSound::PlayerAttackStart() {
    playRandom(&PlayerSound::sndAttacksStart, "PlayerAttackStart");
}

void PlayerSound::PlayerAttack() {
    if (inTheWater()) {
        playRandom(&PlayerSound::sndAttacksInWater, "PlayerAttack");
        return;
    }
    if (oneInFour()) {
        PlayerAttackStart();
    }
    const ItemStack item = MyPlayer::instance().items.GetItemInMainArm();
    if (!item) {
        playRandom(&PlayerSound::sndAttacksHand, "PlayerAttack");
        return;
    }
    switch (typeOf(item)) {
        case WeaponType::Lance:
            playRandom(&PlayerSound::sndAttacksSpear, "PlayerAttack");
            break;
        case WeaponType::Axe:
        case WeaponType::Pickaxe:
        case WeaponType::Sword:
        case WeaponType::Club:
            playRandom(&PlayerSound::sndAttacksSword, "PlayerAttack");
            break;
        default:
            break;  // a bow or anything else swings silently
    }
}

void PlayerSound::PlayerAttackBow() {
    playRandom(&PlayerSound::sndAttacksBow, "PlayerAttackBow");
}

void PlayerSound::PlayerAttackAnimal() {
    if (MyPlayer::instance().items.GetItemInMainArm()) {
        playRandom(&PlayerSound::sndAttacksAnimalWeapon, "PlayerAttackAnimal");
    } else {
        playRandom(&PlayerSound::sndAttacksAnimalHand, "PlayerAttackAnimal");
    }
}

void PlayerSound::PlayerResourcesTake() {
    play(&PlayerSound::sndResourcesTake, "PlayerResourcesTake");
}

void PlayerSound::PlayerResourcesAction(int type) {
    const WeaponType held = typeOf(MyPlayer::instance().items.GetItemInSlot(EquipedSlot::RightArm));
    if (type == static_cast<int>(WeaponType::Pickaxe)) {
        playRandom(
            held == WeaponType::Pickaxe ? &PlayerSound::sndAttackStone : &PlayerSound::sndAttackOtherToStone,
            "PlayerResourcesAction");
    } else if (type == static_cast<int>(WeaponType::Axe)) {
        playRandom(held == WeaponType::Axe ? &PlayerSound::sndAttackTree : &PlayerSound::sndAttackOtherToTree,
                   "PlayerResourcesAction");
    }
}

void PlayerSound::EquipItem(WeaponType type) {
    if (inTheWater()) {
        playRandom(&PlayerSound::sndAttacksInWater, "EquipItem");
        return;
    }
    Slot slot = &PlayerSound::sndEquipItemArmor;
    switch (type) {
        case WeaponType::Axe:
        case WeaponType::Pickaxe:
            slot = &PlayerSound::sndEquipItemAxe;
            break;
        case WeaponType::Lance:
        case WeaponType::Club:
            slot = &PlayerSound::sndEquipItemSpear;
            break;
        case WeaponType::Sword:
            slot = &PlayerSound::sndEquipItemSword;
            break;
        case WeaponType::Special:
            slot = &PlayerSound::sndEquipItemTorch;
            break;
        case WeaponType::Ammunition:
            slot = &PlayerSound::sndEquipItemArrow;
            break;
        default:
            break;  // bows and armour pieces
    }
    playRandom(slot, "EquipItem");
}

