// Every saved record against a document written by hand from its stored form: read into the record
// (values checked), written back byte for byte, both in memory and through the store's files.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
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
using plat::DateTime;
using plat::DateTimeKind;

using test::readFile;

// Takes a name inside the fixtures' golden folder. A missing or empty fixture records a failure
// through fixtureText but does not stop the test, so the comparisons that follow then run against
// an empty text.
std::string golden(const std::string& name) {
    return test::fixtureText("golden/" + name);
}

// Gives the plain document held in an enciphered store file. A file that cannot be read reaches
// DecryptData as an empty text, and a failed decryption becomes "" here, so both show up as a
// mismatch in the caller's comparison instead of a crash.
std::string storedXml(const fs::path& file) {
    return LoadSaveHelper::DecryptData(readFile(file)).value_or("");
}

// The same document on one line: the white space between elements carries no meaning.
std::string withoutLayout(const std::string& xml) {
    std::string out;
    for (std::size_t i = 0; i < xml.size(); ++i) {
        // The character is copied before the test, so the '>' itself is kept and only what follows
        // it can be dropped.
        out += xml[i];
        if (xml[i] == '>') {
            // White space is dropped only when the next other character opens a tag. In "<a>
            // x</a>" the blank belongs to the text and stays. An element holding nothing but white
            // space would be emptied too, so this helper suits documents without such texts.
            std::size_t next = xml.find_first_not_of(" \t\r\n", i + 1);
            if (next != std::string::npos && xml[next] == '<') {
                // One short of the '<', because the loop's own increment follows. In "<a>", line
                // feed, two blanks, "<b>", the '>' is at 2 and the '<' at 6, so i becomes 5 and
                // the next round copies index 6.
                i = next - 1;
            }
        }
    }
    return out;
}

// Dictionary values written by a serializer of their own carry the root's namespace declarations
// again; readers ignore them.
std::string withNamespacesOnValues(const std::string& xml) {
    // Begins with a blank so that it can be inserted straight after an element name.
    const std::string declarations =
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
    std::string out = xml;
    // The search resumes just past the start of the last match. The inserted text contains no
    // "<value>", so the loop moves forward and ends, and values nested inside other values are
    // reached as well.
    for (std::size_t at = out.find("<value>"); at != std::string::npos; at = out.find("<value>", at + 1)) {
        // Relies on the value holding an element. In "<value><float>85.5</float></value>" the
        // match is at 0, the child's '<' at 7 and the end of its name at 13, which gives "<float
        // xmlns:xsi=...>". Layout between the two tags is skipped by the search.
        const std::size_t open = out.find('<', at + 1);
        // A name can end at a blank, a slash or a '>', so self-closed elements and elements with
        // attributes get the declarations in the right place too.
        const std::size_t nameEnd = out.find_first_of(" />", open + 1);
        out.insert(nameEnd, declarations);
    }
    return out;
}

// Puts a document in the store as the record's current file. Fixtures of one record type share a
// path, so the old and temp files are removed first; otherwise a copy left by an earlier case
// could stand in for this one. Removing a file that does not exist is no error.
void storeEnciphered(const std::string& rel, const std::string& xml) {
    fs::path current = LoadSaveHelper::currentFile(rel);
    fs::create_directories(current.parent_path());
    fs::remove(LoadSaveHelper::oldFile(rel));
    fs::remove(LoadSaveHelper::tempFile(rel));
    // The dereference requires that encryption succeeded. The stream is a temporary, destroyed at
    // the end of the statement, so the file is flushed and closed before a loader opens it.
    std::ofstream(current, std::ios::binary | std::ios::trunc) << *LoadSaveHelper::EncryptData(xml) << "\n";
}

// Clears all three files a record can have, so that a loader finds neither the current document
// nor a leftover from saving. It may be called when none of them exist.
void forget(const std::string& rel) {
    fs::remove(LoadSaveHelper::currentFile(rel));
    fs::remove(LoadSaveHelper::oldFile(rel));
    fs::remove(LoadSaveHelper::tempFile(rel));
}

// Ticks and kind are compared apart, so a time with the right clock reading but the wrong kind
// still fails, and the message shows which of the two differs.
void expectTime(const DateTime& actual, const DateTime& expected) {
    EXPECT_EQ(actual.ticks(), expected.ticks()) << actual.toXmlString() << " vs " << expected.toXmlString();
    EXPECT_EQ(actual.kind(), expected.kind()) << actual.toXmlString();
}

void expectVector(const SerializableVector3& v, float x, float y, float z) {
    EXPECT_EQ(v, SerializableVector3(x, y, z)) << v.ToString();
}

void expectQuaternion(const SerializableQuaternion& q, float x, float y, float z, float w) {
    EXPECT_EQ(q, SerializableQuaternion(x, y, z, w)) << q.ToString();
}

// The result is compared with a vector, so one expectation covers the number of keys, their values
// and their order. Order matters because the document must be written back in the same sequence.
template <class K, class V>
std::vector<K> keysOf(const XmlSerializableDictionary<K, V>& table) {
    return table.Keys();
}

