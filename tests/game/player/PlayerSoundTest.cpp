/*
 * Checks which sound slots of the shipped player character start for each deed, and when none
 * should. Most tests snapshot the start counts of all listed slots around one operation, so an
 * extra sound fails just as a missing one does. The operations are static functions of PlayerSound
 * that act on the instance in the loaded scene. What they pick depends on the item the player
 * holds and on the water flags of the motor, which the tests set before the call.
 */
#include "game/player/PlayerSound.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/ItemCollection.h"
#include "game/core/MySound.h"
#include "game/core/ParseObjects.h"
#include "game/player/MyPlayer.h"
#include "game/player/ThirdPersonCharacter.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

using Slot = eng::Ref<MySound> PlayerSound::*;

// The shipped player character with its sounds, on the null output.
class PlayerSoundTest : public test::PlayerTest {
protected:
    // The scene comes first so that the prefab has one to live in. The sounds and motor are then
    // looked up through their own instance functions, the same way in for code that holds no
    // pointer to the avatar.
    void SetUp() override {
        PlayerTest::SetUp();
        engine().scenes().CreateScene("Island");
        avatar = eng::Instantiate("prefab/Player/PersonCharacter");
        ASSERT_NE(avatar, nullptr);
        sounds = PlayerSound::instance();
        ASSERT_NE(sounds, nullptr);
        motor = ThirdPersonCharacter::instance();
        ASSERT_NE(motor, nullptr);
    }

    // An empty slot gives -1, which cannot be mistaken for a filled slot that has not started yet,
    // and lets everyStart run with slots missing.
    int starts(Slot slot) const {
        const MySound* sound = (sounds->*slot).get();
        return sound ? sound->audio()->startCount() : -1;
    }
    // Every slot's start count.
    std::vector<int> everyStart() const {
        std::vector<int> out;
        for (Slot s : allSlots()) {
            out.push_back(starts(s));
        }
        return out;
    }
    // The order here defines the indexes used by everyStart, started and index. A slot left out of
    // the list is invisible to started, so its sound could play without failing a test.
    static std::vector<Slot> allSlots() {
        using P = PlayerSound;
        return {&P::sndCraft,
                &P::sndDropItem,
                &P::sndTakeItem,
                &P::sndDeleteItem,
                &P::sndBreakitem,
                &P::sndBuyItem,
                &P::sndEatItem,
                &P::sndPlayerDeath,
                &P::sndHorseback,
                &P::sndFoot,
                &P::sndSetBuilding,
                &P::sndEatingDino,
                &P::sndSwitchPlayerPetType,
                &P::sndGetDamage,
                &P::sndUnderwaterDamage,
                &P::sndSwimDown,
                &P::sndResourcesTake,
                &P::sndAttackTree,
                &P::sndAttackOtherToTree,
                &P::sndAttackStone,
                &P::sndAttackOtherToStone,
                &P::sndAttacksStart,
                &P::sndAttacksHand,
                &P::sndAttacksSpear,
                &P::sndAttacksSword,
                &P::sndAttacksBow,
                &P::sndAttacksInWater,
                &P::sndAttacksAnimalWeapon,
                &P::sndAttacksAnimalHand,
                &P::sndEquipItemArmor,
                &P::sndEquipItemArrow,
                &P::sndEquipItemAxe,
                &P::sndEquipItemSpear,
                &P::sndEquipItemSword,
                &P::sndEquipItemTorch};
    }
    // The slots an operation started, by index into allSlots.
    template <class F>
    std::vector<std::size_t> started(F operation) const {
        // Only a change in the count matters, so a slot is reported once however often it started.
        // Counts going from {0, 0, 1} to {0, 1, 1} give {1}.
        const std::vector<int> before = everyStart();
        operation();
        const std::vector<int> after = everyStart();
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (after[i] != before[i]) {
                out.push_back(i);
            }
        }
        return out;
    }
    // A slot that is not in the list yields the list's size, an index started never reports, so
    // the comparison fails.
    static std::size_t index(Slot slot) {
        const std::vector<Slot> all = allSlots();
        return static_cast<std::size_t>(std::find(all.begin(), all.end(), slot) - all.begin());
    }
    // Adds one item under a fresh object id and equips it. Tests call this outside started, so a
    // sound made by equipping is not counted as part of the deed.
    static void hold(const std::string& name) {
        const int id = ParseObjects::instance().items()->GetIdByName(name);
        player().EquipItem(player().items.AddItemSilently(player().GetNewObjectId(), id, 1), true);
    }

    eng::GameObject* avatar = nullptr;
    PlayerSound* sounds = nullptr;
    ThirdPersonCharacter* motor = nullptr;
};

