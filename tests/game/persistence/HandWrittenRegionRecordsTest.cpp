// Region records typed out by hand, damaged as a disk or an editor would, and loaded through the
// player's own load on the shipped island.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FindObjects.h"
#include "engine/math/Quaternion.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveBuildings.h"
#include "game/persistence/SaveChest.h"
#include "game/persistence/SaveDespawnedResources.h"
#include "game/persistence/SaveTemp.h"
#include "game/player/MyPlayer.h"
#include "game/player/UserControlPerson.h"
#include "game/world/DropboxController.h"
#include "game/world/RainController.h"
#include "game/world/WeatherController.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;
using Veldrin::LoadSaveHelper;

constexpr int kStew = 517;  // max_stack 20
constexpr int kNoSuchItem = 99999;

std::string stack(int item, const std::string& count) {
    return "<SavePlayerItems><itemTemplateId>" + std::to_string(item) +
           "</itemTemplateId><itemObjectId>0</itemObjectId><itemCount>" + count +
           "</itemCount><itemDurability>0</itemDurability><isEquipped>false</isEquipped></SavePlayerItems>";
}

std::string bag(const std::string& key, const std::string& position, const std::string& stacks) {
    return "<item><key><int>" + key + "</int></key><value><DropBox><id>" + key + "</id><position>" +
           position + "</position><items>" + stacks + "</items></DropBox></value></item>";
}

std::string at(const std::string& x, const std::string& y, const std::string& z) {
    return "<x>" + x + "</x><y>" + y + "</y><z>" + z + "</z>";
}

class HandWrittenRegionRecords : public test::HeadlessTest {
protected:
    // The island with the player on its plateau; the records of the region's files are read from here on.
    void enter() {
        ASSERT_TRUE(loadScene("Island_1"));
        frames(2);
        ASSERT_NE(UserControlPerson::instance(), nullptr);
        UserControlPerson::instance()->SetPosition({0, 40, 0}, eng::Quaternion::identity());
        step(0.3f);
    }

    void put(const std::string& rel, const std::string& root, const std::string& body) {
        const fs::path file = LoadSaveHelper::currentFile(rel);
        fs::create_directories(file.parent_path());
        const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root +
                                " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" + body + "</" +
                                root + ">";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << *LoadSaveHelper::EncryptData(xml) << "\n";
    }

    void load() {
        ParseObjects::Reset();
        MyPlayer::instance().Load();
    }

    MyPlayer& player() { return MyPlayer::instance(); }

    void TearDown() override {
        if (HasFailure()) {
            for (const eng::Log::Line& line : log.lines()) {
                if (line.level >= eng::Log::Level::Warning) {
                    std::cerr << line.text << "\n";
                }
            }
        }
        HeadlessTest::TearDown();
    }
};

// Bags whose stacks or places no game would write: each is either read as written or left out with a
// line naming the file and the entry; the good bags and the buildings beside them stay.
TEST_F(HandWrittenRegionRecords, OddLootBagsLoadWithoutLosingTheOthers) {
    const std::string ground = "<x>0</x><y>40</y><z>2</z>";
    enter();
    put(Veldrin::Save::SaveBuildings::Path(), "objects_ground",
        "<buildings/><boxes>" + bag("1", ground, "") + bag("2", ground, stack(kNoSuchItem, "3")) +
            bag("3", ground, stack(kStew, "0") + stack(kStew, "-4") + stack(kStew, "2147483647")) +
            bag("2", ground, stack(kStew, "5")) + bag("5", at("NaN", "INF", "0"), stack(kStew, "6")) +
            bag("6", at("1e30", "-1e30", "3e38"), stack(kStew, "7")) + bag("7", ground, stack(kStew, "8")) +
            "</boxes>");
    load();
    EXPECT_TRUE(log.contains("objects_groundIsland_1.xml"));
    EXPECT_TRUE(log.contains("entry 4")) << "the repeated bag id";
    EXPECT_TRUE(log.contains("entry with key 3: a stack of item 517 holds 2147483647"));
    EXPECT_TRUE(log.contains("loot bag 5 has a position that is not finite"));
    const std::vector<int> keys = player().dropBox.boxs.Keys();
    for (int kept : {1, 2, 3, 7}) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), kept), keys.end()) << "bag " << kept;
    }
    EXPECT_EQ((*player().dropBox.boxs.Find(2))->items.at(0)->itemTemplateId, kNoSuchItem)
        << "the first bag 2";

    // Every bag that stayed lies where it can be reached, and whatever is taken from it arrives whole.
    for (const auto& [id, box] : player().dropBox.boxs) {
        const eng::Vector3 p = box->position;
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "bag " << id;
    }
    player().GetDropBox(player().dropBox.Get(3), player().dropBox.Get(3)->items);
    for (const auto& item : player().items.Items) {
        EXPECT_GT(item->itemCount, 0) << item->ItemTemplateId();
    }
    int stacks = 0;
    for (const auto& [id, box] : player().dropBox.boxs) {
        stacks += static_cast<int>(box->items.size());
    }
    // The damaged count came back as at most a hundred full stacks, not millions.
    EXPECT_LE(stacks, 100) << "what does not fit drops back as the stacks it came in";
}

