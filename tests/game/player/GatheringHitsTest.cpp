/*
 * Calls the player model's attack and gathering methods on hand-made world objects and checks what
 * follows: damage, tool wear, loot, statistics, despawn events and a delayed save. The fixture
 * listens to two event types and to the analytics outlet, so the outcome of a blow arrives as
 * entries in vectors that the tests compare. Damage builds up on an object across calls, so the
 * number and order of blows matter. Tests equip tools first, then override the attack stat where
 * they need to, then strike. The last test uses the animal manager alone, without a player.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/animals/AnimalsManager.h"
#include "game/core/Events.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SavePlayerItems.h"
#include "game/persistence/SavePlayerStatistic.h"
#include "game/player/MyPlayer.h"
#include "game/services/DevToDevAnalytics.h"
#include "game/world/ResourcesTemplate.h"
#include "game/world/UniqueObject.h"
#include "game/world/WorldEventRecords.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

// The player model's hits on the shipped design data: a Dodo (id 1007, 60 hp) stands in for any
// creature, tagged "Animals" with its world object. Names are the bare localisation keys here.
class GatheringHitsTest : public test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Events::instance().AddListener(this, &GatheringHitsTest::OnBar);
        Events::instance().AddListener(this, &GatheringHitsTest::OnDespawn);
        // Keeps only "ITEM_COLLECTED" events, flattened to "id@place". The lookups use at(), which
        // throws when a key is absent, so an event without either parameter cannot slip through
        // unnoticed.
        DevToDevAnalytics::SetOutletForTests(
            [this](const std::string& name, const std::map<std::string, std::string>& p) {
                if (name == "ITEM_COLLECTED") {
                    collected.push_back(p.at("id") + "@" + p.at("place"));
                }
            });
    }

    // Builds the smallest object the hit code accepts: a tag, a type id and a unique id. The tag
    // counts, because the same object retagged "Resources" takes no damage from Attack. The
    // resource tests reuse this helper with their own unique ids.
    UniqueObject* dodo(int uniqueId = 1007000) {
        eng::GameObject* o = eng::GameObject::Create("Dodo");
        o->setTag("Animals");
        UniqueObject* u = o->AddComponent<UniqueObject>();
        u->typeId = 1007;
        u->uniqueId = uniqueId;
        return u;
    }
    // Defines a one-off item, adds a single copy and equips it. The returned stack is the one the
    // player holds, so a test can read its durability after the blows. front() needs AddItem to
    // have returned a stack, so call this while the bag has room.
    ItemStack hold(const std::string& name, EquipedSlot slot, WeaponType type, float attack,
                   int durability = 1000) {
        define(name, slot, type, 1, durability, {{StatEnum::ATTACK, attack}});
        ItemStack stack = player().AddItem(name, 1, "World").front();
        player().EquipItem(stack, true);
        return stack;
    }
    // Writes the total ATTACK stat outright. The tests call it after hold(), so the number given
    // replaces whatever the equipped item contributed.
    void setAttack(float attack) { player().stats.SetStatValue(StatEnum::ATTACK, attack); }

    // The casts cut the fraction towards zero and keep the sign, so an overkill shows as a
    // negative current value.
    void OnBar(EventAttackObjectPanel& e) {
        bars.push_back(e.name + " " + std::to_string(static_cast<int>(e.curValue)) + "/" +
                       std::to_string(static_cast<int>(e.maxValue)));
    }
    void OnDespawn(EventAnimalDespawn& e) { despawned.push_back(e.objectUniqueId); }

    std::vector<std::string> bars;
    std::vector<int> despawned;
    std::vector<std::string> collected;
};

// Tools that match the resource add up their own attack and the stat is ignored: 12 + 8 = 20 with
// a stat of 3. A tool that does not match gives half the stat, 15 / 2 = 7.5, cut to 7, and never
// less than 1: a stat of 1 halves to 0.5 but still deals 1. Bare hands use the whole stat. A
// counted resource loses 1 even with a stat of 30.
TEST_F(GatheringHitsTest, AGatheringHitsDamageComesFromTheMatchingToolsOrTheAttackAndPicksTheToolsThatWear) {
    struct Case {
        const char* what;
        WeaponType resource;
        bool byHp;
        // Used as an optional: an empty list leaves the arm bare, and one pair gives the tool's
        // type and attack.
        std::vector<std::pair<WeaponType, float>> right;  // the right-arm tool, if any
        std::vector<std::pair<WeaponType, float>> left;
        float attack;
        int damage;
        // Compared as a sequence, so the order of the slots is part of the expectation.
        std::vector<EquipedSlot> worn;
    } cases[] = {
        {"axe on a tree", WeaponType::Axe, true, {{WeaponType::Axe, 12}}, {}, 3, 12, {EquipedSlot::RightArm}},
        {"two axes",
         WeaponType::Axe,
         true,
         {{WeaponType::Axe, 12}},
         {{WeaponType::Axe, 8}},
         3,
         20,
         {EquipedSlot::RightArm, EquipedSlot::LeftArm}},
        {"sword on a tree at half the attack",
         WeaponType::Axe,
         true,
         {{WeaponType::Sword, 0}},
         {},
         15,
         7,
         {EquipedSlot::BothArm, EquipedSlot::LeftArm, EquipedSlot::RightArm}},
        {"bare hands", WeaponType::Axe, true, {}, {}, 3, 3, {}},
        {"a weak wrong tool still takes 1",
         WeaponType::Pickaxe,
         true,
         {{WeaponType::Axe, 12}},
         {},
         1,
         1,
         {EquipedSlot::BothArm, EquipedSlot::LeftArm, EquipedSlot::RightArm}},
        {"counted resource with an axe", WeaponType::Axe, false, {{WeaponType::Axe, 12}}, {}, 30, 1, {}},
    };
    // Runs on across the cases so that no two tools share a name. A repeated name would define the
    // same item again with another type or attack.
    int n = 0;
    for (const Case& c : cases) {
        // Starts the case with a new player, otherwise a tool equipped for the previous case would
        // still count.
        MyPlayer::NewGame();
        for (const auto& [type, attack] : c.right) {
            hold("Test_Right" + std::to_string(n++), EquipedSlot::RightArm, type, attack);
        }
        for (const auto& [type, attack] : c.left) {
            hold("Test_Left" + std::to_string(n++), EquipedSlot::LeftArm, type, attack);
        }
        setAttack(c.attack);
        const MyPlayer::GatherHit hit = player().GatherDamage(c.resource, c.byHp);
        EXPECT_EQ(hit.damage, c.damage) << c.what;
        EXPECT_EQ(hit.worn, c.worn) << c.what;
    }
}

TEST_F(GatheringHitsTest, AMeleeKillCountsTheKillDespawnsTheCreatureGrantsItsLootAndSavesASecondLater) {
    UniqueObject* animal = dodo();
    ItemStack club = hold("Test_Club", EquipedSlot::RightArm, WeaponType::Club, 0, 500);
    setAttack(25);
    // Adding the club may itself have been reported with the place "World", which would fail the
    // "@Dino_Hunt" check below.
    collected.clear();

    player().PlayerAttackAnimals(animal);
    player().PlayerAttackAnimals(animal);
    EXPECT_TRUE(despawned.empty());
    EXPECT_EQ(club->itemDurability, 500 - 2);  // the weapon wears on every blow
    player().PlayerAttackAnimals(animal);

    // The bar shows health after the blow, not clamped at zero: 60 - 25 = 35, then 10, then -15,
    // so the third blow kills.
    EXPECT_EQ(bars, (std::vector<std::string>{"#Dodo 35/60", "#Dodo 10/60", "#Dodo -15/60"}));
    EXPECT_EQ(despawned, (std::vector<int>{1007000}));
    // Kills are keyed by the type id 1007, not by the creature's unique id.
    EXPECT_EQ((*player().statistic->KillsDict)[1007], 1);
    // Without this guard an empty list would pass the loop below with nothing checked.
    ASSERT_FALSE(collected.empty());
    for (const std::string& line : collected) {
        EXPECT_NE(line.find("@Dino_Hunt"), std::string::npos) << line;
    }
    // Despawned: a further blow finds no record, but the weapon still wears.
    bars.clear();
    player().PlayerAttackAnimals(animal);
    EXPECT_TRUE(bars.empty());
    EXPECT_EQ(club->itemDurability, 500 - 4);

    // The statistic record stays null until the delay has run out: still null at 0.5 s, present at
    // 0.5 + 0.6 = 1.1 s.
    EXPECT_EQ(ParseObjects::instance().PlayerStatistic(), nullptr);
    step(0.5f);
    EXPECT_EQ(ParseObjects::instance().PlayerStatistic(), nullptr);
    step(0.6f);
    EXPECT_NE(ParseObjects::instance().PlayerStatistic(), nullptr);
}

TEST_F(GatheringHitsTest, ArrowsThatKillACreatureComeBackWithItsLoot) {
    UniqueObject* animal = dodo();
    // Three hits of 20 bring 60 hp to exactly 0, which counts as dead. The player was given no
    // arrows beforehand, so the three counted below are the ones shot, the killing arrow included.
    for (int i = 0; i < 3; ++i) {
        player().Attack(animal->transform(), 20, "Stone_Arrow", "");
    }
    EXPECT_EQ(despawned.size(), 1u);
    EXPECT_EQ(player().items.GetItemsCountWithName("Stone_Arrow"), 3);
}

TEST_F(GatheringHitsTest, LootThatDoesNotFitFallsToTheGroundAsALootBag) {
    UniqueObject* animal = dodo();
    player().AddItem("Stone_Axe", 1, "World");
    // The axe fills the only cell, so neither loot nor the returning arrow has room.
    player().bag.size = 1;  // full
    // Must exist before the killing shot, since it gathers the drops as they happen.
    test::ItemLog log;
    player().Attack(animal->transform(), 60, "Stone_Arrow", "");
    ASSERT_EQ(despawned.size(), 1u);
    bool arrowDropped = false;
    // Searches for a single arrow instead of comparing the whole list, because the creature's own
    // loot may land on the ground too.
    for (const std::shared_ptr<SavePlayerItems>& r : log.dropped) {
        arrowDropped = arrowDropped || (r->itemTemplateId == 301 && r->itemCount == 1);
    }
    EXPECT_TRUE(arrowDropped);
    EXPECT_EQ(player().items.GetItemsCountWithName("Stone_Arrow"), 0);
}

TEST_F(GatheringHitsTest, OnlyCreaturesTaggedAnimalsTakeProjectilesAndBites) {
    UniqueObject* animal = dodo();
    animal->gameObject()->setTag("Resources");
    // 100 exceeds the 60 hp, so a hit that got past the tag check would show up as both a bar and
    // a despawn.
    player().Attack(animal->transform(), 100, "", "Raptor");
    player().Attack(nullptr, 100, "", "");
    EXPECT_TRUE(bars.empty());
    EXPECT_TRUE(despawned.empty());
}

// A tree of 30 that drops one wood a hit and is gone when used up, and a pile taken by count.
using test::resource;

// With 12 damage a hit the tree goes 30, 18, 6, -6 and is gone on the third. The axe loses 12
// durability a hit, the same as the damage dealt, where a melee weapon loses 1 a blow.
TEST_F(GatheringHitsTest, EveryHitOnATreeWearsItDownGrantsItsDropsAndWearsTheAxeUntilTheTreeIsGone) {
    const ResourcesTemplate tree = resource(WeaponType::Axe, ResourcesTypeHP::hp, 30);
    ItemStack axe = hold("Test_Axe", EquipedSlot::RightArm, WeaponType::Axe, 12);
    UniqueObject* object = dodo(2000);
    // Replaces the Dodo's type id, and the gathered count below is filed under this 2.
    object->typeId = 2;
    std::vector<int> gone;
    struct Listener {
        std::vector<int>* out;
        void On(EventResourceDespawn& e) { out->push_back(e.objectUniqueId); }
    } listener{&gone};
    Events::instance().AddListener(&listener, &Listener::On);

    player().ResourceGather(object, tree);
    EXPECT_EQ(bars, (std::vector<std::string>{"#Oak_Tree 18/30"}));
    EXPECT_EQ(player().items.GetItemsCountWithName("Wood"), 1);
    EXPECT_EQ(axe->itemDurability, 1000 - 12);
    player().ResourceGather(object, tree);
    EXPECT_TRUE(gone.empty());
    player().ResourceGather(object, tree);  // the finishing blow still yields and wears

    EXPECT_EQ(gone, (std::vector<int>{2000}));
    EXPECT_EQ(player().items.GetItemsCountWithName("Wood"), 3);
    EXPECT_EQ(axe->itemDurability, 1000 - 36);
    // Counts the tree once when it is used up, not once for each of the three hits.
    EXPECT_EQ((*player().statistic->ResourcesDict)[2], 1);
    // Despawned: nothing more comes of it.
    bars.clear();
    player().ResourceGather(object, tree);
    EXPECT_TRUE(bars.empty());
    EXPECT_EQ(player().items.GetItemsCountWithName("Wood"), 3);
    EXPECT_EQ(axe->itemDurability, 1000 - 36);
    // The listener lives on this function's stack and the event bus was given its address, so it
    // has to be removed before returning. A failing ASSERT added above would return early and
    // leave it registered.
    Events::instance().RemoveListener(&listener, &Listener::On);
}

// Starting from 3, two hits leave 2 and 1. The axe's attack of 12 plays no part and its durability
// stays at 1000.
TEST_F(GatheringHitsTest, AResourceTakenByCountLosesOneAHitWhateverTheToolAndWearsNothing) {
    const ResourcesTemplate pile = resource(WeaponType::Axe, ResourcesTypeHP::count, 3);
    ItemStack axe = hold("Test_Axe", EquipedSlot::RightArm, WeaponType::Axe, 12);
    UniqueObject* object = dodo(6000);
    player().ResourceGather(object, pile);
    player().ResourceGather(object, pile);
    EXPECT_EQ(bars, (std::vector<std::string>{"#Oak_Tree 2/3", "#Oak_Tree 1/3"}));
    EXPECT_EQ(axe->itemDurability, 1000);
}

// The blow is cut to a whole number before it is subtracted: 7.9 becomes 7 and leaves 3, whereas
// cutting the result, 2.1, would leave 2. A null record is accepted and reported as no kill.
TEST(AnimalsManagerHitsTest, BlowsLoseTheirFractionAndADespawnedCreatureHasNoRecord) {
    AnimalsManager manager;
    AttackAnimal record;
    record.hp = 10;
    EXPECT_FALSE(AnimalsManager::Attack(&record, 7.9f, ""));
    EXPECT_EQ(record.hp, 3);
    EXPECT_FALSE(AnimalsManager::Attack(nullptr, 100, ""));

    manager.SetDespawed({{1007001, 1300}});
    EXPECT_EQ(manager.GetAnimal(1007001, 1007), nullptr);
}

}  // namespace
