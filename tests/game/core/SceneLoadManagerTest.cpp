/*
 * Runs the chain of scene loads that follows entry into a region, and checks its order, its pace
 * and how it ends. Entered from the menu, a region loads its data scenes, then the user interface
 * scenes, and then the game starts; entered during play, it loads the data scenes alone. The
 * fixture records the name and frame of a scene as it is reported loaded, and a listener counts
 * the event raised when the interface is in. Tests enter a region, let frames pass and read these
 * records.
 */
#include "game/core/SceneLoadManager.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/PanelController.h"
#include "game/core/QualityManager.h"
#include "game/core/SceneController.h"
#include "game/core/SceneLoading.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;

// The order is part of the check: the tests compare this sequence with the recorded loads, so it
// must match the order in which the chain asks for the scenes.
const char* const kUi[] = {"UI_Offer", "UI_Controller", "UI_Tutorial",     "UI_Option",
                           "UI_Other", "UI_Roulette",   "UI_RewardedChest"};

// Registers itself for as long as it lives, so it must be destroyed before the events are reset.
// The list it looks at belongs to the fixture and is only borrowed.
struct UiLoadedCount {
    UiLoadedCount() { Events::instance().AddListener(this, &UiLoadedCount::On); }
    ~UiLoadedCount() { Events::instance().RemoveListener(this, &UiLoadedCount::On); }
    void On(EventUILoaded&) {
        ++count;
        // Reads the newest entry of the fixture's list at the moment of the event, which shows
        // which scene completed the interface. With no list, or an empty one, the name is left
        // empty.
        lastLoaded = loaded && !loaded->empty() ? loaded->back() : std::string();
    }
    int count = 0;
    const std::vector<std::string>* loaded = nullptr;
    std::string lastLoaded;  // the scene that had just loaded when the event came
};

// The shipped content, plus stand-ins for the scenes other parts of the game bring ("UI_Offer",
// "UI_Other"), two data scenes and a test region: the start island whose loader lists those two.
class SceneLoadManagerTest : public test::HeadlessTest {
protected:
    // Builds a content folder out of links to the real one and returns it. The scenes folder is
    // left out of the first loop and made as a real directory, so that single files in it can be
    // replaced.
    std::optional<fs::path> contentDir() const override {
        const fs::path real = fs::path(ISLAND_SOURCE_DIR) / "content";
        const fs::path root = content.path();
        for (const auto& entry : fs::directory_iterator(real)) {
            if (entry.path().filename() != "scenes") {
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
            }
        }
        // Stand-ins take the place of a real scene; writing one through a link would change the shipped file.
        const std::vector<std::string> standIns{"UI_Offer", "UI_Offer-Low", "UI_Other", "UI_Other-Low",
                                                "Props_A",  "Props_B",      "Unrelated"};
        fs::create_directories(root / "scenes");
        for (const auto& entry : fs::directory_iterator(real / "scenes")) {
            if (std::find(standIns.begin(), standIns.end(), entry.path().stem().string()) == standIns.end()) {
                fs::create_symlink(entry.path(), root / "scenes" / entry.path().filename());
            }
        }
        for (const std::string& name : standIns) {
            content.write("scenes/" + name + ".xml", "<scene/>");
        }
        // The elements are left unclosed, so this scene cannot be parsed. The region written next
        // lists it second, after a good scene, which makes the chain fail midway and not at its
        // start.
        content.write("scenes/Props_Broken.xml", "<scene><object name=\"Root\">");
        content.write("scenes/Broken_Region.xml",
                      "<scene><instance template=\"prefabs/world/regions/Island_1\">"
                      "<set path=\"SceneLoadManager\" component=\"SceneLoadManager\" field=\"SceneList\">"
                      "<item value=\"Props_A\"/><item value=\"Props_Broken\"/></set>"
                      "</instance></scene>");
        content.write("scenes/Test_Region.xml",
                      "<scene><instance template=\"prefabs/world/regions/Island_1\">"
                      "<set path=\"SceneLoadManager\" component=\"SceneLoadManager\" field=\"SceneList\">"
                      "<item value=\"Props_A\"/><item value=\"Props_B\"/></set>"
                      "</instance></scene>");
        return root;
    }

