// The older per-slot writer and its helpers: nothing in the game calls them, so these tests are
// their only callers.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Picture.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SaveController.h"
#include "game/player/PlayerItemsTemplate.h"
#include "game/world/RainController.h"
#include "game/world/WeatherController.h"
#include "platform/binary/ObjectGraph.h"
#include "platform/text/DateTime.h"
#include "tests/game/persistence/FileText.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;

// Every test here runs as a listener for EventBigSystemMsg, so a test can show both that a failure
// was told to the player and that a success stayed quiet. The base fixture is set up first and
// torn down last, with the events reset in between.
class OlderSaveWriterTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        Events::instance().AddListener(this, &OlderSaveWriterTest::OnMessage);
    }
    void TearDown() override {
        // The listener added in SetUp points at this fixture object, and gtest destroys that
        // object after its test. The events are therefore reset here, while the pointer still
        // holds.
        Events::ResetForTests();
        DoOnMainThread::Clear();
        HeadlessTest::TearDown();
    }

    // Durability is derived as ten times the count, so a stack of 7 carries 70. The two numbers
    // differ for each stack made here, which shows up a writer that mixes the two fields.
    static std::shared_ptr<SavePlayerItems> stack(int id, int object, int count, bool equipped) {
        auto item = std::make_shared<SavePlayerItems>();
        item->itemTemplateId = id;
        item->itemObjectId = object;
        item->itemCount = count;
        item->itemDurability = count * 10;
        item->isEquipped = equipped;
        return item;
    }
    // A file that cannot be loaded gives an empty vector, so the caller's own assertion on the
    // parse reports it instead of an exception from an empty optional.
    static std::vector<std::uint8_t> bytesOf(const fs::path& path) {
        return SaveController::LoadByte(path).value_or(std::vector<std::uint8_t>{});
    }

public:
    // Messages are kept in order of arrival with repeats, because one test counts how often the
    // same text came.
    void OnMessage(EventBigSystemMsg& e) { messages.push_back(e.msg); }
    std::vector<std::string> messages;
};