// Like keysOf, but with the counts, for the dictionaries whose values are plain integers. Pairs
// keep the order of iteration, so a reordered table fails the comparison.
template <class K>
std::vector<std::pair<K, int>> pairsOf(const XmlSerializableDictionary<K, int>& table) {
    std::vector<std::pair<K, int>> pairs;
    for (const auto& [key, value] : table) {
        pairs.emplace_back(key, value);
    }
    return pairs;
}

// Whether loading with no file at all writes this fixture as the record's default.
enum class Fresh { No, WrittenAsDefault };

// One fixture of one record type, erased so that one table covers them all.
struct GoldenCase {
    // File name inside the golden folder; it also names the document in read errors and labels the
    // trace of a failing case.
    std::string file;
    // A function and not a text, so the path is worked out at the moment it is needed.
    std::function<std::string()> rel;
    // Reads the text into a new record, checks it and writes it again.
    std::function<std::string(const std::string&)> readWrite;
    // Loads the stored file through the record's loader, checks it, saves it through its saver and
    // returns the document stored then; "" when the loader gave nothing.
    std::function<std::string()> loadSave;
    // Loads with no file present, checks the record and returns the document written as default.
    std::function<std::string()> loadFresh;
};

// Builds the case for record type R. R is named explicitly at each call: it cannot be deduced
// through the std::function parameters when plain functions are passed, but once it is given they
// convert. The record's static loader and saver plug in directly, and the lambdas copy what they
// use, so a case outlives this call.
template <class R>
GoldenCase goldenCase(std::string file, std::function<std::string()> rel, std::shared_ptr<R> (*load)(),
                      std::function<void(const R&)> save, std::function<void(const R&)> check,
                      Fresh fresh = Fresh::No) {
    GoldenCase c;
    c.file = std::move(file);
    c.rel = rel;
    // The name is taken from c.file because the parameter has already been moved from; c.file must
    // therefore be set before this lambda is made.
    c.readWrite = [check, name = c.file](const std::string& xml) {
        R record{};
        std::string error;
        if (!plat::XmlSerializer::read(xml, R::xmlType, record, error, name)) {
            // ASSERT macros cannot be used in a lambda that returns a value, so the failure is
            // added by hand. The empty text returned then fails the caller's comparison with the
            // fixture as well.
            ADD_FAILURE() << error;
            return std::string();
        }
        // The checks are void functions, so a failed ASSERT leaves just the check. The record is
        // still written and compared afterwards.
        check(record);
        std::string text = plat::XmlSerializer::write(record, R::xmlType);
        // Both writers must agree on the text. That is why returning one of them is enough:
        // matching the fixture then holds for the other too.
        EXPECT_EQ(text, plat::XmlSerializer::writeThroughTree(record, R::xmlType)) << "the two writers";
        return text;
    };
    // Expects the document to be in the store already, as storeEnciphered leaves it. The record is
    // checked before it is saved, so a wrong value is reported as a loading error and not just as
    // a difference in the text.
    c.loadSave = [rel, load, save, check] {
        std::shared_ptr<R> record = load();
        if (!record) {
            return std::string();
        }
        check(*record);
        save(*record);
        return storedXml(LoadSaveHelper::currentFile(rel()));
    };
    // For other cases loadFresh stays an empty function. Calling it would throw
    // std::bad_function_call, so users test it first.
    if (fresh == Fresh::WrittenAsDefault) {
        c.loadFresh = [rel, load, check] {
            // Earlier cases leave files under the same path, so they have to go before the loader
            // runs.
            forget(rel());
            std::shared_ptr<R> record = load();
            if (!record) {
                return std::string();
            }
            check(*record);
            // No saver is called here, so the document found must have been written by the loader
            // itself.
            return storedXml(LoadSaveHelper::currentFile(rel()));
        };
    }
    return c;
}

// ---- value checks, one per fixture ----