// The first loop makes sure that no slot is empty, since the cases below dereference them for
// their failure messages.
TEST_F(PlayerSoundTest, EverySlotOfTheShippedCharacterHasItsClipsAndEachDeedPlaysItsOwn) {
    for (Slot s : allSlots()) {
        ASSERT_TRUE(sounds->*s);
        EXPECT_FALSE((sounds->*s)->multipleSounds.empty()) << (sounds->*s)->gameObject()->name();
    }
    using P = PlayerSound;
    // The operation is a plain function pointer, so the deeds that need an argument are wrapped in
    // lambdas without captures.
    struct Case {
        void (*operation)();
        Slot slot;
    };
    for (const Case& c :
         {Case{&P::DropItems, &P::sndDropItem}, Case{&P::DeleteItems, &P::sndDeleteItem},
          Case{&P::Breakitem, &P::sndBreakitem}, Case{&P::TakeItem, &P::sndTakeItem},
          Case{&P::BuyItem, &P::sndBuyItem}, Case{&P::EatItem, &P::sndEatItem},
          Case{&P::EatingDino, &P::sndEatingDino}, Case{&P::CraftItem, &P::sndCraft},
          Case{&P::SetBuilding, &P::sndSetBuilding}, Case{&P::PlayerDeath, &P::sndPlayerDeath},
          Case{[] { P::SetRide(true); }, &P::sndHorseback}, Case{[] { P::SetRide(false); }, &P::sndFoot},
          Case{&P::SwimDown, &P::sndSwimDown}, Case{&P::PlayerAttackBow, &P::sndAttacksBow},
          Case{&P::PlayerAttackStart, &P::sndAttacksStart},
          Case{&P::PlayerResourcesTake, &P::sndResourcesTake},
          Case{&P::PlayerAttackAnimal, &P::sndAttacksAnimalHand}}) {
        EXPECT_EQ(started(c.operation), std::vector<std::size_t>{index(c.slot)})
            << (sounds->*c.slot)->gameObject()->name();
    }
    // The same attack on an animal, which used the bare-hand slot in the table above, moves to the
    // weapon slot once a sword is held.
    hold("Stone_Sword");
    EXPECT_EQ(started(&P::PlayerAttackAnimal), std::vector<std::size_t>{index(&P::sndAttacksAnimalWeapon)});
}

// The tool in the right arm against the resource's tool type.
TEST_F(PlayerSoundTest, AGatheringBlowSoundsByTheToolInTheRightArm) {
    using P = PlayerSound;
    struct Case {
        const char* tool;
        int resourceType;
        Slot slot;
    };
    // Crosses two tools with two resource types: the axe is the matching tool for type 2 and the
    // pickaxe for type 3, and either one on the other type gets the "other" sound.
    for (const Case& c :
         {Case{"Stone_Axe", 2, &P::sndAttackTree}, Case{"Stone_Pickaxe", 2, &P::sndAttackOtherToTree},
          Case{"Stone_Pickaxe", 3, &P::sndAttackStone}, Case{"Stone_Axe", 3, &P::sndAttackOtherToStone}}) {
        SCOPED_TRACE(std::string(c.tool) + " on type " + std::to_string(c.resourceType));
        hold(c.tool);
        EXPECT_EQ(started([&] { P::PlayerResourcesAction(c.resourceType); }),
                  std::vector<std::size_t>{index(c.slot)});
    }
    // The axe from the last row is still equipped, so the silence comes from resource type 1 and
    // not from an empty arm.
    EXPECT_TRUE(started([] { P::PlayerResourcesAction(1); }).empty()) << "by hand: no tool sound";
}

TEST_F(PlayerSoundTest, EquippingSoundsByTypeAndInTheWaterAlwaysTheWaterSound) {
    using P = PlayerSound;
    struct Case {
        WeaponType type;
        Slot slot;
    };
    // Several types share a slot: Pickaxe sounds like Axe, Club like Lance, and Bow like Helmet.
    for (const Case& c :
         {Case{WeaponType::Axe, &P::sndEquipItemAxe}, Case{WeaponType::Pickaxe, &P::sndEquipItemAxe},
          Case{WeaponType::Lance, &P::sndEquipItemSpear}, Case{WeaponType::Club, &P::sndEquipItemSpear},
          Case{WeaponType::Sword, &P::sndEquipItemSword}, Case{WeaponType::Special, &P::sndEquipItemTorch},
          Case{WeaponType::Ammunition, &P::sndEquipItemArrow}, Case{WeaponType::Bow, &P::sndEquipItemArmor},
          Case{WeaponType::Helmet, &P::sndEquipItemArmor}}) {
        EXPECT_EQ(started([&] { P::EquipItem(c.type); }), std::vector<std::size_t>{index(c.slot)})
            << static_cast<int>(c.type);
    }
    // On land Sword started its own slot in the loop above; with the flag set the water sound
    // replaces it instead of joining it.
    motor->onWater = true;
    EXPECT_EQ(started([] { P::EquipItem(WeaponType::Sword); }),
              std::vector<std::size_t>{index(&P::sndAttacksInWater)});
}

