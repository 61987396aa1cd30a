/*
 * Drives the region's save manager through new games, loads, respawns, timed saves and shutdown,
 * and checks the live player as well as the stored records. The tests share singletons for the
 * player, the parsed records, the current slot and the events, so each sets up its own starting
 * state. A game has to be started or loaded before anything is saved. To see what really reached
 * the slot, a test resets the save generation and the parsed records, then reads again. Death
 * tests press the window's buttons, which call back into the manager, and a hook catches region
 * changes.
 */
#include "game/persistence/SaveManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/core/DefaultCollection.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/Events.h"
#include "game/core/PanelSettings.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveBuildings.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveDespawnedResources.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveItems.h"
#include "game/persistence/SaveStats.h"
#include "game/persistence/SaveTemp.h"
#include "game/player/CollectingController.h"
#include "game/player/PanelDie.h"
#include "game/services/MyAppodeal.h"
#include "platform/services/LocalAdService.h"
#include "tests/game/persistence/RegionFixture.h"

namespace {

using Veldrin::Encipher;
using Veldrin::LoadSaveHelper;
using Veldrin::Interface::Game::Die::PanelDie;
using Veldrin::Save::SaveBuildings;
using Veldrin::Save::SaveDespawnedResources;

class SaveManagerTest : public test::RegionTest {
protected:
    // The new-game cases switch this static flag, and later tests must not inherit it.
    void TearDown() override {
        QualityManager::isLow = false;
        RegionTest::TearDown();
    }

    // The death window in its own HUD scene, placed hidden and initialised.
    PanelDie* addDeathWindow() {
        // A scene apart from the region lets the window outlive the region's unload, which the
        // last test depends on.
        eng::Scene* scene = engine().scenes().CreateScene("UI_Controller");
        eng::GameObject* hud = eng::GameObject::Create("Canvas", scene);
        hud->AddComponent<eng::Canvas>();
        eng::GameObject* made = eng::Instantiate("prefabs/ui/PanelDie");
        made->transform()->SetParent(hud->transform());
        auto* window = made->GetComponent<PanelDie>();
        window->Init();
        return window;
    }