void checkItems(const SaveItems& r) {
    EXPECT_EQ(r.bagSize, 20);
    // ASSERT and not EXPECT, because the lines below index the list. The same holds for the other
    // size and null checks made before an access.
    ASSERT_EQ(r.Items.size(), 3u);
    const PlayerItemsTemplate& axe = *r.Items[0];
    EXPECT_EQ(axe.itemObjectId, 7);
    EXPECT_EQ(axe.itemCount, 1);
    EXPECT_EQ(axe.itemDurability, 80);
    EXPECT_TRUE(axe.isEquipped);
    ASSERT_TRUE(axe.itemInfo);
    const ItemTemplate& axeInfo = *axe.itemInfo;
    EXPECT_EQ(axeInfo.itemId, 101);
    EXPECT_EQ(axeInfo.itemName, "Primal_Axe");
    EXPECT_EQ(axeInfo.slot, EquipedSlot::RightArm);
    EXPECT_EQ(axeInfo.type, WeaponType::Axe);
    EXPECT_FALSE(axeInfo.remove_type);
    EXPECT_EQ(axeInfo.max_stack, 1);
    EXPECT_EQ(axeInfo.m_durability, 100);
    EXPECT_FALSE(axeInfo.properties.is_for_build);
    ASSERT_EQ(axeInfo.stats.size(), 2u);
    EXPECT_EQ(axeInfo.stats[0].name, StatEnum::ATTACK);
    EXPECT_EQ(axeInfo.stats[0].value, 12.5f);
    EXPECT_EQ(axeInfo.stats[1].name, StatEnum::RANGE);
    ASSERT_EQ(axeInfo.stats_modify.size(), 2u);
    EXPECT_EQ(axeInfo.stats_modify[0].name, StatEnum::DEFENSE);
    EXPECT_EQ(axeInfo.stats_modify[0].value, 0.25f);
    EXPECT_EQ(axeInfo.stats_modify[0].modify, "Coat,Primal_Spear");
    EXPECT_EQ(axeInfo.stats_modify[1].modify, "");
    EXPECT_TRUE(axeInfo.actions.empty());

    const PlayerItemsTemplate& meat = *r.Items[1];
    EXPECT_EQ(meat.itemCount, 30);
    EXPECT_FALSE(meat.isEquipped);
    ASSERT_TRUE(meat.itemInfo);
    EXPECT_EQ(meat.itemInfo->itemName, "Cooked_Meat");
    EXPECT_EQ(meat.itemInfo->slot, EquipedSlot::Inventory);
    EXPECT_TRUE(meat.itemInfo->remove_type);
    EXPECT_TRUE(meat.itemInfo->properties.is_for_use);
    EXPECT_EQ(meat.itemInfo->properties.despawn_time, 600);
    EXPECT_TRUE(meat.itemInfo->stats.empty());
    ASSERT_EQ(meat.itemInfo->actions.size(), 2u);
    EXPECT_EQ(meat.itemInfo->actions[0].stat, StatEnum::FOOD);
    EXPECT_EQ(meat.itemInfo->actions[0].value, 25);
    EXPECT_EQ(meat.itemInfo->actions[1].value, -5);

    // The last entry has its own id and count but no definition, so the reader must leave the
    // pointer null instead of making a default one.
    EXPECT_EQ(r.Items[2]->itemObjectId, 9);
    EXPECT_EQ(r.Items[2]->itemCount, 3);
    EXPECT_FALSE(r.Items[2]->itemInfo) << "a stack without a definition stores none";
}

void checkItemsFresh(const SaveItems& r) {
    EXPECT_EQ(r.bagSize, 0);
    EXPECT_TRUE(r.Items.empty());
}

void checkPosition(const SavePlayerPosition& r) {
    expectVector(r.playerPosition, 1.5f, 2, -3.25f);
    // A quarter turn about the y axis. All eight digits are needed: the shorter 0.7071068 lies
    // nearer to the next float up and would read back as a different value.
    expectQuaternion(r.playerRotation, 0, 0.70710677f, 0, 0.70710677f);
}

void checkPositionFresh(const SavePlayerPosition& r) {
    expectVector(r.playerPosition, 0, 0, 0);
    // The default rotation is all zeros, w included. That is not the identity rotation, whose w is
    // 1, and the fresh document must keep it as it is.
    expectQuaternion(r.playerRotation, 0, 0, 0, 0);
}

void checkStats(const SaveStats& r) {
    EXPECT_EQ(keysOf(r.playerStats), (std::vector<StatEnum>{StatEnum::HP, StatEnum::MAX_HP, StatEnum::OXYGEN}));
    EXPECT_EQ(*r.playerStats.Find(StatEnum::HP), 85.5f);
    EXPECT_EQ(*r.playerStats.Find(StatEnum::MAX_HP), 100.0f);
    // 0.1 has no exact float form. The comparison holds when the reader rounds the decimal text to
    // the same nearest float as the literal.
    EXPECT_EQ(*r.playerStats.Find(StatEnum::OXYGEN), 0.1f);
}

void checkStatsSpecial(const SaveStats& r) {
    ASSERT_EQ(r.playerStats.Count(), 4);
    // NaN is unequal to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(*r.playerStats.Find(StatEnum::HP)));
    EXPECT_EQ(*r.playerStats.Find(StatEnum::MAX_HP), INFINITY);
    EXPECT_EQ(*r.playerStats.Find(StatEnum::FOOD), -INFINITY);
    EXPECT_EQ(*r.playerStats.Find(StatEnum::DEFENSE), 0.0f);
    // Negative zero equals positive zero, so the line above accepts either; the sign bit shows
    // that the minus survived reading.
    EXPECT_TRUE(std::signbit(*r.playerStats.Find(StatEnum::DEFENSE)));
}

void checkStatsFresh(const SaveStats& r) {
    EXPECT_EQ(r.playerStats.Count(), 0);
}