// Chests of both forms side by side: the same building id in two regions is two chests, an older
// chest waits in the table by id, and a repeated region costs that entry only.
TEST_F(HandWrittenRegionRecords, ChestsOfBothFormsAndARepeatedRegion) {
    const std::string zero = at("0", "0", "0");
    auto region = [](const std::string& name, const std::string& chests) {
        return "<item><key><string>" + name + "</string></key><value><Dictionary>" + chests +
               "</Dictionary></value></item>";
    };
    enter();
    put(Veldrin::Save::SaveChest::Path(), "chests",
        "<boxes>" + bag("40003", zero, stack(kStew, "4")) + "</boxes><regions>" +
            region("Island_1",
                   bag("40001", zero, stack(kStew, "3")) + bag("40002", zero, stack(kNoSuchItem, "2"))) +
            region("Cave_Island_1_Tree", bag("40001", zero, stack(kStew, "9"))) +
            region("Island_1", bag("40001", zero, stack(kStew, "11"))) + "</regions>");
    load();
    PlayerChestManager& chests = player().playerChest;
    ASSERT_TRUE(chests.regions);
    ASSERT_TRUE(chests.regions->Find("Island_1"));
    ASSERT_TRUE(chests.regions->Find("Cave_Island_1_Tree"));
    EXPECT_EQ(chests.Get(40001)->items.at(0)->itemCount, 3) << "the first Island_1 entry";
    EXPECT_EQ(chests.GetItemsCount(40002), 1) << "a stack of an unknown item stays in its chest";
    EXPECT_EQ((*(*chests.regions->Find("Cave_Island_1_Tree"))->Find(40001))->items.at(0)->itemCount, 9);
    ASSERT_TRUE(chests.boxs);
    EXPECT_TRUE(chests.boxs->ContainsKey(40003));
    EXPECT_TRUE(log.contains("data/chests: a damaged chest region is skipped (entry 3"));
}

// Weather and sky values no save writes: the load keeps the rest of the record and the weather
// still turns.
TEST_F(HandWrittenRegionRecords, NonFiniteWeatherValuesDoNotStopTheWeather) {
    const fs::path file = LoadSaveHelper::currentFile(Veldrin::Save::SaveTemp::Path());
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<temp clouds=\"Overcast\" weather=\"Fog\" timer=\"NaN\" "
        "is_rain=\"true\" rain_range_intensity=\"INF\" rain_intensity=\"NaN\" fog_range=\"-INF\" "
        "cycle=\"2026-12-18T06:00:00Z\"/>";
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << *LoadSaveHelper::EncryptData(xml) << "\n";
    enter();
    load();
    WeatherController* weather = WeatherController::Find();
    ASSERT_NE(weather, nullptr);
    EXPECT_TRUE(std::isfinite(weather->timer) && weather->timer >= 0 && weather->timer <= 30)
        << weather->timer;
    if (RainController* rain = weather->rainController.get()) {
        EXPECT_TRUE(std::isfinite(rain->Intensity) && std::isfinite(rain->intensity) &&
                    std::isfinite(rain->FogRange));
    }
    EXPECT_EQ(weather->Weather, WeatherKind::Fog) << "the rest of the record is read";
    EXPECT_TRUE(log.contains("data/temp: timer NaN"));
    EXPECT_TRUE(log.contains("data/temp: rain_intensity NaN"));
}

// Despawn entries due, not due, repeated, with negative, unreadable or unknown times and ids.
TEST_F(HandWrittenRegionRecords, OddDespawnEntries) {
    enter();
    put(Veldrin::Save::SaveDespawnedResources::Path(), "despawned_resources",
        "\n<resources id=\"11000\" time=\"1\"/>\n<resources id=\"11001\" time=\"1000000000000\"/>\n"
        "<resources id=\"11001\" time=\"1\"/>\n<resources id=\"11002\" time=\"-5\"/>\n"
        "<resources id=\"424242\" time=\"0\"/>\n<resources id=\"11003\" time=\"NaN\"/>\n"
        "<resources id=\"11004\" time=\"INF\"/>\n<animals id=\"7\" time=\"3\"/>\n");
    load();
    std::vector<int> ids;
    for (const ResourceDespawed& r : player().resources.GetDespawed()) {
        ids.push_back(r.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{11000, 11001, 11002, 424242}));
    EXPECT_TRUE(log.contains("despawned_resourcesIsland_1.xml")) << "the region's file is named";
    player().resources.CheckResources(100);
    ids.clear();
    for (const ResourceDespawed& r : player().resources.GetDespawed()) {
        ids.push_back(r.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{11001, 424242}));
}

}  // namespace