    // Events are reset before the counter registers, so that it starts from a clean set of
    // listeners.
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        uiLoaded = std::make_unique<UiLoadedCount>();
        uiLoaded->loaded = &loaded;
        // Name and frame are added together, which keeps both lists the same length: an index into
        // one is valid for the other.
        engine().scenes().sceneLoaded.add([this](eng::Scene& scene, eng::LoadSceneMode) {
            loaded.push_back(scene.name());
            loadedAt.push_back(eng::Time::frameCount());
        });
    }
    // The reverse of the set-up: the counter removes its listener while the events still stand,
    // and the engine goes last.
    void TearDown() override {
        uiLoaded.reset();
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }

    // Loads a region as the transition scene does and lets the chain run.
    void enter(const std::string& region, int frameCount = 60) {
        ASSERT_TRUE(loadScene(region));
        // The region's own load is wiped from the records, so what remains after the frames is
        // what the chain added.
        loaded.clear();
        loadedAt.clear();
        frames(frameCount);
    }

    std::vector<std::string> uiNames(const std::string& suffix) const {
        std::vector<std::string> names;
        for (const char* name : kUi) {
            names.push_back(name + suffix);
        }
        return names;
    }

    // Frames between one load and the next; all equal when each is asked for as the previous one
    // is reported.
    std::vector<std::int64_t> gaps(std::size_t from) const {
        // Loads at frames 10, 12 and 14 give gaps of 2 and 2. The result has one entry fewer than
        // the loads counted from the given index, and is empty for a single load.
        std::vector<std::int64_t> out;
        for (std::size_t i = from + 1; i < loadedAt.size(); ++i) {
            out.push_back(loadedAt[i] - loadedAt[i - 1]);
        }
        return out;
    }

    mutable test::TempDir content;
    std::unique_ptr<UiLoadedCount> uiLoaded;
    std::vector<std::string> loaded;
    std::vector<std::int64_t> loadedAt;
};

// The parameter is the low quality switch, which decides the suffix of the interface scenes.
class FromTheMenu : public SceneLoadManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FromTheMenu, LoadsDataScenesThenTheUiScenesOneAfterAnotherThenStartsTheGame) {
    // Set before the suffix is read and before the region is entered, so the expected names and
    // the chain use the same setting.
    QualityManager::isLow = GetParam();
    const std::string suffix = QualityManager::prefixScene();
    ASSERT_TRUE(MyPlayer::instance().inMenu());

    enter("Test_Region");

    std::vector<std::string> expected = {"Props_A", "Props_B"};
    for (const std::string& name : uiNames(suffix)) {
        expected.push_back(name);
    }
    EXPECT_EQ(loaded, expected);
    const std::vector<std::int64_t> steps = gaps(0);
    ASSERT_FALSE(steps.empty());
    // Scenes asked for together would arrive with uneven or zero gaps. Equal gaps above zero show
    // that a load is requested once the one before it is in.
    for (std::int64_t step : steps) {
        EXPECT_EQ(step, steps.front()) << "a scene was asked for before the previous one was in";
        EXPECT_GT(step, 0);
    }
    EXPECT_EQ(uiLoaded->count, 1);
    EXPECT_EQ(uiLoaded->lastLoaded, "UI_RewardedChest" + suffix);

    // The game has started: HUD controls up, menu state left, the pixel kit given, daylight here.
    ASSERT_NE(SceneController::instance, nullptr);
    EXPECT_TRUE(SceneController::instance->panelController->gameObject()->activeSelf());
    EXPECT_FALSE(SceneController::instance->caveEffect->activeSelf());
    EXPECT_FALSE(MyPlayer::instance().inMenu());
    EXPECT_NE(MyPlayer::instance().items.GetItemWithName("Crystall_Sword"), nullptr);