// A swing: the shout one time in four, then the sound of what is in hand; a bow swings silently.
TEST_F(PlayerSoundTest, ASwingShoutsSometimesAndSoundsByTheWeaponInHand) {
    using P = PlayerSound;
    // Counts, for each slot, the swings that started it. One swing can add to two slots, the shout
    // and the weapon.
    const auto swings = [&](int count) {
        std::vector<int> each(allSlots().size());
        for (int i = 0; i < count; ++i) {
            for (std::size_t s : started(&P::PlayerAttack)) {
                ++each[s];
            }
        }
        return each;
    };
    std::vector<int> heard = swings(40);
    EXPECT_EQ(heard[index(&P::sndAttacksHand)], 40) << "bare hands";
    // One in four of 40 swings averages 10 shouts; the bounds accept 4 to 19 to leave room for
    // chance.
    EXPECT_GT(heard[index(&P::sndAttacksStart)], 3);
    EXPECT_LT(heard[index(&P::sndAttacksStart)], 20);

    hold("Wooden_Bow");
    heard = swings(40);
    // The shout does not depend on the weapon, so it is still heard with a bow.
    EXPECT_GT(heard[index(&P::sndAttacksStart)], 3);
    for (Slot s : {&P::sndAttacksHand, &P::sndAttacksSpear, &P::sndAttacksSword}) {
        EXPECT_EQ(heard[index(s)], 0) << "a bow has no swing sound";
    }
    hold("Stone_Sword");
    EXPECT_EQ(swings(5)[index(&P::sndAttacksSword)], 5);

    // The sword stays in hand, but being in the water takes precedence over the weapon.
    motor->inWater = true;
    heard = swings(5);
    EXPECT_EQ(heard[index(&P::sndAttacksInWater)], 5);
    EXPECT_EQ(heard[index(&P::sndAttacksStart)], 0) << "no shout under water";
}

TEST_F(PlayerSoundTest, OneHitInFourGruntsAndInTheWaterTheWaterGrunt) {
    using P = PlayerSound;
    int grunts = 0;
    for (int i = 0; i < 400; ++i) {
        for (std::size_t s : started(&P::GetDamage)) {
            EXPECT_EQ(s, index(&P::sndGetDamage));
            ++grunts;
        }
    }
    // 400 hits average 100 grunts. Accepting 71 to 129 leaves roughly three and a half standard
    // deviations on either side.
    EXPECT_GT(grunts, 70);
    EXPECT_LT(grunts, 130);
    motor->onWater = true;
    int wet = 0;
    for (int i = 0; i < 40; ++i) {
        // Counts only hits where the water grunt was the sole slot started. The total is merely
        // required to be above zero, as most hits are silent.
        wet += started(&P::GetDamage) == std::vector<std::size_t>{index(&P::sndUnderwaterDamage)} ? 1 : 0;
    }
    EXPECT_GT(wet, 0);
}

// The behaviour's enum value is the index of its clip, and clip() shows which one the slot was
// last given.
TEST_F(PlayerSoundTest, ThePetsBehaviourPlaysItsOwnClipAndTheLastWhenItHasNone) {
    MySound* slot = sounds->sndSwitchPlayerPetType.get();
    ASSERT_EQ(slot->multipleSounds.size(), 3u);
    for (PlayerPetType type : {PlayerPetType::AGGRESSIVE, PlayerPetType::INDIFFERENT, PlayerPetType::GUARD}) {
        PlayerSound::SwitchPlayerPetType(type);
        EXPECT_EQ(slot->clip(), slot->multipleSounds[static_cast<std::size_t>(type)]);
    }
    // GUARD is 2, past the end of the two remaining clips, so the choice falls back to index 1.
    slot->multipleSounds.pop_back();  // two clips: GUARD takes the last
    PlayerSound::SwitchPlayerPetType(PlayerPetType::GUARD);
    EXPECT_EQ(slot->clip(), slot->multipleSounds[1]);
}

// Covers two separate reasons for silence, each with its own log line: a slot with no sound, and
// no PlayerSound in the scenes at all.
TEST_F(PlayerSoundTest, WithoutTheSoundsOrASlotNothingPlaysAndALineSaysSo) {
    sounds->sndEatItem = nullptr;
    PlayerSound::EatItem();
    EXPECT_TRUE(log.contains("PlayerSound.EatItem: no sound set"));
    // After the frame that follows Destroy the sounds and motor pointers must not be used, so the
    // rest goes through static calls only.
    eng::Destroy(avatar);
    frames(1);
    log.clear();
    PlayerSound::Breakitem();
    PlayerSound::SwitchPlayerPetType(PlayerPetType::GUARD);
    EXPECT_TRUE(log.contains("PlayerSound.Breakitem: not in the loaded scenes"));
    EXPECT_TRUE(log.contains("PlayerSound.SwitchPlayerPetType: not in the loaded scenes"));
}

}  // namespace
