// The scene flow on the shipped content, driven as a player drives it: the first scene, the stored
// consent choice, the main menu, a new game on the island, death and revival, and a gate into the cave.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Text.h"
#include "game/core/Events.h"
#include "game/core/ItemCollection.h"
#include "game/core/Localization.h"
#include "game/core/ParseObjects.h"
#include "game/core/PanelSystemMsg.h"
#include "game/core/SceneController.h"
#include "game/core/SceneLoadManager.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SavePlayerItems.h"
#include "game/core/SceneLoading.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelDie.h"
#include "game/player/UserControlPerson.h"
#include "game/quests/TutorialController.h"
#include "game/services/Settings.h"
#include "game/world/Gate.h"
#include "game/world/SceneIsland.h"
#include "tests/game/e2e/GateWalk.h"
#include "tests/support/HeadlessFixture.h"
#include "engine/ui/Selectable.h"
#include "tests/support/NewGameFixture.h"
#include "tests/support/UiDriver.h"

namespace {

// The avatar stands on the ground under physics: where it was put, to within its settling.
constexpr float kStanding = 0.01f;

// Counts EventUILoaded for as long as the object lives. Registration is by address, so the
// destructor must withdraw it: a local counter that has gone out of scope would otherwise stay in
// the listener list.
struct UiLoadedCount {
    UiLoadedCount() { Events::instance().AddListener(this, &UiLoadedCount::On); }
    ~UiLoadedCount() { Events::instance().RemoveListener(this, &UiLoadedCount::On); }
    void On(EventUILoaded&) { ++count; }
    int count = 0;
};

// Adds to the new-game fixture a record of every scene loaded, which the tests compare for order,
// repeats and absences.
class SceneFlowTest : public test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        // Subscribed after the base SetUp, because engine() must exist, and before a test starts
        // its game, so the record also holds the scenes that lead up to the island.
        engine().scenes().sceneLoaded.add(
            [this](eng::Scene& scene, eng::LoadSceneMode) { loaded.push_back(scene.name()); });
    }

    // A missing object reads as inactive, so a false answer does not prove that the object exists.
    // A hidden parent also makes the answer false.
    static bool active(const std::string& path) {
        eng::GameObject* object = eng::GameObject::Find(path);
        return object && object->activeInHierarchy();
    }

    // Scene names in load order, repeats kept. Clear it in mid-test to count only what loads from
    // then on.
    std::vector<std::string> loaded;
};

TEST_F(SceneFlowTest, ANewGameLoadsTheRegionThenTheSevenInterfaceScenesInOrderAndSaves) {
    // Made before the game starts; created later, it would miss the menu's event and count 1.
    UiLoadedCount uiLoaded;
    startNewGame();
    const std::vector<std::string> expected{"UI_Offer", "UI_Controller", "UI_Tutorial",     "UI_Option",
                                            "UI_Other", "UI_Roulette",   "UI_RewardedChest"};
    auto island = std::find(loaded.begin(), loaded.end(), "Island_1");
    // Must stop the test here: with no island in the record, island + 1 below would step past the
    // end.
    ASSERT_NE(island, loaded.end());
    // Takes everything after the first Island_1, so an eighth scene or a repeated load fails the
    // comparison as surely as a wrong order.
    std::vector<std::string> after(island + 1, loaded.end());
    EXPECT_EQ(after, expected);
    // Once for the menu and once for the game.
    EXPECT_EQ(uiLoaded.count, 2);
    EXPECT_FALSE(isLoaded("Menu"));
    EXPECT_FALSE(MyPlayer::instance().inMenu());
    EXPECT_TRUE(active("HUD/PanelController"));

    const eng::GameObject* spawn = eng::GameObject::Find("Island_1/SpawnPoint");
    ASSERT_NE(spawn, nullptr);
    EXPECT_LT(
        eng::Vector3::distance(UserControlPerson::instance()->position(), spawn->transform()->position()),
        kStanding);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "data" / "data" / "player_position.xml") ||
                std::filesystem::exists(dataDir() / "data" / "player_position.xml"))
        << "the new game is saved at once";
}

