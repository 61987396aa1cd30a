/*
 * Checks how the game's save records behave as files: what is stored, what comes back, and what
 * happens when a file is absent, damaged or written in another form. The sample functions build
 * filled records, and allRecords() wraps the path, save and load functions of each record type in
 * a RecordCase, so that two tests can run over one table. The remaining tests take single record
 * types and look at stored text, fixture files, fields or the names left on disk. File names
 * depend on QualityManager::isLow and on the region of SceneIsland::instance, which tests change
 * as they go, so that state has to be set before a record is saved, loaded or located.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "game/core/BuildSettings.h"
#include "game/core/QualityManager.h"
#include "game/persistence/BalanceDataCollection.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/PetResurrectionTimersCollection.h"
#include "game/persistence/PetsData.h"
#include "game/persistence/SaveBuildings.h"
#include "game/persistence/SaveChest.h"
#include "game/persistence/SaveDespawnedResources.h"
#include "game/persistence/SaveItems.h"
#include "game/persistence/SavePlayerPosition.h"
#include "game/persistence/SavePlayerStatistic.h"
#include "game/persistence/SavePurchases.h"
#include "game/persistence/SaveStats.h"
#include "game/persistence/SaveTemp.h"
#include "game/persistence/SaveTutorial.h"
#include "game/persistence/SaveUserData.h"
#include "game/world/SceneIsland.h"
#include "tests/game/persistence/FileText.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace Veldrin::Save;
using Veldrin::Encipher;
using Veldrin::LoadSaveHelper;

using test::readFile;

std::string fixture(const std::string& name) {
    return test::fixtureText(name);
}

// The deciphered document of a stored copy; empty when it does not decipher.
std::string storedXml(const fs::path& file) {
    return LoadSaveHelper::DecryptData(readFile(file)).value_or("");
}

// ---- filled records, one per record type ----

SaveItems sampleItems() {
    SaveItems r;
    r.bagSize = 20;
    auto stack = std::make_shared<PlayerItemsTemplate>();
    stack->itemInfo = std::make_shared<ItemTemplate>();
    stack->itemInfo->itemId = 101;
    stack->itemInfo->itemName = "Primal_Axe";
    stack->itemInfo->max_stack = 1;
    stack->itemObjectId = 7;
    stack->itemCount = 1;
    stack->itemDurability = 80;
    stack->isEquipped = true;
    r.Items.push_back(stack);
    // This stack sets no itemInfo, durability or equipped flag, so the round trip also covers an
    // entry without a definition next to a complete one.
    auto bare = std::make_shared<PlayerItemsTemplate>();
    bare->itemObjectId = 8;
    bare->itemCount = 30;
    r.Items.push_back(bare);
    return r;
}

SavePlayerPosition samplePosition() {
    SavePlayerPosition r;
    r.playerPosition = {1.5f, 2.0f, -3.25f};
    // A quarter turn about y: the sine and cosine of 45 degrees are both 0.70710677 as a float.
    // The value needs its full row of digits, so a text form that rounds would not bring the same
    // rotation back.
    r.playerRotation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    return r;
}

// This record and those of sampleTemp(), sampleStatistic() and sampleBalance() are also compared
// byte for byte with fixture files in StoredFormsMatchFixtures. A value changed here needs the
// same change in stats.xml, and likewise for the others.
SaveStats sampleStats() {
    SaveStats r;
    r.playerStats.Add(StatEnum::HP, 85.5f);
    r.playerStats.Add(StatEnum::MAX_HP, 100.0f);
    return r;
}

SaveTemp sampleTemp() {
    SaveTemp r;
    r.NasatoceratopsEggCollectionCount = 3;
    r.Clouds = CloudCover::Few;
    r.Weather = WeatherKind::Storm;
    r.timer = 12.5f;
    r.isRainNow = true;
    r.countWeather = 2;
    // Built with the Utc kind, while Cycle below is built without a kind, so both sorts of time
    // pass through the stored text.
    r.giftEndTime = plat::DateTime(2026, 12, 18, 10, 30, 0, 0, plat::DateTimeKind::Utc);
    r.rainRangeIntensity = 0.25f;
    r.rainintensity = 0.5f;
    r.rainFogRange = 40;
    r.Cycle = plat::DateTime(2026, 12, 18, 6, 0, 0);
    r.fast_food = "Cooked_Meat";
    r.diePosition = {1, 2, 3};
    r.dieRegion = "Island_1";
    r.bedPosition = {4.5f, 0, -2};
    r.bedRegion = "Island_1";
    r.playerRegion = "Island_2";
    // The pet is held by pointer and a fresh record has none, which leaves the player_pet element
    // out of the document. It has to be created before its fields can be filled.
    r.PlayerPet = std::make_shared<SavePlayerPet>();
    r.PlayerPet->color = NPCColorEnum::BLUE;
    r.PlayerPet->position = {5, 0, 5};
    r.PlayerPet->rotation = {0, 1, 0, 0};
    r.PlayerPet->type = PlayerPetType::AGGRESSIVE;
    r.PlayerPet->HP = 60.5f;
    r.PlayerPet->isRiding = true;
    return r;
}

SavePlayerStatistic sampleStatistic() {
    SavePlayerStatistic r;
    r.time = 3600;
    r.daysCount = 2;
    r.Deads = 1;
    r.Kills = 5;
    r.Builds = 3;
    r.CraftItem = 7;
    r.GetDamage = 12.75f;
    r.ShootCount = 9;
    // The difficulty has to be created here, whereas the two dictionaries below can be filled
    // straight after construction.
    r.Difficult = std::make_shared<GameDifficult>();
    r.Difficult->difficult = Difficult::HARD;
    r.KillsDict->Add(1001, 2);
    r.KillsDict->Add(1002, 3);
    r.CreateDict->Add("Wood", 10);
    return r;
}

// The same amounts are set as preferences in FirstWalletComesFromThePreferences, which compares
// with the same balance.xml. The two places and the fixture have to change together.
BalanceDataCollection sampleBalance() {
    BalanceDataCollection r;
    r.Golds = 120;
    r.CrystalEggs = 5;
    return r;
}

PetsData samplePets() {
    PetsData r;
    r.PetCollection = std::make_shared<SavePlayerPetCollection>();
    auto dodo = std::make_shared<TamePetsInfo>();
    dodo->HP = 40;
    // Two colours in a fixed order, so a list that came back shorter or reordered would change the
    // written document.
    dodo->buyColor = {NPCColorEnum::BLUE, NPCColorEnum::RED};
    r.PetCollection->pets->Add("Dodo", dodo);
    // The second pet stays as constructed, which covers a dictionary value whose fields were never
    // set.
    r.PetCollection->pets->Add("Raptor", std::make_shared<TamePetsInfo>());
    return r;
}

PetResurrectionTimersCollection sampleTimers() {
    PetResurrectionTimersCollection r;
    PetRessurectionTimer t;
    t.EndTime = plat::DateTime(2026, 12, 18, 12, 0, 0, 0, plat::DateTimeKind::Utc);
    t.DinoName = "Dodo";
    // Timers is optional and emplace gives it a value. Of the three inner lists the middle one
    // alone holds a timer, so the empty ones around it must be stored too: if they were dropped,
    // the timer would move from index 1 to index 0.
    r.Timers.emplace(std::vector<std::vector<PetRessurectionTimer>>{{}, {t}, {}});
    return r;
}

std::shared_ptr<DropBox> sampleBox(int id) {
    auto box = std::make_shared<DropBox>();
    box->id = id;
    box->position = {10, 0.5f, -4};
    auto item = std::make_shared<SavePlayerItems>();
    item->itemTemplateId = 5;
    item->itemObjectId = 3;
    item->itemCount = 12;
    // Template id 5 is not in the item definitions of these tests, which hold 101 alone. The name
    // therefore has to be stored with the entry, as no lookup by id can supply it.
    item->setItemName("Wood");
    box->items.push_back(item);
    // An entry left as constructed, so a box with a filled and an unfilled entry is written and
    // read.
    box->items.push_back(std::make_shared<SavePlayerItems>());
    return box;
}

SaveBuildings sampleBuildings() {
    SaveBuildings r;
    auto wall = std::make_shared<Veldrin::Building::BuildingTemplate>();
    wall->buildingUniqueId = 40001;
    wall->buildingId = 601;
    wall->childId = 40000;
    wall->pos = {3, 0, 7.5f};
    wall->heading = 90;
    wall->currentHp = 250;
    // Key and buildingUniqueId come from the same value, 40001. The box below keeps to the same
    // rule, with 12 as both its key and its id.
    r.buildings.Add(wall->buildingUniqueId, wall);
    r.boxes.Add(12, sampleBox(12));
    return r;
}

SaveChest sampleChest() {
    SaveChest r;
    r.boxes->Add(40001, sampleBox(40001));
    // This box is left as constructed and is not given its key as an id, so 40002 has to survive
    // as the key of the dictionary entry.
    r.boxes->Add(40002, std::make_shared<DropBox>());
    return r;
}

SaveDespawnedResources sampleDespawned() {
    SaveDespawnedResources r;
    r.despawnResource = {{11, 600}, {12, 0}};
    // 9000000000 is above 4294967295, the largest unsigned 32-bit number. A value narrowed to 32
    // bits anywhere on the way to the file and back would fail the round trip.
    r.despawnAnimals = {{21, 9000000000LL}};
    r.despawnBuilding = {{31, 42}};
    return r;
}

SavePurchases samplePurchases() {
    SavePurchases r;
    r.Items.push_back({"Starter_Pack", plat::DateTime(2026, 12, 1, 8, 0, 0)});
    // Unlike the time above, this one has a part below the second, which must not be lost in the
    // stored text.
    r.Items.push_back({"Gold_1", plat::DateTime(2026, 12, 2, 9, 15, 30, 500)});
    return r;
}

// Both values differ from the constructor's true and -1, so a loader that quietly returned a new
// record would be noticed.
SaveTutorial sampleTutorial() {
    SaveTutorial r;
    r.TutorialQuest = false;
    r.TutorialStep = 4;
    return r;
}

SaveUserData sampleUserData() {
    SaveUserData r;
    r.AbTest = ABTestVersion::B;
    return r;
}

// One record type through its own operations, erased so that one table covers them all.
struct RecordCase {
    std::string name;
    // A function rather than a fixed string, because a path such as SaveBuildings::Path() depends
    // on the world type and region at the moment of the call.
    std::function<std::string()> rel;
    std::function<std::string()> saveSample;  // saves a filled record; its document
    std::function<std::string()> loadedXml;   // LoadFromPersistentData, written again; "" for null
    std::function<std::string()> defaultXml;  // the constructor's record (plus listed defaults)
    // False for a record whose loader gives null on a fresh device and writes no file;
    // allRecords() clears it for SavePlayerStatistic alone.
    bool writesDefault = true;
};

// Binds the static functions of R into closures that no longer mention R. Callers name R
// explicitly, and that is what lets the captureless lambda in the SavePurchases row convert to the
// save pointer: deducing R from a lambda argument would not compile.
template <class R>
RecordCase recordCase(
    std::string name, std::function<std::string()> rel, R (*sample)(), void (*save)(const R&),
    std::shared_ptr<R> (*load)(), std::function<R()> makeDefault = [] { return R{}; }) {
    RecordCase c;
    c.name = std::move(name);
    c.rel = std::move(rel);
    // One sample is both saved and written out, so the returned text is exactly what the stored
    // file should hold once it is deciphered.
    c.saveSample = [sample, save] {
        R r = sample();
        save(r);
        return plat::XmlSerializer::write(r, R::xmlType);
    };
    // The loaded record is compared as text, so the record types need no equality operator; a null
    // becomes an empty string, which no written document equals.
    c.loadedXml = [load] {
        std::shared_ptr<R> r = load();
        return r ? plat::XmlSerializer::write(*r, R::xmlType) : std::string();
    };
    c.defaultXml = [makeDefault] { return plat::XmlSerializer::write(makeDefault(), R::xmlType); };
    return c;
}

std::vector<RecordCase> allRecords() {
    // A row with a literal path names the same file in both worlds and in any region; the rows
    // that pass a Path function let the record decide at each call.
    std::vector<RecordCase> cases = {
        recordCase<SaveItems>("SaveItems", &SaveItems::Path, sampleItems, SaveItems::SaveCurrentItems,
                              SaveItems::LoadFromPersistentData),
        recordCase<SavePlayerPosition>("SavePlayerPosition", &SavePlayerPosition::Path, samplePosition,
                                       SavePlayerPosition::SaveCurrentPosition,
                                       SavePlayerPosition::LoadFromPersistentData),
        recordCase<SaveStats>("SaveStats", &SaveStats::Path, sampleStats, SaveStats::SaveCurrentStats,
                              SaveStats::LoadFromPersistentData),
        recordCase<SaveTemp>("SaveTemp", &SaveTemp::Path, sampleTemp, SaveTemp::SaveCurrentTemp,
                             SaveTemp::LoadFromPersistentData),
        recordCase<SavePlayerStatistic>("SavePlayerStatistic", &SavePlayerStatistic::Path, sampleStatistic,
                                        SavePlayerStatistic::SaveCurrentStatistic,
                                        SavePlayerStatistic::LoadFromPersistentData),
        recordCase<BalanceDataCollection>(
            "BalanceDataCollection", [] { return std::string("data/balance"); }, sampleBalance,
            BalanceDataCollection::SaveCurrentBalance, BalanceDataCollection::LoadFromPersistentData),
        recordCase<PetsData>("PetsData", &PetsData::Path, samplePets, PetsData::SaveCurrentPets,
                             PetsData::LoadFromPersistentData,
                             [] {
                                 // The default expected from the loader has an empty pet
                                 // collection, so one is added to the constructed record before
                                 // the two documents are compared.
                                 PetsData d;
                                 d.PetCollection = std::make_shared<SavePlayerPetCollection>();
                                 return d;
                             }),
        recordCase<PetResurrectionTimersCollection>("PetResurrectionTimersCollection",
                                                    &PetResurrectionTimersCollection::Path, sampleTimers,
                                                    PetResurrectionTimersCollection::SaveTimers,
                                                    PetResurrectionTimersCollection::LoadFromPersistentData),
        recordCase<SaveBuildings>("SaveBuildings", &SaveBuildings::Path, sampleBuildings,
                                  SaveBuildings::SaveCurrentBuildings, SaveBuildings::LoadFromPersistentData),
        recordCase<SaveChest>("SaveChest", &SaveChest::Path, sampleChest, SaveChest::SaveCurrentChest,
                              SaveChest::LoadFromPersistentData),
        recordCase<SaveDespawnedResources>("SaveDespawnedResources", &SaveDespawnedResources::Path,
                                           sampleDespawned,
                                           SaveDespawnedResources::SaveCurrentDespawnedResources,
                                           SaveDespawnedResources::LoadFromPersistentData),
        recordCase<SavePurchases>(
            "SavePurchases", &SavePurchases::Path, samplePurchases,
            [](const SavePurchases& r) {
                // The record is handed to SaveWithBackup directly, with the root name spelled out.
                // That name has to match SavePurchases::xmlType, since the stored text is compared
                // with a document written under the latter.
                LoadSaveHelper::SaveWithBackup(SavePurchases::Path(), r, "purchases", Encipher::Yes);
            },
            SavePurchases::LoadFromPersistentData),
        recordCase<SaveTutorial>("SaveTutorial", &SaveTutorial::Path, sampleTutorial,
                                 SaveTutorial::SaveCurrentTutorial, SaveTutorial::LoadFromPersistentData),
        recordCase<SaveUserData>(
            "SaveUserData", [] { return std::string("user_data/user_data"); }, sampleUserData,
            SaveUserData::SaveCurrentUserData, SaveUserData::LoadFromPersistentData),
    };
    // The row is found by its name. If it were renamed without changing this line, the flag would
    // stay true and the fresh-device test would expect a default statistics file.
    for (RecordCase& c : cases) {
        if (c.name == "SavePlayerStatistic") {
            c.writesDefault = false;
        }
    }
    return cases;
}

// Gives each test one item definition and a loaded island whose region is Island_2, so per-region
// file names end in Island_2 until a test changes the region or clears the instance.
class SaveRecordsTest : public test::HeadlessTest {
protected:
    // One item definition, so that entries that store only an item id have a name to look up.
    std::optional<fs::path> contentDir() const override {
        // The definition file is written at the moment the base fixture asks for the folder, so it
        // is in place before the path is returned.
        content.write("data/items.xml",
                      "<item_templates><item_template item_id=\"101\" name=\"Primal_Axe\" slot=\"RightArm\" "
                      "type=\"Axe\" max_stack=\"1\" durability=\"100\" /></item_templates>");
        return content.path();
    }

    void SetUp() override {
        test::HeadlessTest::SetUp();
        eng::GameObject* root = eng::GameObject::Create("Island");
        island = root->AddComponent<SceneIsland>();
        island->Region = "Island_2";
        // Set by hand so that path functions find this island and its region.
        // WorldTypeAndRegionNameTheFiles clears it again to see the name without a region.
        SceneIsland::instance = island;
    }

    // Points at a component that belongs to its game object; the tests change its region but do
    // not delete it.
    SceneIsland* island = nullptr;
    test::TempDir content;
};

TEST_F(SaveRecordsTest, EveryRecordRoundTripsThroughItsFile) {
    // Fourteen records in two worlds make 28 round trips. The flag is set before the table is
    // used, because paths are worked out when the closures run.
    for (bool low : {false, true}) {
        QualityManager::isLow = low;
        for (const RecordCase& c : allRecords()) {
            SCOPED_TRACE(c.name + (low ? " (pixel world)" : ""));
            // Saving must come first, as the later steps read that file. Checking the deciphered
            // file and the reloaded record separately shows whether a failure lies in writing or
            // in reading.
            std::string written = c.saveSample();
            EXPECT_EQ(storedXml(LoadSaveHelper::currentFile(c.rel())), written)
                << "the file holds the document";
            EXPECT_EQ(c.loadedXml(), written);
        }
    }
}

TEST_F(SaveRecordsTest, FreshDeviceWritesEachDefaultAsOneFile) {
    for (const RecordCase& c : allRecords()) {
        SCOPED_TRACE(c.name);
        // This merely names the file. The load on the next line creates the folder and the
        // default, so the checks on the disk have to follow it.
        fs::path current = LoadSaveHelper::currentFile(c.rel());
        std::string loaded = c.loadedXml();
        EXPECT_TRUE(fs::is_directory(current.parent_path())) << "the loader makes the folder";
        // There was no earlier file to keep, so a first write must leave no Old copy, and its
        // temporary file must be gone when the loader returns.
        EXPECT_FALSE(fs::exists(LoadSaveHelper::oldFile(c.rel())));
        EXPECT_FALSE(fs::exists(LoadSaveHelper::tempFile(c.rel())));
        if (c.writesDefault) {
            // The returned record and the file are checked separately, since a loader could hand
            // back the right default without having stored it.
            EXPECT_EQ(loaded, c.defaultXml());
            EXPECT_EQ(storedXml(current), c.defaultXml());
        } else {
            EXPECT_EQ(loaded, "") << "no default: null";
            EXPECT_FALSE(fs::exists(current));
        }
    }
}

TEST_F(SaveRecordsTest, FreshDefaultsHoldTheListedValues) {
    fs::path folder = eng::DataFolder::persistentDataPath() / "data";
    // Called for its side effect: loading with no file present writes the default, and items.xml
    // is read from disk below.
    SaveItems::LoadFromPersistentData();
    SavePlayerPosition::LoadFromPersistentData();
    auto temp = SaveTemp::LoadFromPersistentData();
    auto tutorial = SaveTutorial::LoadFromPersistentData();
    auto timers = PetResurrectionTimersCollection::LoadFromPersistentData();

    std::string items = storedXml(folder / "items.xml");
    // The match covers the complete self-closing root. An empty item list must therefore add no
    // child element, while a bag size of 0 is still written out.
    EXPECT_NE(items.find("<items xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" bag_size=\"0\" />"),
              std::string::npos)
        << items;
    std::string temps = storedXml(folder / "temp.xml");
    // Defaults differ in how they are stored: an unset time appears as the first instant of year 1
    // and the region as an empty element, whereas the pet and the food below leave no trace in the
    // text.
    for (const char* part :
         {"timer=\"30\"", "clouds=\"Custom\"", "weather=\"Custom\"", "gift_end_time=\"0001-01-01T00:00:00\"",
          "cycle=\"0001-01-01T00:00:00\"", "<die_region />"}) {
        EXPECT_NE(temps.find(part), std::string::npos) << part << " in " << temps;
    }
    EXPECT_EQ(temps.find("player_pet"), std::string::npos);
    EXPECT_EQ(temps.find("fast_food"), std::string::npos);
    ASSERT_TRUE(tutorial);
    EXPECT_TRUE(tutorial->TutorialQuest);
    EXPECT_EQ(tutorial->TutorialStep, -1);
    ASSERT_TRUE(timers);
    EXPECT_FALSE(timers->Timers) << "an empty root: no timer lists";
    EXPECT_EQ(storedXml(folder / "petResTimers.xml").find("<collection"), std::string::npos);
}

// The stored documents, byte for byte, and read back from those same bytes.
TEST_F(SaveRecordsTest, StoredFormsMatchFixtures) {
    // Each row is used in two directions. save must produce the fixture text, and reload must turn
    // a file made from that fixture back into the same text, so a matching mistake in writer and
    // reader cannot hide.
    struct Case {
        // Names the fixture to compare with and labels the row in a failure message.
        const char* file;
        std::function<void()> save;
        std::function<std::string()> rel;
        std::function<std::string()> reload;
    };
    const Case cases[] = {
        {"balance.xml", [] { BalanceDataCollection::SaveCurrentBalance(sampleBalance()); },
         [] { return std::string("data/balance"); },
         [] {
             return plat::XmlSerializer::write(*BalanceDataCollection::LoadFromPersistentData(), "balance");
         }},
        {"stats.xml", [] { SaveStats::SaveCurrentStats(sampleStats()); }, &SaveStats::Path,
         [] { return plat::XmlSerializer::write(*SaveStats::LoadFromPersistentData(), "stats"); }},
        {"temp.xml", [] { SaveTemp::SaveCurrentTemp(sampleTemp()); }, &SaveTemp::Path,
         [] { return plat::XmlSerializer::write(*SaveTemp::LoadFromPersistentData(), "temp"); }},
        {"statistics.xml", [] { SavePlayerStatistic::SaveCurrentStatistic(sampleStatistic()); },
         &SavePlayerStatistic::Path,
         [] {
             return plat::XmlSerializer::write(*SavePlayerStatistic::LoadFromPersistentData(), "statistics");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string expected = fixture(c.file);
        c.save();
        fs::path current = LoadSaveHelper::currentFile(c.rel());
        EXPECT_EQ(storedXml(current), expected);

        // Without an Old copy the loader has nothing to fall back on, so the reload below must
        // come from the current file. The call does nothing when there is no such copy.
        fs::remove(LoadSaveHelper::oldFile(c.rel()));
        // Stores the fixture's own text in place of what save just wrote. The unnamed stream is
        // destroyed at the end of the statement, which flushes and closes the file before reload
        // opens it.
        std::ofstream(current, std::ios::binary | std::ios::trunc)
            << *LoadSaveHelper::EncryptData(expected) << "\n";
        EXPECT_EQ(c.reload(), expected);
    }
}

TEST_F(SaveRecordsTest, ReadingIsLenient) {
    const char* ns =
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
    // Stores a handwritten document as the current file. The folder has to be made first, because
    // no save or load has yet created it, and with no Old copy present the result can come from
    // this text alone.
    auto store = [](const std::string& rel, const std::string& xml) {
        fs::path file = LoadSaveHelper::currentFile(rel);
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << *LoadSaveHelper::EncryptData(xml) << "\n";
    };

    // The gems attribute and the future element match nothing in the record. They must be skipped
    // without losing golds, and the crystal eggs, which the text does not give, stay at 0.
    store("data/balance", std::string("<balance ") + ns + " golds=\"9\" gems=\"4\"><future/></balance>");
    auto balance = BalanceDataCollection::LoadFromPersistentData();
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->Golds, 9.0f);
    EXPECT_EQ(balance->CrystalEggs, 0.0f);

    // The root here has no namespace declarations and carries an unknown version attribute;
    // neither may stop the read.
    store(SaveTutorial::Path(), "<tutorial tutorial_quest=\"false\" version=\"2\" />");
    auto tutorial = SaveTutorial::LoadFromPersistentData();
    ASSERT_TRUE(tutorial);
    EXPECT_FALSE(tutorial->TutorialQuest);
    EXPECT_EQ(tutorial->TutorialStep, -1) << "a missing member keeps the constructor's value";

    // The position gives x alone, so y and z stay 0 and the vector reads as (1, 0, 0). The unknown
    // weather_v2 element is passed over, and without a player_pet element the pet stays null.
    store(SaveTemp::Path(), "<temp timer=\"3\"><die_position><x>1</x></die_position><weather_v2 /></temp>");
    auto temp = SaveTemp::LoadFromPersistentData();
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->timer, 3.0f);
    EXPECT_EQ(temp->diePosition, SerializableVector3(1, 0, 0));
    EXPECT_FALSE(temp->PlayerPet);
}

TEST_F(SaveRecordsTest, FirstWalletComesFromThePreferences) {
    // With no wallet file yet, the first load takes these two entries. They equal the amounts in
    // sampleBalance(), so the stored result must match the balance.xml fixture.
    engine().prefs().setFloat("BalanceGold", 120);
    engine().prefs().setFloat("BalanceCrystalEgg", 5);
    auto balance = BalanceDataCollection::LoadFromPersistentData();
    ASSERT_TRUE(balance);
    EXPECT_EQ(storedXml(LoadSaveHelper::currentFile("data/balance")), fixture("balance.xml"));
    EXPECT_TRUE(engine().prefs().hasKey("BalanceGold")) << "the entries stay";

    // Once the file exists the preferences no longer matter; the wallet file is shared by both worlds.
    engine().prefs().setFloat("BalanceGold", 1);
    QualityManager::isLow = true;
    // Still 120 although the preference now says 1 and the pixel world is active, so the amount
    // was read from the one wallet file.
    EXPECT_EQ(BalanceDataCollection::LoadFromPersistentData()->Golds, 120.0f);
}

TEST_F(SaveRecordsTest, WorldTypeAndRegionNameTheFiles) {
    fs::path f = eng::DataFolder::persistentDataPath();
    SaveBuildings::SaveCurrentBuildings(sampleBuildings());
    SaveDespawnedResources::SaveCurrentDespawnedResources(sampleDespawned());
    SaveItems::SaveCurrentItems(sampleItems());
    QualityManager::isLow = true;
    // Empty records go to the pixel world, so a save that ignored the flag would overwrite the
    // filled files under data/ and be caught by the comparisons below.
    SaveBuildings::SaveCurrentBuildings(SaveBuildings{});
    SaveItems::SaveCurrentItems(SaveItems{});
    // Changed after the buildings are saved and before the despawned resources are. In data-Low
    // the former therefore end in Island_2 and the latter in Island_3.
    island->Region = "Island_3";
    SaveDespawnedResources::SaveCurrentDespawnedResources(SaveDespawnedResources{});

    EXPECT_TRUE(fs::exists(f / "data/objects_groundIsland_2.xml"));
    EXPECT_TRUE(fs::exists(f / "data-Low/objects_groundIsland_2.xml"));
    EXPECT_TRUE(fs::exists(f / "data/despawned_resourcesIsland_2.xml"));
    EXPECT_TRUE(fs::exists(f / "data-Low/despawned_resourcesIsland_3.xml"));
    EXPECT_NE(storedXml(f / "data/items.xml"), storedXml(f / "data-Low/items.xml"));

    // World type and region both go back before the load, since they choose the file at that
    // moment. A count of 1 means the filled building file was read, not the empty one in data-Low.
    QualityManager::isLow = false;
    island->Region = "Island_2";
    EXPECT_EQ(SaveBuildings::LoadFromPersistentData()->buildings.Count(), 1);
    // Done last, because from here on the path carries no region suffix and would no longer lead
    // to the files saved above.
    SceneIsland::instance = nullptr;
    EXPECT_EQ(SaveBuildings::Path(), "data/objects_ground") << "no region loaded";
}

TEST_F(SaveRecordsTest, DeleteOperationsRemoveOnlyTheirFiles) {
    fs::path f = eng::DataFolder::persistentDataPath();
    SaveItems::SaveCurrentItems(sampleItems());
    SaveItems::SaveCurrentItems(sampleItems());  // leaves an Old copy, which the delete keeps
    // Pets and statistics are saved twice as well, so they too have an Old copy; unlike the one
    // for items, theirs must be gone at the end.
    PetsData::SaveCurrentPets(samplePets());
    PetsData::SaveCurrentPets(samplePets());
    SavePlayerStatistic::SaveCurrentStatistic(sampleStatistic());
    SavePlayerStatistic::SaveCurrentStatistic(sampleStatistic());
    QualityManager::isLow = true;
    SaveItems::SaveCurrentItems(sampleItems());
    // Loading without a file draws a group and stores it, which gives DeleteUserData() something
    // to remove.
    SaveUserData::LoadFromPersistentData();

    // Removes item records, whatever its name says. The pixel world is active here, yet the
    // current items, pets and statistics files under data/ are expected to go too, so these
    // deletes must not be limited to the active world.
    SaveItems::DeletePetsData();
    PetsData::DeletePetsData();
    SavePlayerStatistic::DeleteStatistic();
    SaveUserData::DeleteUserData();

    std::set<std::string> left;
    // Folders are passed over, so those left empty by the deletes do not count. Paths are taken
    // relative to the data folder to keep the expected set independent of where the test runs.
    for (const auto& e : fs::recursive_directory_iterator(f)) {
        if (e.is_regular_file()) {
            left.insert(fs::relative(e.path(), f).string());
        }
    }
    // The folders' manifests stay, without the deleted records.
    EXPECT_EQ(left, (std::set<std::string>{"data/itemsOld.xml", "data/manifest", "data-Low/manifest"}));
    // The kept data/itemsOld.xml has no manifest entry either, so the search must find nothing in
    // both folders.
    for (const char* manifest : {"data/manifest", "data-Low/manifest"}) {
        EXPECT_EQ(readFile(f / manifest).find("record "), std::string::npos) << manifest;
    }
}

TEST_F(SaveRecordsTest, PurchaseKeepsOneEntryPerNameAndItsCoolDown) {
    plat::DateTime t(2026, 12, 18, 12, 0, 0);
    auto purchases = SavePurchases::LoadFromPersistentData();
    ASSERT_TRUE(purchases);
    EXPECT_TRUE(purchases->CheckActive("Starter_Pack", 60, t)) << "never bought";

    // AddPurchase() also stores the record: the load below finds the entry although nothing here
    // saves it. The second call must replace the time of the first, not append another entry.
    purchases->AddPurchase("Starter_Pack", t.addMinutes(-30));
    purchases->AddPurchase("Starter_Pack", t);
    auto stored = SavePurchases::LoadFromPersistentData();
    ASSERT_EQ(stored->Items.size(), 1u);
    EXPECT_EQ(stored->Items[0].dateTime, t) << "the later time";

    // The cool-down counts in minutes from the stored time and its end belongs to the active side:
    // with 60 minutes, the offer is still inactive at 59 and active again at exactly 60.
    EXPECT_FALSE(stored->CheckActive("Starter_Pack", 60, t.addMinutes(59)));
    EXPECT_TRUE(stored->CheckActive("Starter_Pack", 60, t.addMinutes(60)));
}

TEST_F(SaveRecordsTest, UserGroupIsDrawnOncePerInstall) {
    // The market has to be set before the load, because the group is chosen when no user data file
    // exists yet. On this market the result is fixed, not drawn.
    BuildSettings::SetMarketForTests(TargetMarket::IOS);
    EXPECT_EQ(SaveUserData::LoadFromPersistentData()->AbTest, ABTestVersion::IOS);
    // Deleting the file stands for a new install; without it the next load would return the stored
    // group instead of choosing again.
    SaveUserData::DeleteUserData();

    BuildSettings::SetMarketForTests(TargetMarket::GOOGLE);
    std::set<ABTestVersion> seen;
    // Twenty installs make it very likely that both groups turn up. With even odds the chance of
    // seeing just one of them is 2 in 2^20, about 1 in 524,000.
    for (int install = 0; install < 20; ++install) {
        ABTestVersion drawn = SaveUserData::LoadFromPersistentData()->AbTest;
        seen.insert(drawn);
        for (int again = 0; again < 3; ++again) {
            EXPECT_EQ(SaveUserData::LoadFromPersistentData()->AbTest, drawn) << "fixed once drawn";
        }
        SaveUserData::DeleteUserData();
    }
    EXPECT_EQ(seen, (std::set<ABTestVersion>{ABTestVersion::A, ABTestVersion::B}));
}

TEST_F(SaveRecordsTest, DuplicateDictionaryKeyFallsBackToTheOldCopy) {
    SaveStats one;
    // This record holds one entry, against two in sampleStats(). It is saved first, so the second
    // save turns it into the Old copy that the loader should fall back to.
    one.playerStats.Add(StatEnum::MAX_OXYGEN, 50);
    SaveStats::SaveCurrentStats(one);
    SaveStats::SaveCurrentStats(sampleStats());
    // The entry is well formed by itself and appears twice below, so the repeated key is what
    // makes the document unreadable.
    const std::string hp = "<item><key><StatEnum>HP</StatEnum></key><value><float>1</float></value></item>";
    // Overwrites the current file directly. Going through SaveCurrentStats() again would replace
    // the Old copy that this test relies on.
    std::ofstream(LoadSaveHelper::currentFile(SaveStats::Path()), std::ios::binary | std::ios::trunc)
        << *LoadSaveHelper::EncryptData("<stats><list>" + hp + hp + "</list></stats>") << "\n";

    auto stats = SaveStats::LoadFromPersistentData();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->playerStats.Count(), 1) << "the Old copy";
}

TEST_F(SaveRecordsTest, UnreadableStatisticsGiveNullAndAreKept) {
    fs::path current = LoadSaveHelper::currentFile(SavePlayerStatistic::Path());
    fs::create_directories(current.parent_path());
    std::ofstream(current, std::ios::binary) << "damaged\n";

    EXPECT_EQ(SavePlayerStatistic::LoadFromPersistentData(), nullptr);
    EXPECT_FALSE(fs::exists(current)) << "set aside, no default written";
    int aside = 0;
    for (const auto& e : fs::directory_iterator(current.parent_path())) {
        // The rest of the name after the prefix is not assumed, so the folder is searched; rfind
        // with position 0 tests for a prefix. Each match adds 1, and exactly one file must hold
        // the damaged bytes unchanged.
        aside += e.path().filename().string().rfind("statisticsCorrupt", 0) == 0 &&
                 readFile(e.path()) == "damaged\n";
    }
    EXPECT_EQ(aside, 1);
}

TEST_F(SaveRecordsTest, ItemEntryNamesComeFromTheStoreOrTheDefinition) {
    SavePlayerItems source;
    source.itemTemplateId = 101;
    source.itemObjectId = 9;
    source.itemDurability = 30;
    source.isEquipped = true;
    EXPECT_EQ(source.itemName(), "Primal_Axe") << "looked up by id";
    ASSERT_TRUE(source.itemInfo());
    EXPECT_EQ(source.itemInfo()->itemId, 101);

    // The copy takes the template id, durability and equipped flag but not the object id, which
    // goes from 9 to 0. The count comes from the second argument.
    SavePlayerItems copy(source, 4);
    EXPECT_EQ(copy.itemObjectId, 0);
    EXPECT_EQ(copy.itemCount, 4);
    EXPECT_EQ(copy.itemDurability, 30);
    EXPECT_TRUE(copy.isEquipped);
    // No definition has id 999, so a name that were looked up now would be missing. Getting one
    // proves it was stored when the copy was made.
    copy.itemTemplateId = 999;
    EXPECT_EQ(copy.itemName(), "Primal_Axe") << "the copy stored the looked-up name";

    // Neither a stored name nor a definition exists here, and both getters must say so with an
    // empty result instead of failing.
    SavePlayerItems unknown;
    unknown.itemTemplateId = 999;
    EXPECT_EQ(unknown.itemName(), std::nullopt);
    EXPECT_EQ(unknown.itemInfo(), nullptr);

    // The stored form carries what the getters give: name and definition for an id-only entry.
    DropBox box;
    // The first entry receives just an id on the next line, so its name must come from the
    // definition. The second copies the entry that has no name at all.
    box.items = {std::make_shared<SavePlayerItems>(), std::make_shared<SavePlayerItems>(unknown)};
    box.items[0]->itemTemplateId = 101;
    std::string xml = plat::XmlSerializer::write(box, "DropBox");
    EXPECT_NE(xml.find("<itemName>Primal_Axe</itemName>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<itemInfo item_id=\"101\""), std::string::npos) << xml;
    DropBox back;
    std::string error;
    ASSERT_TRUE(plat::XmlSerializer::read(xml, "DropBox", back, error)) << error;
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[0]->itemName(), "Primal_Axe");
    // A missing name has to come back as missing, not as an empty string.
    EXPECT_EQ(back.items[1]->itemName(), std::nullopt);
}

}  // namespace
