/*
 * Checks how the player's state goes into the save records and comes back out of them. Most tests
 * build a region with makeIsland, then either play some state in and save it, or hand ready-made
 * records to ParseObjects, and let Load bring them into the player and the scene. Where a test has
 * to prove that the files carry the state, it drops what is in memory between save and load, with
 * restartEngine or ParseObjects::Reset. Results are read from the player, from the scene's
 * components and from the records that ParseObjects holds afterwards. Listeners on the shared
 * Events object show what a load announces, and what can be seen at that moment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/SkyDome.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/Balance.h"
#include "game/core/ItemCollection.h"
#include "game/core/SceneCollection.h"
#include "game/core/SceneController.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/PetsData.h"
#include "game/persistence/SaveBuildings.h"
#include "game/persistence/SaveChest.h"
#include "game/persistence/SaveItems.h"
#include "game/persistence/SavePlayerPet.h"
#include "game/persistence/SavePlayerPosition.h"
#include "game/persistence/SaveStats.h"
#include "game/persistence/SaveTemp.h"
#include "game/player/CollectingController.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelFood.h"
#include "game/player/PanelInteraction.h"
#include "game/player/PlayerItemsColection.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "game/quests/TutorialObject.h"
#include "game/world/BuildingTemplate.h"
#include "game/world/DropBox.h"
#include "game/world/PlayerChestManager.h"
#include "game/world/RainController.h"
#include "game/world/SceneIsland.h"
#include "game/world/UniqueObject.h"
#include "game/world/WeatherController.h"
#include "game/world/WorldEventRecords.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

namespace fs = std::filesystem;
using test::ItemLog;

// A dictionary's entries in its order, for comparing two of them.
template <class K, class V>
std::vector<std::pair<K, V>> entriesOf(const XmlSerializableDictionary<K, V>& d) {
    // The order counts: two dictionaries with the same entries in another sequence give unequal
    // vectors. The pairs are copies, so a result taken before a save does not change with the
    // dictionary it came from.
    std::vector<std::pair<K, V>> out;
    for (const auto& [key, value] : d) {
        out.emplace_back(key, value);
    }
    return out;
}

// The loot bags and placed pieces the world is told to show, and the health bar's refreshes.
struct Shown {
    // Only events sent while the object is registered are recorded, so a Shown has to be made
    // before the Load it is to watch.
    Shown() {
        Events::instance().AddListener(this, &Shown::OnDrop);
        Events::instance().AddListener(this, &Shown::OnPiece);
        Events::instance().AddListener(this, &Shown::OnHp);
    }
    // The registrations carry this object's address and Events lives on after a local Shown, so
    // all three have to go before the object does.
    ~Shown() {
        Events::instance().RemoveListener(this, &Shown::OnDrop);
        Events::instance().RemoveListener(this, &Shown::OnPiece);
        Events::instance().RemoveListener(this, &Shown::OnHp);
    }
    // A copy would have an address that was never registered, so it would hear nothing, yet its
    // destructor would try to remove listeners for it.
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;
    void OnDrop(EventDropItem& e) { ids.push_back(e.box->id); }
    void OnPiece(EventBuildingSpawn& e) { pieces.push_back(e.building->buildingId); }
    // The value is read from the player at the moment of the event, so a refresh sent before HP is
    // restored leaves the old number in the list.
    void OnHp(EventUpdateHP&) { hp.push_back(MyPlayer::instance().stats.GetStatValue(StatEnum::HP)); }
    std::vector<int> ids;
    std::vector<int> pieces;
    std::vector<float> hp;  // as each refresh finds it
};

class MyPlayerSaveTest : public test::PlayerTest {
protected:
    // A loaded region with its root, the avatar standing at `at`, and the weather.
    void makeIsland(eng::Vector3 at = {10, 2, 5}) {
        engine().scenes().CreateScene("Island_1");
        eng::GameObject* root = eng::GameObject::Create("Island");
        // The root sleeps while SceneIsland is added and told its region, so that the component
        // wakes with Region already set. An active root would wake it on AddComponent, before the
        // next line.
        root->SetActive(false);
        island = root->AddComponent<SceneIsland>();
        island->Region = "Island_1";
        root->SetActive(true);  // the root makes the avatar as it wakes
        // The avatar exists only from the wake-up on, so its place cannot be set any earlier.
        island->player->transform()->setPosition(at);
        food = test::quickFoodPanel(*root, {"Blue_Lychee", "Red_Berries"});
        auto* hud = eng::GameObject::Create("HUD")->AddComponent<SceneController>();
        auto* tutorial = hud->gameObject()->AddComponent<TutorialObject>();
        buildButton = eng::GameObject::Create("BtnBuild");
        // Hidden at the start, so that finding the button active after a load shows that the load
        // turned it on.
        buildButton->SetActive(false);
        tutorial->bntbuild = eng::Ref<eng::GameObject>(buildButton);
        hud->tutorialObject = eng::Ref<TutorialObject>(tutorial);
        weather = root->AddComponent<WeatherController>();
        // The rain values are read and written through the weather controller, so a test that
        // reaches for them needs this link.
        weather->rainController = root->AddComponent<RainController>();
    }

    static fs::path file(const std::string& name) { return eng::DataFolder::persistentDataPath() / name; }

    // Reads at most the first 64 bytes of a file. A shorter file ends the read early, but gcount
    // still tells how many bytes arrived and the text is cut to those; a file that does not open
    // gives an empty string.
    static std::string head(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::string text(64, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        return text;
    }

    // Filled by makeIsland and null before it. They point into the running engine, so after
    // restartEngine they must not be used until makeIsland has run again.
    SceneIsland* island = nullptr;
    PanelFood* food = nullptr;
    eng::GameObject* buildButton = nullptr;
    WeatherController* weather = nullptr;
};

// Every record SaveAll writes, and the tamed pets, filled with values that differ from the defaults,
// saved to disk and loaded into a fresh model; every field compared.
TEST_F(MyPlayerSaveTest, AWholeGameSavedToDiskLoadsBackIntoAFreshModel) {
    makeIsland();
    MyPlayer& p = player();
    // This count is looked for in the temp record after the load, not in a controller: the second
    // island has no CollectingController.
    island->gameObject()->AddComponent<CollectingController>()->NasatoceratopsEgg.currentCount = 3;
    std::shared_ptr<NPCTemplate> lion = ParseObjects::instance().npcs()->GetTemplateByName("Lion");
    ASSERT_TRUE(lion);
    p.petCollection.BuyPet(lion, NPCColorEnum::BLUE);  // writes the tamed-pets record
    // The sky's date is carried over from the last record while no time-of-day renderer gives it.
    const plat::DateTime cycle(2030, 1, 2, 3, 4, 5, 0, plat::DateTimeKind::Unspecified);
    auto lastTemp = std::make_shared<Veldrin::Save::SaveTemp>();
    lastTemp->Cycle = cycle;
    ParseObjects::instance().Temp(lastTemp);
    // The Primal_Axe equipped further down has to come from these starter items, as nothing else
    // in the test adds one.
    p.AddStartItemsTutorial();
    p.inMenu(false);
    p.AddItem("Wood", 130, "World");
    p.DeleteItem("Wood", 5);
    Balance::golds(100);
    // One bought bag takes the size from the default 25 to the 26 expected after the load.
    ASSERT_TRUE(p.BuyBag());
    ItemStack axe = p.items.GetItemWithName("Primal_Axe");
    p.EquipItem(axe, true);
    p.UpdateDurabilityWeapon(10, {EquipedSlot::RightArm});
    UniqueObject* raptor = eng::GameObject::Create("Raptor")->AddComponent<UniqueObject>();
    // 500 is more than the player's 100 HP and gives the one death the statistics are checked for.
    // The hit of 40 comes after Resurrect, so the player is saved alive but below full HP.
    p.PlayerAttacked(raptor, 500);
    p.Resurrect();
    p.PlayerAttacked(raptor, 40);
    // 20 off a full 100 gives the food value of 80 expected after the load.
    p.AddFood(-20);
    p.AddOxygen(-30);
    p.difficult->difficult = Difficult::HARD;
    // Kills, resources and crafted items each get an entry here, so that the three dictionaries
    // compared after the load have something in them.
    p.statistic->AddKills(1007);
    p.statistic->AddTime(321);
    p.statistic->AddDay();
    p.statistic->AddShoot();
    p.statistic->AddResources(2001);
    p.statistic->AddCraftItem("Wood", 2);
    p.SetBedPosition({1, 2, 3}, {1, 1, 3});
    p.diePosition = {4, 5, 6};
    // Nothing else in the test sets a shelter, so the {7, 1, 7} expected later comes from this
    // piece, one unit above its own place. It also accounts for the single build in the
    // statistics.
    p.BuildingSpawn(801, 0, {7, 0, 7}, 90);  // no wood foundation owned: the piece is still recorded
    food->SetCurrentFoodByName("Blue_Lychee");
    weather->Weather = WeatherKind::Storm;
    weather->Clouds = CloudCover::Broken;
    weather->timer = 12.5f;
    weather->isRainNow = true;
    weather->changeWeather = true;
    weather->countWeather = 4;
    // intensity and Intensity are two separate fields. They get different values, so that a save
    // or load that mixes them up is noticed.
    weather->rainController->intensity = 0.75f;
    weather->rainController->Intensity = 0.5f;
    weather->rainController->FogRange = 3.25f;
    UserControlPerson::instance()->transform()->setEulerAngles({0, 90, 0});
    const eng::Quaternion facing = UserControlPerson::instance()->rotation();
    p.buildings.SetDespawed({{1, 5000}});  // the piece above drew id 1
    p.resources.SetDespawed({{2005, 700}});
    p.animals.SetDespawed({{3002, 900}});
    auto box = std::make_shared<DropBox>();
    box->id = 3;
    auto kept = std::make_shared<SavePlayerItems>();
    kept->itemTemplateId = ParseObjects::instance().items()->GetIdByName("Wood");
    kept->itemCount = 7;
    box->items.push_back(kept);
    // No placed piece has the id 3, so this box is expected to stay in boxs after the load and not
    // to move into a region's table.
    p.playerChest.boxs->Add(3, box);
    auto lootBag = std::make_shared<DropBox>();
    lootBag->id = 5;
    // The same stack object sits in the chest and in the loot bag. Each container is saved with
    // its own 7 wood, so both are checked separately after the load.
    lootBag->items.push_back(kept);
    p.dropBox.boxs.Add(5, lootBag);
    const plat::DateTime giftEnd(2031, 4, 5, 6, 7, 8, 0, plat::DateTimeKind::Utc);
    island->gameObject()->AddComponent<PanelInteraction>()->GiftEndTime = giftEnd;

    // The pet rides along from here on: before, it would have taken the player's hits.
    p.pet.id = lion->npc_id;
    p.pet.HP = 30;
    p.pet.type = PlayerPetType::AGGRESSIVE;
    p.pet.color = NPCColorEnum::BLUE;
    p.pet.position = {2, 0, 3};
    p.pet.isRiding = true;
    // Load comes after the fields are set, and IsInit then confirms that the pet is really there.
    // A pet that is not there is not ridden either, so the riding flag would have nothing to
    // prove.
    p.pet.Load();
    ASSERT_TRUE(p.pet.IsInit());
    // The expected values are taken here, after the last change and before the save, and as plain
    // values: the restart drops the objects they are read from. Reading them also spares the test
    // from fixing numbers, such as the axe's wear, that follow from game rules.
    const std::vector<std::string> expectedBag = bag();
    const int axeDurability = axe->itemDurability;
    const int axeId = axe->itemObjectId;
    const float hp = stat(StatEnum::HP);
    const float oxygen = stat(StatEnum::OXYGEN);
    // A new player starts with 100 HP. Without a lower value here, the check after the load would
    // also pass if HP were not restored at all.
    ASSERT_LT(hp, 100);
    const PlayerStatistic counted = *p.statistic;
    const auto kills = entriesOf(*counted.KillsDict);
    const auto created = entriesOf(*counted.CreateDict);
    const auto used = entriesOf(*counted.ResourcesDict);
    p.SaveAll();
    p.SaveAll();  // the second save rotates the first into the Old copy

    for (const char* name : {"items", "stats", "temp", "player_position", "statistics", "chests"}) {
        const fs::path current = file(std::string("data/") + name + ".xml");
        ASSERT_TRUE(fs::exists(current)) << current;
        EXPECT_TRUE(fs::exists(file(std::string("data/") + name + "Old.xml"))) << name;
        // The Temp file must be gone once a save is done. The first bytes must not show the XML
        // header either, which plain text would begin with.
        EXPECT_FALSE(fs::exists(file(std::string("data/") + name + "Temp.xml"))) << name;
        EXPECT_EQ(head(current).find("<?xml"), std::string::npos) << name << " is not enciphered";
    }
    // Placed pieces and loot bags are kept per region, so the region's name is part of the file
    // name.
    EXPECT_TRUE(fs::exists(file("data/objects_groundIsland_1.xml")));

    // The order matters. The restart drops the model and the scene, the reset gives a fresh
    // Events, and only then are the island and the listeners made, so that they are registered
    // where Load sends its events. The island is built at the origin, away from the saved
    // position.
    restartEngine();
    Events::ResetForTests();
    makeIsland({0, 0, 0});
    ItemLog events;
    Shown bags;
    // The panel and the character have to exist before Load, which puts the gift time and the pose
    // into the components it finds in the scene.
    PanelInteraction* panel = island->gameObject()->AddComponent<PanelInteraction>();
    ThirdPersonCharacter* character = island->gameObject()->AddComponent<ThirdPersonCharacter>();
    character->SetDeathAnim(true);  // loaded from the death window
    MyPlayer& loaded = player();
    loaded.Load();

    EXPECT_EQ(bag(), expectedBag);
    EXPECT_EQ(loaded.bag.size, 26);
    ItemStack loadedAxe = loaded.items.GetItemWithName("Primal_Axe");
    ASSERT_TRUE(loadedAxe);
    EXPECT_EQ(loadedAxe->itemObjectId, axeId);
    EXPECT_EQ(loadedAxe->itemDurability, axeDurability);
    EXPECT_TRUE(loadedAxe->isEquipped);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"equip Primal_Axe"}));  // no count events on a load
    EXPECT_FLOAT_EQ(stat(StatEnum::HP), hp);
    EXPECT_FLOAT_EQ(stat(StatEnum::FOOD), 80);
    EXPECT_FLOAT_EQ(stat(StatEnum::OXYGEN), oxygen);
    EXPECT_EQ(loaded.difficult->difficult, Difficult::HARD);
    const PlayerStatistic& statistic = *loaded.statistic;
    EXPECT_EQ(statistic.time, 321);
    EXPECT_EQ(statistic.daysCount, 1);
    EXPECT_EQ(statistic.Deads, 1);
    EXPECT_EQ(statistic.Kills, counted.Kills);
    EXPECT_EQ(statistic.Builds, 1);
    EXPECT_EQ(statistic.CraftItem, 2);
    EXPECT_FLOAT_EQ(statistic.GetDamage, counted.GetDamage);
    EXPECT_EQ(statistic.ShootCount, 1);
    EXPECT_EQ(entriesOf(*statistic.KillsDict), kills);
    EXPECT_EQ(entriesOf(*statistic.CreateDict), created);
    EXPECT_EQ(entriesOf(*statistic.ResourcesDict), used);
    // Two empty dictionaries are equal as well, so these checks make sure that the three
    // comparisons above had entries to compare.
    ASSERT_FALSE(kills.empty());
    ASSERT_FALSE(created.empty());
    ASSERT_FALSE(used.empty());
    EXPECT_EQ(loaded.bedPosition, (eng::Vector3{1, 2, 3}));
    EXPECT_EQ(loaded.bedRegion, "Island_1");
    EXPECT_EQ(loaded.bedRegisterPosition, (eng::Vector3{1, 1, 3}));  // removing the bed still clears it
    EXPECT_EQ(loaded.diePosition, (eng::Vector3{4, 5, 6}));
    EXPECT_EQ(loaded.shelterPosition, (eng::Vector3{7, 1, 7}));
    // The avatar stood here when the game was saved and at the origin when it was loaded, so the
    // value can only come from the record.
    EXPECT_EQ(loaded.savePosition, (eng::Vector3{10, 2, 5}));
    // A turn about y alone leaves x and z at zero, so y and w describe all of it; for 90 degrees
    // both are about 0.707.
    EXPECT_FLOAT_EQ(loaded.saveRotation.y, facing.y);
    EXPECT_FLOAT_EQ(loaded.saveRotation.w, facing.w);
    EXPECT_EQ(food->GetCurrentFoodName(), "Blue_Lychee");
    EXPECT_EQ(weather->Weather, WeatherKind::Storm);
    EXPECT_EQ(weather->Clouds, CloudCover::Broken);
    EXPECT_FLOAT_EQ(weather->timer, 12.5f);
    EXPECT_TRUE(weather->isRainNow);
    EXPECT_TRUE(weather->changeWeather);
    EXPECT_EQ(weather->countWeather, 4);
    EXPECT_FLOAT_EQ(weather->rainController->intensity, 0.75f);
    EXPECT_FLOAT_EQ(weather->rainController->Intensity, 0.5f);
    EXPECT_FLOAT_EQ(weather->rainController->FogRange, 3.25f);
    EXPECT_EQ(loaded.buildings.GetBuildings().Count(), 1);
    EXPECT_EQ(loaded.buildings.GetDespawed(), (std::vector<ResourceDespawed>{{1, 5000}}));
    EXPECT_EQ(loaded.resources.GetDespawed(), (std::vector<ResourceDespawed>{{2005, 700}}));
    EXPECT_EQ(loaded.animals.GetDespawed(), (std::vector<ResourceDespawed>{{3002, 900}}));
    // Id and count go into one number, 3 * 1000 + 7 = 3007. A second box or stack would add
    // another element and fail the comparison.
    std::vector<int> chest;
    for (const auto& [id, saved] : *loaded.playerChest.boxs) {
        for (const auto& stack : saved->items) {
            chest.push_back(id * 1000 + stack->itemCount);
        }
    }
    EXPECT_EQ(chest, std::vector<int>{3007}) << "box 3 holding 7 wood";
    // An ASSERT, because the next check dereferences the bag with id 5 and must not run if it did
    // not come back.
    ASSERT_EQ(bags.ids, std::vector<int>{5}) << "the loot bag is back on the ground";
    EXPECT_EQ(loaded.dropBox.Get(5)->items.at(0)->itemCount, 7);
    EXPECT_EQ(bags.pieces, std::vector<int>{801}) << "the placed piece is shown again";
    ASSERT_FALSE(bags.hp.empty());
    // Only the last refresh is checked: a load may send earlier ones, but the bar must end up
    // showing the restored value.
    EXPECT_FLOAT_EQ(bags.hp.back(), hp) << "the health bar is told the restored value";
    EXPECT_EQ(panel->GiftEndTime, giftEnd);
    EXPECT_TRUE(buildButton->activeSelf()) << "Island_1 allows building";
    EXPECT_FALSE(character->isDeath) << "the avatar leaves the death pose";

    // The active pet's snapshot and the tamed pets.
    EXPECT_TRUE(loaded.pet.IsInit());
    // lion was fetched before the restart and is still valid, because the test holds a shared_ptr
    // to it.
    EXPECT_EQ(loaded.pet.id, lion->npc_id);
    EXPECT_FLOAT_EQ(loaded.pet.HP, 30);
    EXPECT_EQ(loaded.pet.type, PlayerPetType::AGGRESSIVE);
    EXPECT_EQ(loaded.pet.color, NPCColorEnum::BLUE);
    EXPECT_EQ(loaded.pet.position, (eng::Vector3{2, 0, 3}));
    EXPECT_TRUE(loaded.pet.isRiding);
    EXPECT_TRUE(loaded.petCollection.isTame("Lion"));
    EXPECT_TRUE(loaded.petCollection.isBuyColor("Lion", NPCColorEnum::BLUE));

    // What the load leaves to the scene flow and the egg collection stays in the temp record.
    const std::shared_ptr<Veldrin::Save::SaveTemp> temp = ParseObjects::instance().Temp();
    EXPECT_EQ(temp->playerRegion, "Island_1");
    EXPECT_EQ(temp->NasatoceratopsEggCollectionCount, 3);
    EXPECT_EQ(temp->Cycle, cycle);

    // The next stack gets an id no loaded stack has.
    const int next = loaded.GetNewObjectId();
    for (const ItemStack& s : loaded.items.Items) {
        EXPECT_NE(s->itemObjectId, next);
    }
}

TEST_F(MyPlayerSaveTest, OutsideARegionOnlyThePlayerIndependentRecordsAreWritten) {
    // makeIsland is not called, so there is no region and no avatar. Items and statistics need
    // only the player's model and are written; the other four are not, so whatever an earlier save
    // left in those files would stay as it was.
    player().AddItemSilently("Wood", 3);
    player().SaveAll();
    EXPECT_TRUE(fs::exists(file("data/items.xml")));
    EXPECT_TRUE(fs::exists(file("data/statistics.xml")));
    EXPECT_FALSE(fs::exists(file("data/stats.xml")));
    EXPECT_FALSE(fs::exists(file("data/temp.xml")));
    EXPECT_FALSE(fs::exists(file("data/chests.xml")));
    EXPECT_FALSE(fs::exists(file("data/player_position.xml")));
}

TEST_F(MyPlayerSaveTest, WhatTheSceneLacksIsKeptFromTheLastRecords) {
    makeIsland();
    // This record plays the part of the last save. Its values differ from the defaults, so a
    // SaveTemp filled from nothing would fail the checks below.
    auto last = std::make_shared<Veldrin::Save::SaveTemp>();
    last->Weather = WeatherKind::Fog;
    last->rainFogRange = 42;
    last->NasatoceratopsEggCollectionCount = 4;
    last->fast_food = "Blue_Lychee";
    last->giftEndTime = plat::DateTime(2031, 4, 5, 6, 7, 8, 0, plat::DateTimeKind::Utc);
    ParseObjects::instance().Temp(last);
    auto lastPosition = std::make_shared<Veldrin::Save::SavePlayerPosition>();
    lastPosition->playerPosition = {8, 9, 10};
    ParseObjects::instance().PlayerPosition(lastPosition);
    // DestroyImmediate, because the save follows without a frame in between and must already find
    // the weather, the avatar and the food panel gone. The gift panel and the egg collection were
    // not added to this island in the first place. The fixture's weather and food pointers must
    // not be used after this.
    eng::DestroyImmediate(weather);
    eng::DestroyImmediate(UserControlPerson::instance());
    eng::DestroyImmediate(food);
    player().SaveTrashData();
    // Fetched again after the save, as the save may have put a new record in place; last still
    // holds the values to compare with.
    const std::shared_ptr<Veldrin::Save::SaveTemp> temp = ParseObjects::instance().Temp();
    EXPECT_EQ(temp->Weather, WeatherKind::Fog);
    EXPECT_FLOAT_EQ(temp->rainFogRange, 42);
    EXPECT_EQ(temp->NasatoceratopsEggCollectionCount, 4);
    EXPECT_EQ(temp->fast_food, "Blue_Lychee");
    EXPECT_EQ(temp->giftEndTime, last->giftEndTime);
    EXPECT_EQ(static_cast<eng::Vector3>(ParseObjects::instance().PlayerPosition()->playerPosition),
              (eng::Vector3{8, 9, 10}));
}

// The sky's date and hour ride in the temp record; a record without a date keeps the scene's hour.
TEST_F(MyPlayerSaveTest, TheSkysDateAndHourAreSavedAndComeBack) {
    makeIsland();
    auto* sky = island->gameObject()->AddComponent<eng::SkyDome>();
    sky->SetHour(9);
    player().Load();  // nothing on disk: a fresh record, without a date
    EXPECT_NEAR(sky->hour, 9, 1e-3f);
    EXPECT_EQ(sky->day, 0);

    sky->day = 740000;
    sky->SetHour(21.5f);
    player().SaveAll();
    // The date is whole days plus the time of day in ticks: 21.5 hours are 21 * 3600 + 1800 =
    // 77400 seconds on top of 740000 days.
    EXPECT_EQ(ParseObjects::instance().Temp()->Cycle.ticks(),
              740000 * plat::TimeSpan::ticksPerDay + (21 * 3600 + 1800) * plat::TimeSpan::ticksPerSecond);
    // The sky is moved away from the saved state, so that day 740000 and hour 21.5 can only come
    // back through the load.
    sky->day = 1;
    sky->SetHour(6);
    player().Load();
    EXPECT_EQ(sky->day, 740000);
    EXPECT_NEAR(sky->hour, 21.5f, 1e-3f);
}

TEST_F(MyPlayerSaveTest, LoadingFreshDefaultsGivesAStartingPlayer) {
    makeIsland();
    // None of these values is a default, so a Load that passed over a missing record would leave
    // the 30 slots or the Lion behind. The difficulty is the one that is meant to stay.
    player().bag.size = 30;
    player().difficult->difficult = Difficult::HARD;
    player().pet.id = ParseObjects::instance().npcs()->GetTemplateByName("Lion")->npc_id;
    player().pet.HP = 10;
    player().Load();  // nothing on disk: every record comes back as its default, statistics as none
    EXPECT_EQ(player().bag.size, 25);
    EXPECT_TRUE(player().items.Items.empty());
    EXPECT_EQ(player().pet.id, 0);
    EXPECT_FALSE(player().pet.IsInit());
    EXPECT_EQ(player().statistic->Deads, 0);
    EXPECT_EQ(player().difficult->difficult, Difficult::HARD);  // kept without a statistics record
    EXPECT_FLOAT_EQ(stat(StatEnum::HP), 100);
}

TEST_F(MyPlayerSaveTest, RecordsOfAnotherVersionLoadWhatTheyCan) {
    makeIsland();
    // Writes a record where Load looks for it, enciphered as the saves are. The folder has to be
    // made first, since nothing has been saved yet in this test.
    auto writeRecord = [](const std::string& name, const std::string& xml) {
        const fs::path path = file("data/" + name + ".xml");
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << *Veldrin::LoadSaveHelper::EncryptData(xml) << "\n";
    };
    // future_flag, colour, sparkle and shiny_new_member are not known to the loader and must not
    // stop it. The second stack gives only the item id 102, without a name, and still has to come
    // back as Stone_Axe.
    writeRecord("items", R"(<?xml version="1.0" encoding="utf-8"?>
<items bag_size="28" future_flag="1">
  <items id="3" count="7" durability="0" equipped="false" colour="red"><item_template item_id="701" name="Wood" /></items>
  <items id="4" count="1" durability="55" equipped="true"><item_template item_id="102" /><sparkle /></items>
  <shiny_new_member />
</items>)");
    // Only the deaths are given; the kills, which are left out, are expected as 0.
    writeRecord("statistics", R"(<?xml version="1.0" encoding="utf-8"?><statistics deads="2" />)");
    writeRecord("chests", R"(<?xml version="1.0" encoding="utf-8"?>
<chests xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><boxes xsi:nil="true" /></chests>)");
    player().difficult->difficult = Difficult::HARD;
    // Keeps the pointer to the table, not a copy of its boxes, so the comparison after the load
    // asks whether the very same table is still in place.
    const auto chestsBefore = player().playerChest.boxs;
    ItemLog events;

    player().Load();
    EXPECT_EQ(bag(), (std::vector<std::string>{"Wood x7", "Stone_Axe x1"}));
    EXPECT_EQ(player().bag.size, 28);
    // The object id comes from the record as well, so the axe is found under 4.
    ItemStack axe = player().items.GetItemById(4);
    ASSERT_TRUE(axe);
    EXPECT_EQ(axe->itemDurability, 55);
    EXPECT_TRUE(axe->isEquipped);
    EXPECT_EQ(player().statistic->Deads, 2);
    EXPECT_EQ(player().statistic->Kills, 0);
    EXPECT_EQ(player().difficult->difficult, Difficult::HARD);  // the record names none
    EXPECT_EQ(player().playerChest.boxs, chestsBefore) << "a chest record without its table keeps the chests";
    EXPECT_EQ(events.lines, (std::vector<std::string>{"equip Stone_Axe"}));
}

TEST_F(MyPlayerSaveTest, AnActivePetWithoutATamedRecordIsTamedOnLoad) {
    makeIsland();
    std::shared_ptr<NPCTemplate> lion = ParseObjects::instance().npcs()->GetTemplateByName("Lion");
    ASSERT_TRUE(lion);
    auto temp = std::make_shared<Veldrin::Save::SaveTemp>();
    // The record names an active pet, while the tamed pets handed over below name none. Load has
    // to settle the two by taming the species of the active pet.
    temp->PlayerPet = std::make_shared<SavePlayerPet>();
    temp->PlayerPet->id = lion->npc_id;
    temp->PlayerPet->HP = 30;
    ParseObjects::instance().Temp(temp);
    ParseObjects::instance().Pets(std::make_shared<Veldrin::Save::PetsData>());  // written by another version

    player().Load();
    EXPECT_TRUE(player().pet.IsInit());
    EXPECT_FLOAT_EQ(player().pet.HP, 30);
    EXPECT_TRUE(player().petCollection.isTame("Lion"));
    ASSERT_TRUE(ParseObjects::instance().Pets()->PetCollection);
    // The taming is not only kept in memory: the load also gives the record its collection and
    // writes the file.
    EXPECT_TRUE(fs::exists(file("data/pets_data.xml")));

    // Without an active pet either, the tamed pets stay as they were.
    ParseObjects::instance().Temp(std::make_shared<Veldrin::Save::SaveTemp>());
    ParseObjects::instance().Pets(std::make_shared<Veldrin::Save::PetsData>());
    player().Load();
    EXPECT_FALSE(player().pet.IsInit());
    EXPECT_TRUE(player().petCollection.isTame("Lion"));
}

TEST_F(MyPlayerSaveTest, AStoredStackWithoutADefinitionIsLeftOut) {
    makeIsland();
    auto record = std::make_shared<Veldrin::Save::SaveItems>();
    record->bagSize = 27;
    auto good = std::make_shared<PlayerItemsTemplate>(5, 701, 12);
    // Made without a template id, so there is nothing to look its item up by. This differs from a
    // stack whose id is known but whose definition did not load: that one is kept, while this one
    // is dropped.
    auto orphan = std::make_shared<PlayerItemsTemplate>();
    orphan->itemObjectId = 6;
    orphan->itemCount = 2;
    record->Items = {good, orphan};
    ParseObjects::instance().ItemsSave(record);
    player().Load();
    EXPECT_EQ(bag(), (std::vector<std::string>{"Wood x12"}));
    // The bag size shows that one bad stack does not cost the rest of the record.
    EXPECT_EQ(player().bag.size, 27);
}

// A start whose item data lost definitions (one, or all of them when the document did not parse)
// keeps the stacks of those items through its saves; they come back whole once the data is good.
TEST_F(MyPlayerSaveTest, StacksWhoseDefinitionDidNotLoadSurviveTheSaveAndComeBack) {
    for (const char* lost : {"Wood", ""}) {
        SCOPED_TRACE(std::string("lost: ") + (*lost ? lost : "every definition"));
        MyPlayer::NewGame();
        player().AddItemSilently("Wood", 12);
        player().AddItemSilently("Stone", 3);
        player().SaveAll();

        // Drops the data in memory, so that the definitions are read afresh and can be thinned out
        // before Load asks for them. The saved files are not touched.
        ParseObjects::Reset();
        std::shared_ptr<ItemCollection> damaged = ParseObjects::instance().items();
        std::erase_if(damaged->Items, [&](const std::shared_ptr<ItemTemplate>& item) {
            return !*lost || item->itemName == lost;
        });
        // Items was changed directly, so the collection has to rebuild its index before anything
        // is looked up in it.
        damaged->Reindex();
        player().Load();
        // Both stacks are still held, with or without a definition. The next save writes from this
        // list, so a stack missing here would be gone from the file for good.
        ASSERT_EQ(player().items.Items.size(), 2u);
        player().SaveAll();

        // The second reset brings the full definitions back. What Load reads now was written by
        // the damaged run, which is the save under test.
        ParseObjects::Reset();
        player().Load();
        EXPECT_EQ(bag(), (std::vector<std::string>{"Wood x12", "Stone x3"}));
    }
}

// An older save's chests wait by building id alone; the first region loaded gives each to its chest
// piece with that id, never to a wall that drew the same id there.
TEST_F(MyPlayerSaveTest, AnOlderSavesChestGoesOnlyToAChestPieceWithItsId) {
    makeIsland();
    const int wood = ParseObjects::instance().items()->GetIdByName("Wood");
    const int wall = 801;
    const int chest = ParseObjects::instance().items()->GetIdByName("BigInteriorChest");
    // The test rests on one item being a chest piece and the other not, so it stops here if the
    // item data says otherwise.
    ASSERT_FALSE(PlayerChestManager::IsChestPiece(wall));
    ASSERT_TRUE(PlayerChestManager::IsChestPiece(chest));
    auto placed = std::make_shared<Veldrin::Save::SaveBuildings>();
    // Piece 5 is the wall and piece 6 the chest. The boxes below get the same two ids, so only the
    // kind of piece can decide where each box goes.
    for (auto [id, item] : {std::pair{5, wall}, std::pair{6, chest}}) {
        auto piece = std::make_shared<Veldrin::Building::BuildingTemplate>();
        piece->buildingUniqueId = id;
        piece->buildingId = item;
        piece->pos = SerializableVector3(eng::Vector3{static_cast<float>(id), 2, 5});
        placed->buildings.Add(id, piece);
    }
    ParseObjects::instance().Buildings(placed);
    auto chests = std::make_shared<Veldrin::Save::SaveChest>();
    chests->boxes = std::make_shared<PlayerChestManager::Table>();
    for (int id : {5, 6}) {
        auto box = std::make_shared<DropBox>();
        box->id = id;
        auto stack = std::make_shared<SavePlayerItems>();
        stack->itemTemplateId = wood;
        stack->itemCount = id;
        box->items.push_back(stack);
        chests->boxes->Add(id, box);
    }
    ParseObjects::instance().Chests(chests);

    player().Load();
    // Box 6 leaves boxs for the table of Island_1, where the chest piece stands, and box 5 stays
    // in boxs. Find is dereferenced at once, so Load must have made a table for the region.
    const auto& region = *player().playerChest.regions->Find("Island_1");
    EXPECT_EQ(region->Keys(), std::vector<int>{6});
    EXPECT_EQ(player().playerChest.boxs->Keys(), std::vector<int>{5}) << "the wall's id keeps waiting";
}

// The pixel world's starter sword is granted again only when the player has none anywhere: not while
// one lies in a chest, in a loot bag here or in another region, or in a drop waiting for a region.
TEST_F(MyPlayerSaveTest, TheStarterSwordIsNotGrantedAgainWhileAContainerHoldsIt) {
    const int sword = ParseObjects::instance().items()->GetIdByName("Crystall_Sword");
    // Makes a new stack on each call, so no two containers share one.
    auto entry = [&] {
        auto stack = std::make_shared<SavePlayerItems>();
        stack->itemTemplateId = sword;
        stack->itemCount = 1;
        return stack;
    };
    auto boxWith = [&](int id) {
        auto box = std::make_shared<DropBox>();
        box->id = id;
        box->items.push_back(entry());
        return box;
    };
    const struct {
        const char* where;
        std::function<void(MyPlayer&)> put;
    } cases[] = {
        {"a chest of this region", [&](MyPlayer& p) { p.playerChest.Get(3)->items.push_back(entry()); }},
        {"an older save's chest", [&](MyPlayer& p) { p.playerChest.boxs->Add(3, boxWith(3)); }},
        {"a loot bag here", [&](MyPlayer& p) { p.dropBox.boxs.Add(1, boxWith(1)); }},
        {"a drop waiting for a region", [&](MyPlayer& p) { p.dropBox.Postpone({entry()}); }},
        {"a loot bag of another region",
         [&](MyPlayer&) {
             // The sword is written straight into the other region's record and is not in the
             // player's model at all, so AddPixelModItem has to look through the saved regions to
             // find it.
             Veldrin::Save::SaveBuildings other;
             other.boxes.Add(1, boxWith(1));
             Veldrin::Save::SaveBuildings::SaveForRegion("Cave_Island_1_Tree", other);
         }},
    };
    makeIsland();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // Both steps are needed between cases: NewGame clears the containers in memory, and
        // removing the folder clears what is on disk. A sword left over from the case before would
        // hide a container that is not searched.
        MyPlayer::NewGame();
        fs::remove_all(file("data"));
        c.put(player());
        player().AddPixelModItem();
        EXPECT_EQ(player().items.GetItemsCountWithName("Crystall_Sword"), 0);
    }
    // The counterpart of the cases above: without it, their zeros would also come out if the sword
    // were never granted at all.
    MyPlayer::NewGame();
    fs::remove_all(file("data"));
    player().AddPixelModItem();
    EXPECT_EQ(player().items.GetItemsCountWithName("Crystall_Sword"), 1) << "none anywhere: granted";
}

// A grant that drops while no region is there to take it is held; a save then keeps it, so that a kill
// before the next region loses nothing, and the loads after bring it back once, not twice.
TEST_F(MyPlayerSaveTest, ADropHeldWhileNoRegionIsLoadedSurvivesASaveAndComesBackOnce) {
    // With no room in the bag the wood cannot be taken and has to drop, and with no region loaded
    // the drop has to wait. The check on Postponed confirms this before anything is saved.
    player().bag.size = 0;
    player().AddItem(PlayerItemsColection::ItemFoSave("Wood", 3), "Quest", false);
    ASSERT_EQ(player().dropBox.Postponed().size(), 1u);
    player().SaveAll();

    restartEngine();
    Events::ResetForTests();
    // Counts the wood in the waiting drops and in the bags on the ground together. A drop that
    // moves from one to the other still counts 3, while one that is brought back twice would count
    // 6.
    auto heldWood = [] {
        int count = 0;
        for (const auto& drop : MyPlayer::instance().dropBox.Postponed()) {
            for (const auto& entry : drop) {
                count += entry->itemCount;
            }
        }
        for (const auto& [id, box] : MyPlayer::instance().dropBox.boxs) {
            for (const auto& entry : box->items) {
                count += entry->itemCount;
            }
        }
        return count;
    };
    // The restart is not followed by makeIsland, so there is still no region to take the drop and
    // it has to be held again.
    player().Load();
    EXPECT_EQ(heldWood(), 3);
    player().Load();
    EXPECT_EQ(heldWood(), 3) << "a second load in the same run adds no copy";
}

// A saved rider whose pet cannot be there (its species left the design data, or the region has no
// pets) takes the hits again.
TEST_F(MyPlayerSaveTest, APetThatIsNotThereIsNotRidden) {
    makeIsland();
    UniqueObject* raptor = eng::GameObject::Create("Raptor")->AddComponent<UniqueObject>();
    const int lion = ParseObjects::instance().npcs()->GetTemplateByName("Lion")->npc_id;
    struct Case {
        int species;
        const char* region;
    };
    for (const Case& c : {Case{987654, "Island_1"}, Case{lion, "Cave_Island_1_Tree"}}) {
        // The scene is exchanged on the standing island, so both cases run in the same engine. The
        // first has an unknown species in a region that allows pets, the second a known one in a
        // region that does not.
        island->CurrentScene = ParseObjects::instance().scene()->GetScene(c.region);
        auto temp = std::make_shared<Veldrin::Save::SaveTemp>();
        temp->PlayerPet = std::make_shared<SavePlayerPet>();
        temp->PlayerPet->id = c.species;
        temp->PlayerPet->HP = 30;
        // The record claims a rider in both cases, so the flag has to be cleared by the load
        // itself.
        temp->PlayerPet->isRiding = true;
        ParseObjects::instance().Temp(temp);

        player().Load();
        EXPECT_FALSE(player().pet.IsInit()) << c.region;
        EXPECT_FALSE(player().pet.isRiding) << c.region;
        player().PlayerAttacked(raptor, 10);
        // 10 off the player's 100 HP leaves 90. Had the pet still counted as ridden, it would have
        // taken the hit and HP would have stayed at 100.
        EXPECT_FLOAT_EQ(stat(StatEnum::HP), 90) << c.region;
        player().Resurrect();
    }
}

// HP, food and oxygen come back as saved, within the maxima of the gear worn (MAX_HP 120, MAX_OXYGEN
// 150), instead of being rescaled from the tuning maxima.
TEST_F(MyPlayerSaveTest, SavedValuesComeBackAsTheyWereWithinTheGearsMaxima) {
    makeIsland();
    // On top of the bare maxima of 100, the vest gives 100 + 20 = 120 HP and 100 + 50 = 150
    // oxygen.
    define("Test_Diving_Vest", EquipedSlot::Body, WeaponType::Coat, 1, 0,
           {{StatEnum::MAX_HP, 20}, {StatEnum::MAX_OXYGEN, 50}});
    struct Case {
        float hp, food, oxygen;    // saved
        float hpAt, foodAt, oxAt;  // loaded
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {100, 40, 140, 100, 40, 140},  // rescaling would give 120, 40 and 210
        {500, 100, 150, 120, 100, 150},
        {-5, 0, 0, 0, 0, 0},
        {nan, 50, 10, 120, 50, 10},
    };
    for (const Case& c : cases) {
        auto inventory = std::make_shared<Veldrin::Save::SaveItems>();
        inventory->bagSize = 25;
        auto vest = std::make_shared<PlayerItemsTemplate>(
            1, ParseObjects::instance().items()->GetIdByName("Test_Diving_Vest"), 1);
        // The vest is worn in the record, so the load has to put it on before it limits the saved
        // values. With the bare maxima, oxygen 140 would be cut to 100.
        vest->isEquipped = true;
        inventory->Items = {vest};
        ParseObjects::instance().ItemsSave(inventory);
        auto saved = std::make_shared<Veldrin::Save::SaveStats>();
        saved->playerStats[StatEnum::HP] = c.hp;
        saved->playerStats[StatEnum::FOOD] = c.food;
        saved->playerStats[StatEnum::OXYGEN] = c.oxygen;
        ParseObjects::instance().Stats(saved);

        player().Load();
        EXPECT_FLOAT_EQ(stat(StatEnum::MAX_HP), 120);
        EXPECT_FLOAT_EQ(stat(StatEnum::MAX_OXYGEN), 150);
        EXPECT_FLOAT_EQ(stat(StatEnum::HP), c.hpAt) << "saved HP " << c.hp;
        EXPECT_FLOAT_EQ(stat(StatEnum::FOOD), c.foodAt) << "saved food " << c.food;
        EXPECT_FLOAT_EQ(stat(StatEnum::OXYGEN), c.oxAt) << "saved oxygen " << c.oxygen;
    }
    // Only the last case has a NaN, so the message must come from that load.
    EXPECT_TRUE(log.contains("saved HP is not a number"));
}

TEST_F(MyPlayerSaveTest, TheBedAndDeathRegionsComeBackFromTheSave) {
    makeIsland();
    struct Case {
        std::string die;
        // Empty stands for a record without the member, which is not the same as a region name
        // that was saved.
        std::optional<std::string> bed;
        std::string dieAt, bedAt;
        std::optional<SerializableVector3> bedPiece;
    };
    const Case cases[] = {
        {"Island_2", "Cave_Island_1_Tree", "Island_2", "Cave_Island_1_Tree", SerializableVector3{3, 3, 6}},
        {"", std::nullopt, "Island_1", "Island_1", std::nullopt},  // not saved: the first island, no piece
    };
    for (const Case& c : cases) {
        // Neither name appears among the expected values, so a region that Load leaves alone fails
        // the check.
        player().dieRegion = "Elsewhere";
        player().bedRegion = "Elsewhere";
        auto temp = std::make_shared<Veldrin::Save::SaveTemp>();
        temp->dieRegion = c.die;
        temp->bedRegion = c.bed;
        temp->bedPosition = {3, 4, 5};
        temp->bedRegisterPosition = c.bedPiece;
        // Set to a place no case expects: when the record has no bed piece, Load has to clear this
        // and not keep it.
        player().bedRegisterPosition = {9, 9, 9};
        ParseObjects::instance().Temp(temp);

        player().Load();
        EXPECT_EQ(player().dieRegion, c.dieAt);
        EXPECT_EQ(player().bedRegion, c.bedAt);
        EXPECT_EQ(player().bedPosition, (eng::Vector3{3, 4, 5}));
        // Without a saved piece the position falls back to a default vector.
        EXPECT_EQ(player().bedRegisterPosition, c.bedPiece ? eng::Vector3(*c.bedPiece) : eng::Vector3());
    }
}

// What a listener finds while a load announces the equipped stacks, the active pet and the stats.
// The weather, the gift timer and the death pose are put back before the inventory comes in, the
// quick food right after it, and the play statistics before either; a listener that saves at one of
// these events (the autosave listens to the equip and pet events) would otherwise write the scene's
// state from before the load into the slot.
TEST_F(MyPlayerSaveTest, ListenersDuringALoadFindTheSceneAlreadyRestored) {
    makeIsland();
    MyPlayer& p = player();
    p.AddStartItemsTutorial();
    p.EquipItem(p.items.GetItemWithName("Primal_Axe"), true);
    p.statistic->AddTime(321);
    food->SetCurrentFoodByName("Blue_Lychee");
    weather->Weather = WeatherKind::Storm;
    const plat::DateTime giftEnd(2031, 4, 5, 6, 7, 8, 0, plat::DateTimeKind::Utc);
    island->gameObject()->AddComponent<PanelInteraction>()->GiftEndTime = giftEnd;
    p.SaveAll();

    restartEngine();
    Events::ResetForTests();
    // The second island starts without the storm, the quick food and the gift time, and the avatar
    // is put into the death pose below. Whatever the listener finds restored must therefore be the
    // work of the load.
    makeIsland({0, 0, 0});
    PanelInteraction* panel = island->gameObject()->AddComponent<PanelInteraction>();
    ThirdPersonCharacter* character = island->gameObject()->AddComponent<ThirdPersonCharacter>();
    character->SetDeathAnim(true);
    MyPlayer& loaded = player();

    struct Watch {
        Watch() {
            Events::instance().AddListener(this, &Watch::OnEquip);
            Events::instance().AddListener(this, &Watch::OnPet);
            Events::instance().AddListener(this, &Watch::OnHp);
        }
        ~Watch() {
            Events::instance().RemoveListener(this, &Watch::OnEquip);
            Events::instance().RemoveListener(this, &Watch::OnPet);
            Events::instance().RemoveListener(this, &Watch::OnHp);
        }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        // Writes one line per event with the state of the scene at that moment, so a restore that
        // happens too late shows up in the text of that event.
        void note(const char* event) {
            seen.push_back(std::string(event) + ": weather " + eng::enumName(weather->Weather) +
                           (panel->GiftEndTime == giftEnd ? ", gift" : ", no gift") +
                           (character->isDeath ? ", dead" : ", alive") + ", food " +
                           food->GetCurrentFoodName() + ", time " +
                           std::to_string(MyPlayer::instance().statistic->time));
        }
        void OnEquip(EventItemEqip&) { note("equip"); }
        void OnPet(EventTameNewPet&) { note("pet"); }
        void OnHp(EventUpdateHP&) { note("hp"); }
        // Null until the test sets them. note dereferences them without a check, so they have to
        // be set before the first event arrives.
        const WeatherController* weather = nullptr;
        const PanelFood* food = nullptr;
        const PanelInteraction* panel = nullptr;
        const ThirdPersonCharacter* character = nullptr;
        plat::DateTime giftEnd;
        std::vector<std::string> seen;
    } watch;
    // The listener is already registered at this point, so its pointers are filled in before Load
    // sends anything.
    watch.weather = weather;
    watch.food = food;
    watch.panel = panel;
    watch.character = character;
    watch.giftEnd = giftEnd;
    loaded.Load();
    // The whole list is compared, which also fixes the order and the number of events: one equip,
    // one pet, one HP refresh. The food is blank at the equip event because the inventory comes in
    // before the quick food is chosen. The pet event is sent although this player never tamed one.
    EXPECT_EQ(watch.seen, (std::vector<std::string>{
                              "equip: weather Storm, gift, alive, food , time 321",
                              "pet: weather Storm, gift, alive, food Blue_Lychee, time 321",
                              "hp: weather Storm, gift, alive, food Blue_Lychee, time 321",
                          }));
}

}  // namespace