    // Later loads neither raise the event again nor load more of the user interface.
    engine().scenes().LoadSceneAsync("Unrelated", eng::LoadSceneMode::Additive);
    frames(10);
    EXPECT_EQ(uiLoaded->count, 1);
    EXPECT_EQ(loaded.size(), expected.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(WorldTypes, FromTheMenu, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Pixel") : std::string("Normal");
                         });

// A scene of the chain that does not read would leave the loading screen up for ever: the game goes
// back to the menu, saying why, and starts nothing (the slot on disk stays as it was).
TEST_F(SceneLoadManagerTest, ASceneOfTheChainThatFailsGoesBackToTheMenuSayingWhy) {
    // The loading screen is created in a scene of its own first, because the failure notice is
    // shown on it and must still be there after the return to the menu.
    engine().scenes().CreateScene("Boot");
    ASSERT_NE(eng::Instantiate("prefabs/ui/SceneLoading"), nullptr);
    SceneLoading* loading = SceneLoading::instance();
    ASSERT_NE(loading, nullptr);
    // Set so that the test can see the failed entry clear the request. Left standing, it would
    // still be pending when the next region is entered.
    SceneLoadManager::IsNewGame = true;

    // Allows 90 frames instead of the usual 60, since the menu has to load after the chain has
    // failed.
    enter("Broken_Region", 90);

    EXPECT_TRUE(log.contains("SceneLoadManager: \"Props_Broken\" did not load"));
    EXPECT_TRUE(engine().scenes().IsLoaded("Menu"));
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "UI_Controller"), 0) << "the chain stopped";
    EXPECT_TRUE(MyPlayer::instance().inMenu()) << "no game was started";
    EXPECT_FALSE(SceneLoadManager::IsNewGame);
    ASSERT_TRUE(loading->notice);
    EXPECT_TRUE(loading->notice->activeSelf());
    EXPECT_EQ(loading->noticeText->text(), Localization::GetText("#GameLoadFailed"));
}

TEST_F(SceneLoadManagerTest, ARegionEnteredInPlayLoadsItsDataScenesButNotTheUi) {
    // Leaving the menu state beforehand is what marks this entry as one made during play, when the
    // interface is taken to be loaded already.
    MyPlayer::instance().inMenu(false);
    enter("Test_Region");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Props_A", "Props_B"}));
    EXPECT_EQ(uiLoaded->count, 0);
}

TEST_F(SceneLoadManagerTest, AnotherSceneFinishingMidwayDoesNotHurryTheChain) {
    ASSERT_TRUE(loadScene("Island_1"));
    loaded.clear();
    loadedAt.clear();
    // Goes frame by frame to stop just after the second interface scene, with the limit of 60
    // ending the loop if the chain stalls. The unrelated scene is then requested while the chain
    // is still under way.
    for (int i = 0; i < 60 && loaded.size() < 2; ++i) {
        frames(1);
    }
    ASSERT_EQ(loaded, (std::vector<std::string>{"UI_Offer", "UI_Controller"}));
    engine().scenes().LoadSceneAsync("Unrelated", eng::LoadSceneMode::Additive);
    frames(60);

    std::vector<std::string> ui;
    std::vector<std::int64_t> at;
    // Takes the unrelated scene out of both records together, so the remaining names and frames
    // still correspond.
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (loaded[i] != "Unrelated") {
            ui.push_back(loaded[i]);
            at.push_back(loadedAt[i]);
        }
    }
    EXPECT_EQ(ui, uiNames(""));
    // The first gap, measured before the disturbance, is the yardstick for the later ones. If the
    // chain took the unrelated load for its own, a scene would be requested early and its gap
    // would shrink.
    for (std::size_t i = 2; i < at.size(); ++i) {
        EXPECT_EQ(at[i] - at[i - 1], at[1] - at[0]) << ui[i] << " was asked for too early";
    }
    EXPECT_EQ(uiLoaded->count, 1);
}

TEST_F(SceneLoadManagerTest, ANewGameRequestIsConsumed) {
    // All three fields are given values other than those they must return to, so the checks below
    // cannot pass on untouched defaults.
    SceneLoadManager::IsNewGame = true;
    SceneLoadManager::NewGameSlot = 1;
    SceneLoadManager::NewGameDifficult = Difficult::HARD;
    enter("Island_1");
    EXPECT_EQ(uiLoaded->count, 1);
    EXPECT_FALSE(SceneLoadManager::IsNewGame);
    EXPECT_EQ(SceneLoadManager::NewGameSlot, -1);
    EXPECT_EQ(SceneLoadManager::NewGameDifficult, Difficult::EASY);
    EXPECT_FALSE(MyPlayer::instance().inMenu());
}

TEST_F(SceneLoadManagerTest, ARegionWithoutWeatherShowsTheCaveShade) {
    // The opposite of the test region above, where the shade had to be off: the cave effect must
    // be active once the game has started here.
    enter("Cave_Island_1_Tree");
    ASSERT_EQ(uiLoaded->count, 1);
    ASSERT_NE(SceneController::instance, nullptr);
    EXPECT_TRUE(SceneController::instance->caveEffect->activeSelf());
}

}  // namespace