TEST_F(OlderSaveWriterTest, ASaveReadsBackAndTheRecordBeforeItBecomesTheOldCopy) {
    auto first = std::make_shared<SaveLoad>();
    first->time = 120;
    first->Deads = 2;
    first->CraftItem = 5;
    // The statistics hold 130 while the record's own time is 120, so the later check of
    // GetStatisticTime tells which of the two was used.
    first->playerStatistic->time = 130;
    first->PlayerItems = {stack(301, 1, 3, true), stack(802, 2, 7, false)};
    first->SetCycle(plat::DateTime(2026, 6, 1, 12, 30));
    first->Weather = std::make_shared<SaveWeather>();
    first->Weather->Clouds = CloudCover::Broken;
    first->Weather->timer = 12.5f;
    first->Weather->rainFogRange = 0.25f;
    // Save hands back a future. Without the wait, the load below could run before the file is in
    // place.
    SaveController::Save(1, first).wait();

    std::shared_ptr<SaveLoad> read;
    ASSERT_TRUE(SaveController::LoadFromDisk(1, read));
    EXPECT_EQ(read->time, 120);
    EXPECT_EQ(read->Deads, 2);
    EXPECT_EQ(read->CraftItem, 5);
    EXPECT_EQ(read->GetStatisticTime(), 130);
    // A finished save must leave no temporary file behind, since one path serves the saves of both
    // slots used here.
    EXPECT_FALSE(fs::exists(SaveController::GetPathTemp()));

    // Everything the record holds is in the stream, by member name.
    const std::vector<std::uint8_t> bytes = bytesOf(SaveController::GetPathData(1));
    std::string error;
    auto graph = plat::ObjectGraph::parse(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(graph) << error;
    const plat::GraphNode& root = graph->root();
    EXPECT_EQ(root.member("Cycle")->asInteger(), first->Cycle);
    // A member that holds an object is a reference, which has to be resolved through the graph
    // before its own members can be read. The list is such an object, with its count in _size and
    // its elements in a separate array under _items.
    const plat::GraphNode* list = graph->resolve(*root.member("PlayerItems"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->member("_size")->asInteger(), 2);
    const plat::GraphNode* array = graph->resolve(*list->member("_items"));
    ASSERT_NE(array, nullptr);
    // The array has exactly as many elements as the list counts, with no spare places after the
    // second stack.
    ASSERT_EQ(array->values.size(), 2u);
    const plat::GraphNode* second = graph->resolve(array->values[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->member("itemTemplateId")->asInteger(), 802);
    EXPECT_EQ(second->member("itemCount")->asInteger(), 7);
    EXPECT_EQ(second->member("itemDurability")->asInteger(), 70);
    EXPECT_EQ(graph->resolve(array->values[0])->member("isEquipped")->asInteger(), 1);
    const plat::GraphNode* weather = graph->resolve(*root.member("Weather"));
    ASSERT_NE(weather, nullptr);
    // 12.5 and 0.25 have exact binary forms, so they can be compared for equality without a
    // tolerance.
    EXPECT_EQ(weather->member("timer")->f, 12.5);
    EXPECT_EQ(weather->member("rainFogRange")->f, 0.25);
    // An enum is stored as an object of its own whose number sits in value__, hence the extra
    // resolve.
    EXPECT_EQ(graph->resolve(*weather->member("Clouds"))->member("value__")->asInteger(),
              static_cast<int>(CloudCover::Broken));

    // The second save covers absent parts: the writer has to accept null statistics and null
    // weather. It also pushes the first record into the old copy, which is why the old copy
    // answers 130 while the current record answers 500.
    auto next = std::make_shared<SaveLoad>();
    next->time = 500;
    next->playerStatistic = nullptr;
    next->Weather = nullptr;
    SaveController::Save(1, next).wait();
    ASSERT_TRUE(SaveController::LoadFromDisk(1, read));
    EXPECT_EQ(read->GetStatisticTime(), 500) << "no statistics: the record's own time";
    ASSERT_TRUE(SaveController::LoadFromDiskOld(1, read));
    EXPECT_EQ(read->GetStatisticTime(), 130);

    // A null record starts no write, and the future that comes back has no shared state. A caller
    // must check valid() before waiting on it.
    EXPECT_FALSE(SaveController::Save(2, nullptr).valid());
    EXPECT_FALSE(fs::exists(SaveController::GetPathData(2)));
    EXPECT_TRUE(messages.empty());
}

// A temporary file that is no record never replaces the slot's record; a write that fails is said
// on the main thread.
TEST_F(OlderSaveWriterTest, ABadTemporaryFileOrAFailedWriteLeavesTheRecordAndSaysSo) {
    // This is the slot's first save, so no old copy exists yet. That lets the test see that a
    // refused move does not push the good record aside either.
    auto kept = std::make_shared<SaveLoad>();
    kept->time = 42;
    SaveController::Save(0, kept).wait();
    test::writeFile(SaveController::GetPathTemp(), "not a stream");

    EXPECT_FALSE(SaveController::MoveTempSave(SaveController::GetPathTemp(), SaveController::GetPathData(0),
                                              SaveController::GetPathOldData(0)));
    EXPECT_FALSE(fs::exists(SaveController::GetPathTemp()));
    EXPECT_FALSE(fs::exists(SaveController::GetPathOldData(0)));
    std::shared_ptr<SaveLoad> read;
    ASSERT_TRUE(SaveController::LoadFromDisk(0, read));
    EXPECT_EQ(read->time, 42);

    // The parent folder "no" does not exist, which makes the write fail.
    EXPECT_FALSE(
        SaveController::SaveByte({1, 2, 3}, SaveController::GetPathData(0).parent_path() / "no" / "x"));
    EXPECT_TRUE(messages.empty()) << "posted, not raised from the writer's thread";
    // The posted messages are delivered once a DoOnMainThread component exists and a frame has
    // run. Two are expected: one for the refused temporary file and one for the failed write.
    eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
    step(0.5f);
    const std::string text = Localization::GetText("#FileSaveErrorMessage");
    EXPECT_EQ(std::count(messages.begin(), messages.end(), text), 2);
}

TEST_F(OlderSaveWriterTest, ClearDeletesEverySlotsRecordAndScreenshotOnly) {
    for (int slot = 0; slot < SaveController::kSlotCount; ++slot) {
        // The content is a single letter and no valid record or image, so Clear has to work from
        // the paths alone.
        test::writeFile(SaveController::GetPathData(slot), "x");
        test::writeFile(SaveController::GetPathPNG(slot), "x");
    }
    test::writeFile(SaveController::GetPathOldData(1), "x");
    SaveController::Clear();
    for (int slot = 0; slot < SaveController::kSlotCount; ++slot) {
        EXPECT_FALSE(fs::exists(SaveController::GetPathData(slot))) << slot;
        EXPECT_FALSE(fs::exists(SaveController::GetPathPNG(slot))) << slot;
    }
    EXPECT_TRUE(fs::exists(SaveController::GetPathOldData(1)));
}

TEST_F(OlderSaveWriterTest, PicturesBecomeBytesAndBytesASpriteOfTheirSize) {
    // Width and height differ, so a sprite with the two swapped would fail below.
    const eng::Picture picture = *eng::Picture::create(4, 2, eng::Color(1, 0, 0, 1));
    const auto png = SaveController::TexToByteArraPNG(&picture);
    const auto jpg = SaveController::TexToByteArraJPG(&picture);
    ASSERT_TRUE(png && jpg);
    ASSERT_GE(png->size(), 8u);
    // A PNG has the letter P as its second byte, and a JPEG starts with FF D8. Checking these
    // shows that each function writes its own format.
    EXPECT_EQ((*png)[1], 'P');
    ASSERT_GE(jpg->size(), 2u);
    EXPECT_EQ((*jpg)[0], 0xFF);
    EXPECT_EQ((*jpg)[1], 0xD8);
    for (const auto& bytes : {png, jpg}) {
        auto sprite = SaveController::ByteToSprite(bytes);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->width(), 4);
        EXPECT_EQ(sprite->height(), 2);
    }
    EXPECT_FALSE(SaveController::TexToByteArraPNG(nullptr));
    EXPECT_FALSE(SaveController::TexToByteArraJPG(nullptr));
    EXPECT_EQ(SaveController::ByteToSprite(std::nullopt), nullptr);
    // Bytes that are no image give a null sprite, the same answer as for no bytes.
    EXPECT_EQ(SaveController::ByteToSprite(std::vector<std::uint8_t>{1, 2, 3}), nullptr);
}

TEST_F(OlderSaveWriterTest, TheDateAndTimeTextHasNoBlanksSlashesOrColons) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    // Months in std::tm count from 0 and years from 1900, so 11 is printed as 12 and 126 as 2026.
    // The single-digit time 9:5:7 shows the padding to 09.05.07.
    local.tm_mon = 11;
    local.tm_mday = 20;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    EXPECT_EQ(SaveController::GetDataTimeToString(local), "12.20.2026_09.05.07");
    // Now: the same shape, digit by digit.
    const std::string now = SaveController::GetDataTimeToString();
    // A 0 in the shape stands for any digit, and every other character must match exactly. This
    // checks the current time without knowing it.
    const std::string shape = "00.00.0000_00.00.00";
    ASSERT_EQ(now.size(), shape.size()) << now;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        EXPECT_TRUE(shape[i] == '0' ? std::isdigit(static_cast<unsigned char>(now[i])) != 0
                                    : now[i] == shape[i])
            << now;
    }
}