TEST_F(SceneFlowTest, DeathShowsTheDeathWindowAndTheBedAnswerRevivesAtTheSpawnPoint) {
    startNewGame();
    // Puts the avatar at a place of the test's choosing before it dies, so the closing distance
    // check measures the revival's move and not where the new game left it.
    UserControlPerson::instance()->SetPosition({30, 41, 30}, eng::Quaternion::identity());
    MyPlayer::instance().AddHP("test", -100000);
    frames(2);
    ASSERT_TRUE(active("HUD/PanelDie"));
    EXPECT_TRUE(MyPlayer::instance().inMenu()) << "the death window holds the game";

    // The window's answers arrive once its animation has slid them in.
    for (int i = 0; i < 90; ++i) {
        // At the 30 frames a second that MouseInEverySceneTest reckons with, 90 frames give the
        // animation three seconds.
        frames(1);
    }
    ASSERT_TRUE(test::clickButton("HUD/PanelDie/LeftSide/BtnMoveToPoint"));
    frames(2);
    EXPECT_FALSE(active("HUD/PanelDie"));
    EXPECT_FALSE(MyPlayer::instance().inMenu());
    EXPECT_GT(MyPlayer::instance().stats.GetStatValue(StatEnum::HP), 0);
    const eng::GameObject* spawn = eng::GameObject::Find("Island_1/SpawnPoint");
    EXPECT_LT(
        eng::Vector3::distance(UserControlPerson::instance()->position(), spawn->transform()->position()),
        kStanding)
        << "no bed recorded: the region's spawn point";
}

TEST_F(SceneFlowTest, AGateTakesThePlayerToTheCaveAndASecondRequestWhileItRunsIsIgnored) {
    startNewGame();
    // Drops the loads of the new game itself, so the counts of zero below speak only of what the
    // gate caused.
    loaded.clear();
    const test::GateWalk walk = test::gateWalk("Island_1/GateToCave");
    ASSERT_NE(walk.gate, nullptr);
    ASSERT_NE(walk.avatar, nullptr);
    Gate* gate = walk.gate;
    eng::Collider* player = walk.avatar;
    gate->OnTriggerEnter(player);
    // No frame has run since the trigger, so the flag is raised within the call itself. The two
    // requests that follow count as overlapping only if this holds.
    ASSERT_TRUE(SceneLoading::instance()->IsLoading);
    // The player walks back into the zone while the cave loads.
    gate->OnTriggerEnter(player);
    // The third request bypasses the gate and names another destination. Were it obeyed or queued,
    // Island_1 would turn up in the record.
    SceneLoading::instance()->LoadScene("Island_1", SceneLoading::spawnMode::GATE);

    ASSERT_TRUE(waitFor("Cave_Island_1_Tree"));
    // The cave being loaded is not yet the end of the change: these frames let the old region
    // unload and the loading flag drop.
    frames(3);
    EXPECT_FALSE(SceneLoading::instance()->IsLoading);
    EXPECT_FALSE(isLoaded("Island_1"));
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "Cave_Island_1_Tree"), 1);
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "Island_1"), 0);
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "UI_Controller"), 0)
        << "the interface scenes stay loaded and are not loaded again";
    ASSERT_NE(SceneIsland::instance, nullptr);
    EXPECT_EQ(SceneIsland::instance->Region, "Cave_Island_1_Tree");

    // The arrival point in the cave carries the name of the region the player came from.
    const eng::GameObject* arrival =
        eng::GameObject::Find("Cave_Island_1_Tree/GatePoints/Spawn_Point_Island_1");
    ASSERT_NE(arrival, nullptr);
    EXPECT_LT(
        eng::Vector3::distance(UserControlPerson::instance()->position(), arrival->transform()->position()),
        kStanding);

    // Once the change is over, the next one is accepted.
    SceneLoading::instance()->LoadScene("Island_1", SceneLoading::spawnMode::GATE);
    // Again read without a frame in between: an accepted request shows at once.
    EXPECT_TRUE(SceneLoading::instance()->IsLoading);
}