    // A game in slot 0 with the avatar saved at x = 10.
    void savedGameAt10() {
        // The new game has to come first: the manager writes nothing until a game has been started
        // or loaded. Moving before the save puts x = 10 into the record.
        manager->NewGame(0);
        moveTo(10);
        manager->SaveGame();
    }

public:
    // Public because each test body is a class derived from this one, and C++ does not let a
    // derived class form a pointer such as &SaveManagerTest::OnTeleport to a protected member.
    int teleports = 0;
    int messages = 0;
    void OnMessage(EventBigSystemMsg&) { ++messages; }
    void OnTeleport(EventPlayerTeleport&) { ++teleports; }
};

TEST_F(SaveManagerTest, ANewGameTakesTheWorldTypesSlotOrTheGivenOneWithTheGivenDifficulty) {
    // A slot of -1 leaves the choice to the world type: 1 for the pixel world, 0 for the other.
    // The slot current before the call does not count, which is why it is 2 in those rows. A slot
    // past the end is treated like -1, so kSlotCount ends in 0 here.
    const struct {
        bool pixel;
        int before;
        int slot;
        Difficult difficult;
        int expected;
    } cases[] = {
        {false, 2, -1, Difficult::EASY, 0},
        {true, 2, -1, Difficult::HARD, 1},
        {false, 0, 2, Difficult::HARD, 2},
        {true, -1, 0, Difficult::EASY, 0},
        {false, 2, SaveController::kSlotCount, Difficult::EASY, 0},  // no such slot
    };
    for (const auto& c : cases) {
        QualityManager::isLow = c.pixel;
        SaveController::SetCurrentSlot(c.before);
        // Leftovers of an earlier game: the axe and the position x = 99 must both be gone after
        // the call.
        MyPlayer::instance().AddItemSilently("Primal_Axe", 1);
        moveTo(99);

        manager->NewGame(c.slot, c.difficult);

        EXPECT_EQ(SaveController::CurrentSlot(), c.expected) << c.pixel << " " << c.slot;
        MyPlayer& player = MyPlayer::instance();
        EXPECT_EQ(player.difficult->difficult, c.difficult);
        EXPECT_TRUE(player.items.Items.empty());
        EXPECT_EQ(avatar->position(), kSpawn);
        EXPECT_TRUE(manager->isLoaded());
        EXPECT_TRUE(autosave->isInit());
        // Written at once: a fresh read of the slot gives the new game.
        Veldrin::SaveGeneration::reset();
        ParseObjects::Reset();
        EXPECT_EQ(eng::Vector3(ParseObjects::instance().PlayerPosition()->playerPosition), kSpawn);
        EXPECT_TRUE(ParseObjects::instance().ItemsSave()->Items.empty());
    }
}

TEST_F(SaveManagerTest, ANewGameEmptiesTheBuildingAndDespawnRecordsOfEveryRegion) {
    // An old game's base and despawned resources in another region.
    SaveBuildings base;
    // One standing piece is enough to tell an emptied record from one that was left alone.
    auto piece = std::make_shared<Veldrin::Building::BuildingTemplate>();
    piece->buildingUniqueId = 4;
    base.buildings.Add(4, piece);
    SaveDespawnedResources gone;
    gone.despawnResource.push_back(ResourceDespawed{});
    {
        // Both old records are written under one generation, and the scope ends it before the new
        // game starts.
        Veldrin::SaveGeneration generation;
        SaveBuildings::SaveForRegion("Island_2", base);
        SaveDespawnedResources::SaveForRegion("Island_2", gone);
    }

    manager->NewGame();

    // Three different cases: Island_2 has the old records, the cave got none from this test, and
    // Island_1 is the region being played.
    for (const char* other : {"Island_2", "Cave_Island_1_Tree", "Island_1"}) {
        auto buildings =
            LoadSaveHelper::LoadExisting<SaveBuildings>(SaveBuildings::PathFor(other), Encipher::Yes);
        auto despawned = LoadSaveHelper::LoadExisting<SaveDespawnedResources>(
            SaveDespawnedResources::PathFor(other), Encipher::Yes);
        // Emptied means that a readable record with nothing in it exists; a missing file would
        // fail here.
        ASSERT_TRUE(buildings && despawned) << other;
        EXPECT_EQ(buildings->buildings.Count(), 0) << other;
        EXPECT_TRUE(despawned->despawnResource.empty()) << other;
    }
}

TEST_F(SaveManagerTest, ANewGameStartsTheEggCollectionAtZero) {
    // The old count has to be in place before the controller is created, since the controller
    // takes its starting value from it. The check for 7 proves that it did, so the later 0 can
    // only come from the new game.
    auto last = std::make_shared<Veldrin::Save::SaveTemp>();
    last->NasatoceratopsEggCollectionCount = 7;
    ParseObjects::instance().Temp(last);
    auto* eggs = eng::GameObject::Create("Collecting", region)->AddComponent<CollectingController>();
    ASSERT_EQ(eggs->NasatoceratopsEgg.currentCount, 7);

    manager->NewGame(0);

    // The live counter is checked apart from the stored one, because resetting the record alone
    // would leave 7 on the controller.
    EXPECT_EQ(eggs->NasatoceratopsEgg.currentCount, 0);
    Veldrin::SaveGeneration::reset();
    ParseObjects::Reset();
    EXPECT_EQ(ParseObjects::instance().Temp()->NasatoceratopsEggCollectionCount, 0);
}

TEST_F(SaveManagerTest, LoadGameWithoutASlotReadsNothingButArmsAutosaveAndTeleports) {
    Events::instance().AddListener(this, &SaveManagerTest::OnTeleport);
    // With no slot chosen there is nothing to read, so the bed at (5, 5, 5) and the avatar at x =
    // 42 act as markers that a read would overwrite.
    SaveController::SetCurrentSlot(-1);
    MyPlayer::instance().bedPosition = {5, 5, 5};
    moveTo(42);

    manager->LoadGame(false);

    EXPECT_EQ(MyPlayer::instance().bedPosition, eng::Vector3(5, 5, 5));
    EXPECT_EQ(avatar->position().x, 42);
    EXPECT_TRUE(autosave->isInit());
    // The event is still sent once, although the avatar has not moved.
    EXPECT_EQ(teleports, 1);
    Events::instance().RemoveListener(this, &SaveManagerTest::OnTeleport);
}

TEST_F(SaveManagerTest, LoadGameMovesTheAvatarToTheSavedSpotOnlyWhenComingFromTheMenu) {
    // The record says x = 10 while the avatar stands at x = 1. Coming from the menu gives 10; a
    // load during play leaves it at 1.
    const struct {
        bool inMenu;
        float expectedX;
    } cases[] = {{true, 10}, {false, 1}};
    for (const auto& c : cases) {
        savedGameAt10();
        moveTo(1);
        MyPlayer::instance().inMenu(c.inMenu);
        manager->LoadGame(false);
        EXPECT_EQ(avatar->position().x, c.expectedX) << c.inMenu;
    }
}

TEST_F(SaveManagerTest, ALoadOfADeadPlayerReopensTheDeathWindowWithoutASecondDeath) {
    // Added before the death, so that the window is there to be opened by it.
    PanelDie* window = addDeathWindow();
    savedGameAt10();
    MyPlayer::instance().AddHP("test", -100000);
    ASSERT_EQ(MyPlayer::instance().statistic->Deads, 1);
    // Hidden again before the load, otherwise a window still open from the death itself would pass
    // the check below.
    window->Hide();
    manager->SaveGame();

    manager->LoadGame(false);

    MyPlayer& player = MyPlayer::instance();
    EXPECT_EQ(player.stats.GetStatValue(StatEnum::HP), 0);
    EXPECT_TRUE(window->gameObject()->activeSelf());
    EXPECT_TRUE(player.inMenu());
    EXPECT_TRUE(character->isDeath);
    // The death was counted once before the save. A load that went through the whole death again
    // would make it 2.
    EXPECT_EQ(player.statistic->Deads, 1);
}

TEST_F(SaveManagerTest, RespawnAtABedInAnotherRegionRevivesThenSavesThenChangesRegion) {
    PanelDie* window = addDeathWindow();
    savedGameAt10();
    MyPlayer& player = MyPlayer::instance();
    player.bedPosition = {3, 0, 3};
    player.bedRegion = "Island_2";
    player.AddHP("test", -100000);
    ASSERT_TRUE(window->gameObject()->activeSelf());

    struct Seen {
        std::string region;
        float hp = -1;
        float savedHp = -1;
        eng::Vector3 savedDie;
    };
    std::vector<Seen> changes;
    // Stands in for the real region change and notes, at the moment of the call, the live health
    // and what the stored records hold. A saved health of -1 means that the record has no such
    // stat.
    SaveManager::setRegionChangeForTests([&](const std::string& target) {
        const float* saved = ParseObjects::instance().Stats()->playerStats.Find(StatEnum::HP);
        changes.push_back({target, MyPlayer::instance().stats.GetStatValue(StatEnum::HP), saved ? *saved : -1,
                           eng::Vector3(ParseObjects::instance().Temp()->diePosition)});
    });

    // Through the death window's own button: the manager installed its answer.
    window->BtnMoveToPointClick();

    ASSERT_EQ(changes.size(), 1u);
    // Live and saved health must both equal the maximum: the revival comes before the save, and
    // the save before the change. Saving first would store a dead player and send him to the other
    // region like that.
    const float maxHp = player.stats.GetStatValue(StatEnum::MAX_HP);
    EXPECT_EQ(changes[0].region, "Island_2");
    EXPECT_EQ(changes[0].hp, maxHp);
    EXPECT_EQ(changes[0].savedHp, maxHp);
    EXPECT_EQ(changes[0].savedDie, eng::Vector3(10, 0, 5));  // saved before the change starts
    // The place of death stays where he fell, in Island_1, and is not replaced by the bed at (3,
    // 0, 3).
    EXPECT_EQ(player.diePosition, eng::Vector3(10, 0, 5));
    EXPECT_EQ(player.dieRegion, "Island_1");
    EXPECT_FALSE(window->gameObject()->activeSelf());
}

TEST_F(SaveManagerTest, TheRevivalVideoRevivesOnTheSpotOnlyWhenItWasWatched) {
    eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
    auto ads = std::make_shared<plat::LocalAdService>();
    MyAppodeal::SetService(ads);
    MyAppodeal::Instance().Init();
    // The service is drained before the step, so that whatever it has reported is waiting when the
    // game's frames run. The loop below keeps the same order.
    ads->waitIdle();
    step(0.15f);
    Events::instance().AddListener(this, &SaveManagerTest::OnMessage);
    PanelDie* window = addDeathWindow();
    manager->NewGame(0);
    moveTo(8);

    // Skipped comes first because it leaves the player dead with the window open, which is the
    // state the second pass needs too.
    const struct {
        plat::AdOutcome outcome;
        bool revived;
    } cases[] = {{plat::AdOutcome::Skipped, false}, {plat::AdOutcome::Finished, true}};
    for (const auto& c : cases) {
        MyPlayer& player = MyPlayer::instance();
        player.AddHP("test", -100000);
        ASSERT_TRUE(window->gameObject()->activeSelf());
        // Cleared after the damage, so only messages caused by the revival button are counted.
        messages = 0;
        ads->setOutcome(plat::AdType::RewardedVideo, c.outcome);

        window->BtnResurrectClick();
        for (int i = 0; i < 2; ++i) {
            ads->waitIdle();
            step(0.15f);
        }

        EXPECT_EQ(player.stats.GetStatValue(StatEnum::HP) > 0, c.revived);
        EXPECT_EQ(window->gameObject()->activeSelf(), !c.revived);
        // A video that was not watched to the end is answered with one message; a successful
        // revival shows none.
        EXPECT_EQ(messages, c.revived ? 0 : 1);
        EXPECT_EQ(avatar->position().x, 8);  // where he fell
    }
    Events::instance().RemoveListener(this, &SaveManagerTest::OnMessage);
}

TEST_F(SaveManagerTest, RespawnOnHardLosesTheUnequippedStacksAndOnEasyKeepsThem) {
    // Each pass starts a new game, which empties the items, and then adds two stacks without
    // equipping them. EASY keeps both and HARD keeps none.
    const struct {
        Difficult difficult;
        std::size_t stacksLeft;
    } cases[] = {{Difficult::EASY, 2}, {Difficult::HARD, 0}};
    for (const auto& c : cases) {
        manager->NewGame(0, c.difficult);
        MyPlayer& player = MyPlayer::instance();
        player.AddItemSilently("Primal_Axe", 1);
        player.AddItemSilently("Blue_Lychee", 5);
        ASSERT_EQ(player.items.Items.size(), 2u);

        // The respawn is called directly on a living player, so the loss of items is tied to the
        // respawn and the difficulty, not to a death.
        manager->BtnMoveToBedClick();

        EXPECT_EQ(MyPlayer::instance().items.Items.size(), c.stacksLeft) << static_cast<int>(c.difficult);
        // No bed recorded: the spawn point.
        EXPECT_EQ(avatar->position(), kSpawn);
    }
}

TEST_F(SaveManagerTest, AShelterCountsOnlyWhileAPieceOfThisRegionStandsUnderIt) {
    manager->NewGame(0);
    MyPlayer& player = MyPlayer::instance();
    player.bedRegion = "Island_2";  // a shelter never changes region
    bool changed = false;
    SaveManager::setRegionChangeForTests([&](const std::string&) { changed = true; });

    // Nothing stands under this point yet, so the shelter is ignored and the avatar goes to the
    // spawn point.
    player.shelterPosition = {7, 3, 7};
    manager->SetPlayerOnPosition(SpawnTypes::Shelter);
    EXPECT_EQ(avatar->position(), kSpawn);

    // The piece stands at y = 2, one unit below the shelter at y = 3, and that makes the shelter
    // count.
    player.buildings.BuildingSpawn(801, -1, {7, 2, 7}, 0);  // a wood foundation
    // Set again so that the second try starts from the same position, whatever the first one did
    // to it.
    player.shelterPosition = {7, 3, 7};
    manager->SetPlayerOnPosition(SpawnTypes::Shelter);
    EXPECT_EQ(avatar->position(), eng::Vector3(7, 3, 7));
    EXPECT_FALSE(changed);
}

TEST_F(SaveManagerTest, NothingIsSavedBeforeThisRegionLoadsOrStartsAGame) {
    bool afterSave = false;
    // Goes through the ways to save one after another: direct calls, loss of focus, and six
    // minutes for the interval. Since no game was loaded, none of them may write a record that
    // would replace a real game.
    manager->SaveGame();
    manager->SaveData([&] { afterSave = true; });
    manager->SaveSceneData();
    engine().notifyFocus(false);
    step(6 * 60);
    EXPECT_EQ(gameRecordsWritten(), "");
    EXPECT_TRUE(afterSave);  // save and exit still goes on

    // Checked apart from the others because a quit is the last chance to write and must respect
    // the same rule.
    engine().notifyQuit();
    EXPECT_EQ(gameRecordsWritten(), "");
}

TEST_F(SaveManagerTest, AQuitOrAFocusLossSavesTheRecordsOnceAGameIsLoaded) {
    // Loading without a slot reads no record but still allows saving, so the positions found below
    // can only come from the saves made here.
    SaveController::SetCurrentSlot(-1);
    manager->LoadGame(false);
    frames(1);
    moveTo(31);
    engine().notifyFocus(false);
    EXPECT_EQ(savedX(), 31);
    // A new position tells the save made on quitting from the one made on losing focus.
    moveTo(32);
    engine().notifyQuit();
    EXPECT_EQ(savedX(), 32);
}

TEST_F(SaveManagerTest, TheIntervalSaveStopsOnlyWithItsOwnRegion) {
    const std::size_t callbacksBefore = engine().scenes().sceneUnloaded.size();
    SaveController::SetCurrentSlot(-1);
    manager->LoadGame(false);

    // Unloading some other scene also raises the unload event. The manager has to compare the
    // scene with its own region, or this would end the interval save.
    engine().scenes().CreateScene("Extra");
    engine().scenes().UnloadSceneAsync("Extra");
    frames(2);
    ASSERT_FALSE(engine().scenes().IsLoaded("Extra"));
    EXPECT_TRUE(manager->isIntervalRunning());

    moveTo(55);
    // Five minutes and one second, just past the interval in use.
    step(5 * 60 + 1);
    EXPECT_EQ(savedX(), 55);

    engine().scenes().UnloadSceneAsync("Island_1");
    frames(2);
    EXPECT_EQ(SaveManager::instance(), nullptr);
    // Less than the old count plus one means no more than the old count, so the load left no extra
    // callback behind in the list.
    EXPECT_LT(engine().scenes().sceneUnloaded.size(), callbacksBefore + 1);
}

TEST_F(SaveManagerTest, AnIntervalOfZeroIsRefusedWithALogLineAndTheFloor) {
    // A second manager made after the tuning value went bad.
    ParseObjects::instance().defaultValue()->SAVE_INTERVAL = 0;
    // The interval is read when a manager is created, as the log line before any load shows, so
    // changing it for the fixture's manager would come too late.
    eng::GameObject* other = eng::GameObject::Create("SaveManager2", region);
    SaveManager* second = other->AddComponent<SaveManager>();
    other->AddComponent<AutoSave>();
    EXPECT_TRUE(log.contains("SAVE_INTERVAL"));
    SaveController::SetCurrentSlot(-1);
    second->LoadGame(false);

    moveTo(66);
    // The floor is given in minutes, hence the factor of 60; the extra second carries the clock
    // past it.
    step(SaveManager::kMinSaveInterval * 60 + 1);
    EXPECT_EQ(savedX(), 66);
}

// A tiny positive interval would save every frame: it is raised to half a minute, with a warning.
TEST_F(SaveManagerTest, AnIntervalBelowHalfAMinuteIsRaisedToItWithAWarning) {
    // Above zero, so this is not the refused case of the test before, but far too small to use.
    ParseObjects::instance().defaultValue()->SAVE_INTERVAL = 1e-30f;
    eng::GameObject* other = eng::GameObject::Create("SaveManager2", region);
    SaveManager* second = other->AddComponent<SaveManager>();
    other->AddComponent<AutoSave>();
    EXPECT_TRUE(log.contains("SAVE_INTERVAL 1E-30 minutes is below the floor of half a minute"));
    SaveController::SetCurrentSlot(-1);
    // Only the second manager gets a game. The fixture's own stays unloaded and saves nothing, so
    // a record with x = 66 comes from the one under test.
    second->LoadGame(false);

    moveTo(66);
    // After 25 seconds the floor of 30 has not been reached and nothing is written; six more make
    // 31 and the save is there.
    step(25);
    EXPECT_NE(savedX(), 66);
    step(6);
    EXPECT_EQ(savedX(), 66);
}

TEST_F(SaveManagerTest, TheDeathAndSettingsAnswersLastAsLongAsTheRegion) {
    PanelDie* window = addDeathWindow();
    manager->NewGame(0);
    MyPlayer::instance().bedPosition = {4, 0, 4};
    SettingsFlowSeams& seams = SettingsFlowSeams::instance();
    // The manager fills these two slots with its own functions, and calling one directly shows
    // that it reaches the avatar.
    ASSERT_TRUE(seams.moveToBed && seams.saveData);
    seams.moveToBed();
    EXPECT_EQ(avatar->position(), eng::Vector3(4, 0, 4));

    engine().scenes().UnloadSceneAsync("Island_1");
    frames(2);
    // Both must be empty once the region is gone, or a later call would go to a destroyed manager.
    EXPECT_FALSE(seams.moveToBed);
    EXPECT_FALSE(seams.saveData);
    // Emptied first, so the line found below can only come from this click on the window, which is
    // still alive in its own scene.
    log.clear();
    window->BtnMoveToPointClick();
    EXPECT_TRUE(log.contains("no save manager"));
}

}  // namespace