TEST_F(OlderSaveWriterTest, TheRecordTakesTheBagTheSkysDateAndTheWeather) {
    SaveLoad record;
    auto sword = std::make_shared<PlayerItemsTemplate>(9, 301, 1);
    sword->UpdateItem(1, 55, true);
    // The null entry is skipped and not stored as an empty stack, so one item remains of two.
    record.SetPlayerItems({sword, nullptr});
    ASSERT_EQ(record.PlayerItems.size(), 1u);
    EXPECT_EQ(record.PlayerItems[0]->itemObjectId, 9);
    EXPECT_EQ(record.PlayerItems[0]->itemTemplateId, 301);
    EXPECT_EQ(record.PlayerItems[0]->itemDurability, 55);
    EXPECT_TRUE(record.PlayerItems[0]->isEquipped);

    const plat::DateTime noon(2026, 6, 1, 12, 0, 0, 0, plat::DateTimeKind::Utc);
    record.SetCycle(noon);
    EXPECT_EQ(record.Cycle, noon.toBinary());

    eng::GameObject* sky = eng::GameObject::Create("Weather");
    sky->SetActive(false);
    auto* weather = sky->AddComponent<WeatherController>();
    auto* rain = sky->AddComponent<RainController>();
    weather->rainController = eng::Ref<RainController>(rain);
    weather->Weather = WeatherKind::Storm;
    weather->timer = 3;
    weather->countWeather = 4;
    // Intensity and intensity are two separate fields. The first goes to rainRangeIntensity and
    // the second to rainintensity, and the values 900 and 450 show up a swap.
    rain->Intensity = 900;
    rain->intensity = 450;
    rain->FogRange = 0.5f;
    record.SetWeather(*weather);
    ASSERT_TRUE(record.Weather);
    EXPECT_EQ(record.Weather->Weather, WeatherKind::Storm);
    EXPECT_FLOAT_EQ(record.Weather->timer, 3);
    EXPECT_EQ(record.Weather->countWeather, 4);
    EXPECT_FLOAT_EQ(record.Weather->rainRangeIntensity, 900);
    EXPECT_FLOAT_EQ(record.Weather->rainintensity, 450);
    EXPECT_FLOAT_EQ(record.Weather->rainFogRange, 0.5f);
}

}  // namespace