TEST_F(SceneFlowTest, ANewGameGivesTheStartKitOnceStartsTheTutorialAndOffersTheBuildButton) {
    startNewGame();
    // Reads the live bag on each call, in the order pickaxe, axe, lychee, so the same expected
    // list serves before and after each restart.
    const auto kit = [] {
        const PlayerItemsColection& items = MyPlayer::instance().items;
        return std::vector<int>{items.GetItemCountByTemplateId("Primal_Pickaxe"),
                                items.GetItemCountByTemplateId("Primal_Axe"),
                                items.GetItemCountByTemplateId("Blue_Lychee")};
    };
    const std::vector<int> once{1, 1, 15};
    EXPECT_EQ(kit(), once);
    ASSERT_NE(TutorialController::instance, nullptr);
    EXPECT_TRUE(TutorialController::IsActiveAt(TutorialController::TutorialSteps::Gift));

    // A second start and a continue of the same slot give nothing more.
    SceneLoadManager::StartTutorial();
    EXPECT_EQ(kit(), once);
    // Saved first, so that the load reads a slot which already holds the kit. A kit handed out
    // again on top of it would read 2, 2, 30.
    SceneIsland::instance->saveManager->SaveGame();
    SceneIsland::instance->saveManager->LoadGame(false);
    frames(2);
    EXPECT_EQ(kit(), once);

    // The island allows building: the button is there from the start (locked while the tutorial runs)
    // and enters build mode.
    ASSERT_TRUE(active("HUD/HudStatus/BtnBuild"));
    // Find needs no null check here, as the assertion above has shown that the button exists and
    // is active.
    EXPECT_FALSE(eng::GameObject::Find("HUD/HudStatus/BtnBuild")->GetComponent<eng::Button>()->interactable());
    // Ending the tutorial is what unlocks the button; the click below depends on it.
    test::endTutorial();
    MyPlayer::instance().AddItem("WoodFoundation", 1, "World");
    ASSERT_TRUE(test::clickButton("HUD/HudStatus/BtnBuild"));
    frames(1);
    ASSERT_TRUE(SceneController::IsBuildMode);
    EXPECT_TRUE(SceneController::IsBuildMode());
    EXPECT_TRUE(active("HUD/PanelBuilding"));
    // The same button leads out again, so the test ends with build mode off.
    ASSERT_TRUE(test::clickButton("HUD/HudStatus/BtnBuild"));
    frames(1);
    EXPECT_FALSE(SceneController::IsBuildMode());
}

TEST_F(SceneFlowTest, AFullBagTakingAGatheredLogShowsTheToastForThreeSeconds) {
    startNewGame();
    // The true argument includes inactive objects. The toast starts hidden, as the next lines
    // assert, and would not be found without it.
    PanelSystemMsg* toast = eng::FindObjectOfType<PanelSystemMsg>(true);
    ASSERT_NE(toast, nullptr) << "no interface scene of the island places the toast";
    ASSERT_FALSE(toast->gameObject()->activeInHierarchy());
    ASSERT_TRUE(toast->textMsg);

    MyPlayer& player = MyPlayer::instance();
    player.AddItem("Primal_Axe", player.bag.size, "World");  // one a cell: the bag is full
    // What a gathering hit hands the bag: a record of what came off the resource.
    auto log = std::make_shared<SavePlayerItems>();
    // The record identifies its item by id, where the call above took a name, so the name is
    // looked up first.
    log->itemTemplateId = ParseObjects::instance().items()->GetIdByName("Wood");
    log->itemCount = 1;
    player.AddItem(log, "World");
    EXPECT_TRUE(toast->gameObject()->activeInHierarchy());
    const std::string full = Localization::GetText("#InventoryIsFull");
    // Without this check, a toast that showed the bare key could match a lookup that returned the
    // same key.
    EXPECT_NE(full, "#InventoryIsFull");
    EXPECT_EQ(toast->textMsg->text(), full);
    // The two steps straddle the three seconds: at 2.8 s the toast must still be up, at 2.8 + 0.4
    // = 3.2 s it must be gone.
    step(2.8f);
    EXPECT_TRUE(toast->gameObject()->activeInHierarchy());
    step(0.4f);
    EXPECT_FALSE(toast->gameObject()->activeInHierarchy());
}

}  // namespace
