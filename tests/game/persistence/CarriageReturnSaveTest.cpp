#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SavePlayerStatistic.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using CarriageReturnSave = test::HeadlessTest;

// Keys that differ only in their line ends stay distinct keys through every save and load; were a
// carriage return read back as a line feed, the second save would hold a repeated key, fail its
// read-back check and keep failing from then on.
TEST_F(CarriageReturnSave, ADictionaryKeyedByTextsWithCarriageReturnsSavesAgainAndAgain) {
    std::filesystem::create_directories(
        Veldrin::LoadSaveHelper::currentFile(SavePlayerStatistic::Path()).parent_path());
    SavePlayerStatistic statistic;
    statistic.CreateDict->Add("Axe\r", 1);
    statistic.CreateDict->Add("Axe\n", 2);
    statistic.CreateDict->Add("Axe\r\n", 3);

    for (int save = 1; save <= 3; ++save) {
        statistic.Kills = save;
        SavePlayerStatistic::SaveCurrentStatistic(statistic);
        auto loaded = SavePlayerStatistic::LoadFromPersistentData();
        ASSERT_NE(loaded, nullptr) << "save " << save;
        EXPECT_EQ(loaded->Kills, save) << "save " << save << " was kept";
        EXPECT_EQ(loaded->CreateDict->Keys(), (std::vector<std::string>{"Axe\r", "Axe\n", "Axe\r\n"}));
        EXPECT_EQ((*loaded->CreateDict)["Axe\r"], 1);
        statistic = *loaded;  // the next save writes what was read, as the game does
    }
}

}  // namespace