void checkTemp(const SaveTemp& r) {
    EXPECT_EQ(r.NasatoceratopsEggCollectionCount, 3);
    EXPECT_EQ(r.Clouds, CloudCover::Overcast);
    EXPECT_EQ(r.Weather, WeatherKind::Fog);
    EXPECT_EQ(r.timer, 12.5f);
    EXPECT_TRUE(r.isRainNow);
    EXPECT_TRUE(r.changeWeather);
    EXPECT_EQ(r.countWeather, 2);
    expectTime(r.giftEndTime, DateTime(2026, 12, 18, 10, 30, 0, 500, DateTimeKind::Utc));
    EXPECT_EQ(r.rainRangeIntensity, 0.25f);
    EXPECT_EQ(r.rainintensity, 0.5f);
    EXPECT_EQ(r.rainFogRange, 40.0f);
    // A local time, so its stored form depends on the zone that SetUp fixes. Under another zone
    // the written document could differ from the fixture.
    expectTime(r.Cycle, DateTime(2026, 12, 18, 6, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(r.fast_food, "Cooked_Meat");
    expectVector(r.diePosition, 1, 2, 3);
    expectVector(r.shelterPosition, 7, -1, 0.125f);
    EXPECT_EQ(r.dieRegion, "Island_1");
    expectVector(r.bedPosition, 4.5f, 0, -2);
    EXPECT_EQ(r.bedRegion, "Island_1");
    EXPECT_EQ(r.playerRegion, "Island_2");
    ASSERT_TRUE(r.PlayerPet);
    EXPECT_EQ(r.PlayerPet->id, 1012);
    EXPECT_EQ(r.PlayerPet->color, NPCColorEnum::RED);
    expectVector(r.PlayerPet->position, 5, 0, 5);
    expectQuaternion(r.PlayerPet->rotation, 0, 1, 0, 0);
    EXPECT_EQ(r.PlayerPet->type, PlayerPetType::INDIFFERENT);
    EXPECT_EQ(r.PlayerPet->HP, 60.5f);
    EXPECT_FALSE(r.PlayerPet->isRiding);
}

void checkTempFresh(const SaveTemp& r) {
    EXPECT_EQ(r.Clouds, CloudCover::Custom);
    EXPECT_EQ(r.Weather, WeatherKind::Custom);
    EXPECT_EQ(r.timer, 30.0f);
    expectTime(r.giftEndTime, DateTime::minValue());
    expectTime(r.Cycle, DateTime::minValue());
    EXPECT_EQ(r.fast_food, std::nullopt);
    // dieRegion starts as an empty text, while the two regions below start absent. The default
    // document has to keep these states apart.
    EXPECT_EQ(r.dieRegion, "");
    EXPECT_EQ(r.bedRegion, std::nullopt);
    EXPECT_EQ(r.playerRegion, std::nullopt);
    EXPECT_FALSE(r.PlayerPet);
}

// Present but empty is not absent: the empty texts and the all-default pet come back as written;
// markup characters and other scripts in a text come back as they were.
void checkTempEmptyTexts(const SaveTemp& r) {
    EXPECT_EQ(r.Clouds, CloudCover::None);
    EXPECT_EQ(r.Weather, WeatherKind::Clear);
    EXPECT_EQ(r.timer, 0.0f);
    EXPECT_EQ(r.countWeather, -1);
    // The largest tick count a DateTime holds, so any rounding up would leave the range.
    expectTime(r.giftEndTime, DateTime(DateTime::maxTicks, DateTimeKind::Utc));
    // One tick past midnight, the smallest step there is. It is lost if the fraction of a second
    // is shortened on reading or writing.
    expectTime(r.Cycle, DateTime(2026, 6, 1).addTicks(1));
    EXPECT_EQ(r.fast_food, "");
    EXPECT_EQ(r.bedRegion, "");
    EXPECT_EQ(r.playerRegion, "Пещера <2> & 동굴");
    ASSERT_TRUE(r.PlayerPet);
    EXPECT_EQ(r.PlayerPet->id, 0);
    EXPECT_EQ(r.PlayerPet->type, PlayerPetType::GUARD);
}

void checkStatistics(const SavePlayerStatistic& r) {
    // Above 2,147,483,647, the largest 32-bit signed value, so the field has to be read and
    // written as 64 bits.
    EXPECT_EQ(r.time, 5'000'000'000LL);
    EXPECT_EQ(r.daysCount, 2);
    EXPECT_EQ(r.Deads, 1);
    EXPECT_EQ(r.Kills, 5);
    EXPECT_EQ(r.Builds, 3);
    EXPECT_EQ(r.CraftItem, 7);
    EXPECT_EQ(r.GetDamage, 12.75f);
    EXPECT_EQ(r.ShootCount, 9);
    ASSERT_TRUE(r.Difficult);
    EXPECT_EQ(r.Difficult->difficult, Difficult::EASY);
    EXPECT_EQ(pairsOf(*r.KillsDict), (std::vector<std::pair<int, int>>{{1001, 2}, {1002, 3}}));
    EXPECT_EQ(pairsOf(*r.CreateDict), (std::vector<std::pair<std::string, int>>{{"Wood", 10}, {"Stone", 4}}));
    EXPECT_EQ(pairsOf(*r.ResourcesDict), (std::vector<std::pair<int, int>>{{3001, 12}}));
}

void checkStatisticsBare(const SavePlayerStatistic& r) {
    EXPECT_EQ(r.time, 0);
    EXPECT_FALSE(r.Difficult) << "no difficulty chosen";
    // A missing difficulty is a null pointer, but the three dictionaries must exist even when
    // empty, since they are dereferenced without a test.
    EXPECT_EQ(r.KillsDict->Count(), 0);
    EXPECT_EQ(r.CreateDict->Count(), 0);
    EXPECT_EQ(r.ResourcesDict->Count(), 0);
}

void checkBalance(const BalanceDataCollection& r) {
    EXPECT_EQ(r.Golds, 120.5f);
    EXPECT_EQ(r.CrystalEggs, 5.0f);
    EXPECT_EQ(r.Ancillary, 2.0f);
}

void checkBalanceFresh(const BalanceDataCollection& r) {
    EXPECT_EQ(r.Golds, 0.0f);
    EXPECT_EQ(r.CrystalEggs, 0.0f);
    EXPECT_EQ(r.Ancillary, 0.0f);
}

void checkPets(const PetsData& r) {
    ASSERT_TRUE(r.PetCollection);
    const auto& pets = *r.PetCollection->pets;
    EXPECT_EQ(keysOf(pets), (std::vector<std::string>{"Dodo", "Raptor"}));
    const auto* dodo = pets.Find("Dodo");
    // Two different nulls are ruled out: Find gives none when the key is missing, and the entry it
    // points to is itself a pointer that may hold no pet.
    ASSERT_TRUE(dodo && *dodo);
    EXPECT_EQ((*dodo)->HP, 40.0f);
    EXPECT_EQ((*dodo)->buyColor, (std::vector<NPCColorEnum>{NPCColorEnum::BLUE, NPCColorEnum::RED}));
    const auto* raptor = pets.Find("Raptor");
    ASSERT_TRUE(raptor && *raptor);
    EXPECT_EQ((*raptor)->HP, 0.0f);
    EXPECT_TRUE((*raptor)->buyColor.empty());
}

void checkPetsFresh(const PetsData& r) {
    ASSERT_TRUE(r.PetCollection) << "the default record has an empty collection";
    EXPECT_EQ(r.PetCollection->pets->Count(), 0);
}

// A record with no collection at all, unlike the default record, whose collection exists and is
// empty. The two forms have separate fixtures and must not turn into each other.
void checkPetsAbsent(const PetsData& r) {
    EXPECT_FALSE(r.PetCollection);
}

void checkTimers(const PetResurrectionTimersCollection& r) {
    ASSERT_TRUE(r.Timers);
    ASSERT_EQ(r.Timers->size(), 3u) << "one list per save slot";
    // The empty lists around slot 1 have to be kept. If the reader dropped them, the timers would
    // move to another index and so to another slot.
    EXPECT_TRUE((*r.Timers)[0].empty());
    EXPECT_TRUE((*r.Timers)[2].empty());
    const auto& slot1 = (*r.Timers)[1];
    ASSERT_EQ(slot1.size(), 2u);
    expectTime(slot1[0].EndTime, DateTime(2026, 12, 18, 12, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(slot1[0].DinoName, "Dodo");
    expectTime(slot1[1].EndTime, DateTime(2026, 12, 19, 0, 30, 15, 250, DateTimeKind::Utc));
    EXPECT_EQ(slot1[1].DinoName, "Raptor");
}

void checkTimersFresh(const PetResurrectionTimersCollection& r) {
    EXPECT_FALSE(r.Timers) << "an empty root: no timer lists";
}

void checkBuildings(const SaveBuildings& r) {
    EXPECT_EQ(keysOf(r.buildings), (std::vector<int>{40001, 40002}));
    // The first star follows the pointer Find returns, the second the stored pointer to the
    // building.
    const auto& wall = **r.buildings.Find(40001);
    EXPECT_EQ(wall.buildingUniqueId, 40001);
    EXPECT_EQ(wall.buildingId, 601);
    EXPECT_EQ(wall.childId, 40000);
    expectVector(wall.pos, 3, 0, 7.5f);
    EXPECT_EQ(wall.heading, 90);
    EXPECT_EQ(wall.currentHp, 250);
    const auto& floor = **r.buildings.Find(40002);
    expectVector(floor.pos, -1.25f, 2.5f, 0);
    // A negative heading is kept as stored and not turned into 315.
    EXPECT_EQ(floor.heading, -45);

    ASSERT_EQ(keysOf(r.boxes), (std::vector<int>{12}));
    const DropBox& bag = **r.boxes.Find(12);
    EXPECT_EQ(bag.id, 12);
    expectVector(bag.position, 10, 0.5f, -4);
    ASSERT_EQ(bag.items.size(), 2u);
    const SavePlayerItems& wood = *bag.items[0];
    EXPECT_EQ(wood.itemTemplateId, 5);
    EXPECT_EQ(wood.itemObjectId, 3);
    EXPECT_EQ(wood.itemCount, 12);
    EXPECT_EQ(wood.itemName(), "Wood");
    // The test's item content defines only id 101, so the definition for template 5 is not
    // supplied from there.
    ASSERT_TRUE(wood.itemInfo());
    EXPECT_EQ(wood.itemInfo()->max_stack, 100);
    const SavePlayerItems& unknown = *bag.items[1];
    EXPECT_EQ(unknown.itemTemplateId, 999);
    EXPECT_EQ(unknown.itemDurability, 20);
    EXPECT_TRUE(unknown.isEquipped);
    // Nothing is known for template 999, so name and definition are absent, while the entry's own
    // fields, such as its durability of 20, are still kept.
    EXPECT_EQ(unknown.itemName(), std::nullopt);
    EXPECT_FALSE(unknown.itemInfo());
}

void checkBuildingsFresh(const SaveBuildings& r) {
    EXPECT_EQ(r.buildings.Count(), 0);
    EXPECT_EQ(r.boxes.Count(), 0);
}

void checkChest(const SaveChest& r) {
    ASSERT_TRUE(r.boxes);
    EXPECT_EQ(keysOf(*r.boxes), (std::vector<int>{40001, 40002}));
    const DropBox& chest = **r.boxes->Find(40001);
    EXPECT_EQ(chest.id, 40001);
    expectVector(chest.position, 2, 0, -6.5f);
    ASSERT_EQ(chest.items.size(), 1u);
    EXPECT_EQ(chest.items[0]->itemCount, 40);
    // A name without a definition is a valid state: the name is held even though the pointer
    // checked next is null.
    EXPECT_EQ(chest.items[0]->itemName(), "Stone");
    EXPECT_FALSE(chest.items[0]->itemInfo()) << "no definition with that id";
    const DropBox& empty = **r.boxes->Find(40002);
    // The box is filed under key 40002 but its own id is 0. The key and the id are stored
    // separately, and neither may be filled in from the other.
    EXPECT_EQ(empty.id, 0);
    EXPECT_TRUE(empty.items.empty());
}

void checkChestFresh(const SaveChest& r) {
    ASSERT_TRUE(r.boxes);
    EXPECT_EQ(r.boxes->Count(), 0);
}

void checkDespawned(const SaveDespawnedResources& r) {
    EXPECT_EQ(r.despawnResource, (std::vector<ResourceDespawed>{{11, 600}, {12, 0}}));
    // Nine billion does not fit in 32 bits, so this value too needs a 64-bit field.
    EXPECT_EQ(r.despawnAnimals, (std::vector<ResourceDespawed>{{21, 9'000'000'000LL}}));
    EXPECT_EQ(r.despawnBuilding, (std::vector<ResourceDespawed>{{31, 42}}));
}

void checkDespawnedFresh(const SaveDespawnedResources& r) {
    EXPECT_TRUE(r.despawnResource.empty());
    EXPECT_TRUE(r.despawnAnimals.empty());
    EXPECT_TRUE(r.despawnBuilding.empty());
}

// The first three entries carry a UTC time, one of the default kind and a local one, so each kind
// has to come back as itself.
void checkPurchases(const SavePurchases& r) {
    ASSERT_EQ(r.Items.size(), 5u);
    EXPECT_EQ(r.Items[0].name, "Starter_Pack");
    expectTime(r.Items[0].dateTime, DateTime(2026, 12, 1, 8, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(r.Items[1].name, "Gold_1");
    expectTime(r.Items[1].dateTime, DateTime(2026, 12, 2, 9, 15, 30, 500));
    EXPECT_EQ(r.Items[2].name, "Gem_Box");
    // The last moment before midnight: 999 milliseconds and a further 9999 ticks. Rounding the
    // fraction would carry the time into the next day.
    expectTime(r.Items[2].dateTime, DateTime(2026, 12, 3, 23, 59, 59, 999, DateTimeKind::Local).addTicks(9999));
    EXPECT_EQ(r.Items[3].name, "Gold & <Gems> \"x2\"");
    // An entry with an empty name and the smallest date still counts as an entry and must not be
    // skipped.
    EXPECT_EQ(r.Items[4].name, "");
    expectTime(r.Items[4].dateTime, DateTime::minValue());
}

void checkPurchasesFresh(const SavePurchases& r) {
    EXPECT_TRUE(r.Items.empty());
}

// Both values differ from the defaults, which are true and -1, so a loader that ignored the file
// would be noticed.
void checkTutorial(const SaveTutorial& r) {
    EXPECT_FALSE(r.TutorialQuest);
    EXPECT_EQ(r.TutorialStep, 4);
}

void checkTutorialFresh(const SaveTutorial& r) {
    EXPECT_TRUE(r.TutorialQuest);
    EXPECT_EQ(r.TutorialStep, -1);
}

// Makes a check for one group. The group is captured by value because the returned function
// outlives this call.
std::function<void(const SaveUserData&)> checkGroup(ABTestVersion group) {
    return [group](const SaveUserData& r) { EXPECT_EQ(r.AbTest, group); };
}

std::string balancePath() {
    return "data/balance";
}

// goldenCase takes a callable, so the constant path is wrapped in a function.
std::string userDataPath() {
    return SaveUserData::kPath;
}

// Stands in the saver's place in the table by calling the store directly. It must encipher,
// because storedXml decrypts the file before comparing it.
void savePurchases(const SavePurchases& r) {
    LoadSaveHelper::SaveWithBackup(SavePurchases::Path(), r, SavePurchases::xmlType, Encipher::Yes);
}

// Builds the whole table anew on each call. Default fixtures carry the extra flag and so serve
// both tests: they are read, written and stored like the others, and are also compared with what a
// loader writes when no file exists.
std::vector<GoldenCase> allGoldenCases() {
    using F = Fresh;
    return {
        goldenCase<SaveItems>("items.xml", &SaveItems::Path, &SaveItems::LoadFromPersistentData,
                              &SaveItems::SaveCurrentItems, checkItems),
        goldenCase<SaveItems>("items_fresh.xml", &SaveItems::Path, &SaveItems::LoadFromPersistentData,
                              &SaveItems::SaveCurrentItems, checkItemsFresh, F::WrittenAsDefault),
        goldenCase<SavePlayerPosition>("player_position.xml", &SavePlayerPosition::Path,
                                       &SavePlayerPosition::LoadFromPersistentData,
                                       &SavePlayerPosition::SaveCurrentPosition, checkPosition),
        goldenCase<SavePlayerPosition>("player_position_fresh.xml", &SavePlayerPosition::Path,
                                       &SavePlayerPosition::LoadFromPersistentData,
                                       &SavePlayerPosition::SaveCurrentPosition, checkPositionFresh,
                                       F::WrittenAsDefault),
        goldenCase<SaveStats>("stats.xml", &SaveStats::Path, &SaveStats::LoadFromPersistentData,
                              &SaveStats::SaveCurrentStats, checkStats),
        goldenCase<SaveStats>("stats_nonfinite.xml", &SaveStats::Path, &SaveStats::LoadFromPersistentData,
                              &SaveStats::SaveCurrentStats, checkStatsSpecial),
        goldenCase<SaveStats>("stats_fresh.xml", &SaveStats::Path, &SaveStats::LoadFromPersistentData,
                              &SaveStats::SaveCurrentStats, checkStatsFresh, F::WrittenAsDefault),
        goldenCase<SaveTemp>("temp.xml", &SaveTemp::Path, &SaveTemp::LoadFromPersistentData,
                             &SaveTemp::SaveCurrentTemp, checkTemp),
        goldenCase<SaveTemp>("temp_fresh.xml", &SaveTemp::Path, &SaveTemp::LoadFromPersistentData,
                             &SaveTemp::SaveCurrentTemp, checkTempFresh, F::WrittenAsDefault),
        goldenCase<SaveTemp>("temp_empty_texts.xml", &SaveTemp::Path, &SaveTemp::LoadFromPersistentData,
                             &SaveTemp::SaveCurrentTemp, checkTempEmptyTexts),
        goldenCase<SavePlayerStatistic>("statistics.xml", &SavePlayerStatistic::Path,
                                        &SavePlayerStatistic::LoadFromPersistentData,
                                        &SavePlayerStatistic::SaveCurrentStatistic, checkStatistics),
        goldenCase<SavePlayerStatistic>("statistics_bare.xml", &SavePlayerStatistic::Path,
                                        &SavePlayerStatistic::LoadFromPersistentData,
                                        &SavePlayerStatistic::SaveCurrentStatistic, checkStatisticsBare),
        goldenCase<BalanceDataCollection>("balance.xml", balancePath, &BalanceDataCollection::LoadFromPersistentData,
                                          &BalanceDataCollection::SaveCurrentBalance, checkBalance),
        goldenCase<BalanceDataCollection>("balance_fresh.xml", balancePath,
                                          &BalanceDataCollection::LoadFromPersistentData,
                                          &BalanceDataCollection::SaveCurrentBalance, checkBalanceFresh,
                                          F::WrittenAsDefault),
        goldenCase<PetsData>("pets_data.xml", &PetsData::Path, &PetsData::LoadFromPersistentData,
                             &PetsData::SaveCurrentPets, checkPets),
        goldenCase<PetsData>("pets_data_fresh.xml", &PetsData::Path, &PetsData::LoadFromPersistentData,
                             &PetsData::SaveCurrentPets, checkPetsFresh, F::WrittenAsDefault),
        goldenCase<PetsData>("pets_data_absent.xml", &PetsData::Path, &PetsData::LoadFromPersistentData,
                             &PetsData::SaveCurrentPets, checkPetsAbsent),
        goldenCase<PetResurrectionTimersCollection>(
            "petResTimers.xml", &PetResurrectionTimersCollection::Path,
            &PetResurrectionTimersCollection::LoadFromPersistentData, &PetResurrectionTimersCollection::SaveTimers,
            checkTimers),
        goldenCase<PetResurrectionTimersCollection>(
            "petResTimers_fresh.xml", &PetResurrectionTimersCollection::Path,
            &PetResurrectionTimersCollection::LoadFromPersistentData, &PetResurrectionTimersCollection::SaveTimers,
            checkTimersFresh, F::WrittenAsDefault),
        goldenCase<SaveBuildings>("objects_ground.xml", &SaveBuildings::Path,
                                  &SaveBuildings::LoadFromPersistentData, &SaveBuildings::SaveCurrentBuildings,
                                  checkBuildings),
        goldenCase<SaveBuildings>("objects_ground_fresh.xml", &SaveBuildings::Path,
                                  &SaveBuildings::LoadFromPersistentData, &SaveBuildings::SaveCurrentBuildings,
                                  checkBuildingsFresh, F::WrittenAsDefault),
        goldenCase<SaveChest>("chests.xml", &SaveChest::Path, &SaveChest::LoadFromPersistentData,
                              &SaveChest::SaveCurrentChest, checkChest),
        goldenCase<SaveChest>("chests_fresh.xml", &SaveChest::Path, &SaveChest::LoadFromPersistentData,
                              &SaveChest::SaveCurrentChest, checkChestFresh, F::WrittenAsDefault),
        goldenCase<SaveDespawnedResources>(
            "despawned_resources.xml", &SaveDespawnedResources::Path, &SaveDespawnedResources::LoadFromPersistentData,
            &SaveDespawnedResources::SaveCurrentDespawnedResources, checkDespawned),
        goldenCase<SaveDespawnedResources>("despawned_resources_fresh.xml", &SaveDespawnedResources::Path,
                                           &SaveDespawnedResources::LoadFromPersistentData,
                                           &SaveDespawnedResources::SaveCurrentDespawnedResources,
                                           checkDespawnedFresh, F::WrittenAsDefault),
        goldenCase<SavePurchases>("purchases.xml", &SavePurchases::Path, &SavePurchases::LoadFromPersistentData,
                                  savePurchases, checkPurchases),
        goldenCase<SavePurchases>("purchases_fresh.xml", &SavePurchases::Path,
                                  &SavePurchases::LoadFromPersistentData, savePurchases, checkPurchasesFresh,
                                  F::WrittenAsDefault),
        goldenCase<SaveTutorial>("tutorial.xml", &SaveTutorial::Path, &SaveTutorial::LoadFromPersistentData,
                                 &SaveTutorial::SaveCurrentTutorial, checkTutorial),
        goldenCase<SaveTutorial>("tutorial_fresh.xml", &SaveTutorial::Path, &SaveTutorial::LoadFromPersistentData,
                                 &SaveTutorial::SaveCurrentTutorial, checkTutorialFresh, F::WrittenAsDefault),
        // The fresh group is drawn at random, so only stored groups are compared.
        goldenCase<SaveUserData>("user_data.xml", userDataPath, &SaveUserData::LoadFromPersistentData,
                                 &SaveUserData::SaveCurrentUserData, checkGroup(ABTestVersion::B)),
        goldenCase<SaveUserData>("user_data_ios.xml", userDataPath, &SaveUserData::LoadFromPersistentData,
                                 &SaveUserData::SaveCurrentUserData, checkGroup(ABTestVersion::IOS)),
    };
}

// Holds the surroundings the records need: fixed item content, a fixed time zone and a scene
// island. GoogleTest makes a new fixture object per test, so the temporary folder and the saved
// zone belong to one test.
class GoldenRecordsTest : public test::HeadlessTest {
protected:
    // One definition only, and none of the ids the fixtures use, so that nothing is filled in from it.
    std::optional<fs::path> contentDir() const override {
        content.write("data/items.xml",
                      "<item_templates><item_template item_id=\"101\" name=\"Primal_Axe\" slot=\"RightArm\" "
                      "type=\"Axe\" max_stack=\"1\" durability=\"100\" /></item_templates>");
        return content.path();
    }

    // The local times of the fixtures are three hours east of UTC.
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) {
            // Copied into a string, because the pointer from getenv may become invalid once setenv
            // replaces the variable.
            savedZone = zone;
        }
        // POSIX counts offsets westwards, so -3 means three hours ahead of UTC. The part in angle
        // brackets is just the zone's name, and without a daylight rule the offset is the same all
        // year.
        setenv("TZ", "<+03>-3", 1);
        // Makes the C library read the changed variable; it must run before any local time is
        // converted.
        tzset();
        // Runs after the zone is set, so whatever the base sets up already sees it, and before the
        // island is created.
        test::HeadlessTest::SetUp();
        island = eng::GameObject::Create("Island")->AddComponent<SceneIsland>();
        island->Region = "Island_2";
        SceneIsland::instance = island;
    }

    void TearDown() override {
        // The base is torn down first, while the test's zone still applies; the process's own zone
        // comes back afterwards.
        test::HeadlessTest::TearDown();
        if (savedZone) {
            setenv("TZ", savedZone->c_str(), 1);
        } else {
            // The variable was not set before the test, so it is removed. Setting it to an empty
            // text would be a different state.
            unsetenv("TZ");
        }
        tzset();
    }

    // A plain pointer that the fixture does not delete.
    SceneIsland* island = nullptr;
    test::TempDir content;
    // Stays empty when TZ was not set, which TearDown needs to know to choose between restoring
    // and removing it.
    std::optional<std::string> savedZone;
};

TEST_F(GoldenRecordsTest, EveryRecordReadsAndWritesItsStoredFormByteForByte) {
    // The stored forms must not depend on the quality setting, so the same fixtures are expected
    // in both rounds. The flag is set before the table is built and before any path is asked for.
    for (bool low : {false, true}) {
        QualityManager::isLow = low;
        for (const GoldenCase& c : allGoldenCases()) {
            SCOPED_TRACE(c.file + (low ? " (pixel world)" : ""));
            const std::string expected = golden(c.file);
            EXPECT_EQ(c.readWrite(expected), expected) << "in memory";
            // Input without layout must still give the fixture's own layout, which shows that the
            // writer does not echo what it read.
            EXPECT_EQ(c.readWrite(withoutLayout(expected)), expected) << "white space between elements";
            // Documents without a dictionary value would pass through the helper unchanged and
            // repeat the first comparison.
            if (expected.find("<value>") != std::string::npos) {
                EXPECT_EQ(c.readWrite(withNamespacesOnValues(expected)), expected) << "namespaces on values";
            }

            // Has to come right before loadSave, which loads whatever document lies under this
            // path.
            storeEnciphered(c.rel(), expected);
            EXPECT_EQ(c.loadSave(), expected) << "through the store";
        }
    }
}

TEST_F(GoldenRecordsTest, FreshDeviceWritesTheDefaultForms) {
    for (const GoldenCase& c : allGoldenCases()) {
        if (!c.loadFresh) {
            continue;
        }
        SCOPED_TRACE(c.file);
        // loadFresh clears the record's files itself, so the order of the cases does not matter
        // even where they share a path.
        EXPECT_EQ(c.loadFresh(), golden(c.file));
    }
}

}  // namespace
