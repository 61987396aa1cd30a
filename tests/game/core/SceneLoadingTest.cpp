/*
 * Drives region changes through SceneLoading in a headless engine, with small scene documents
 * written to a temporary directory so that the expected scenes depend on nothing shipped. The
 * fixture loads the loading screen from its own scene and builds the HUD by hand; the tests then
 * enter a region, ask for a change or for extra scenes, step some frames and look at which scenes
 * are loaded. Quality level, events and the instance pointers are global state, so the events are
 * reset around each test, and a test that expects certain extra scenes sets the quality first. The
 * last test covers the menu spinner, which waits for an event instead.
 */
#include "game/core/SceneLoading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/MyGameManager.h"
#include "game/core/OnSceneLoading.h"
#include "game/core/SceneController.h"
#include "game/core/SceneLoader.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInteraction.h"
#include "game/quests/TutorialObject.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Two regions of our own: an island with weather and building and two extra scenes (one of them has no
// document), and a cave without either and one extra scene present only at the top quality.
constexpr const char* kScenes = R"(<scene_templates>
  <scene_template name="Island_A" use_weather="true" can_build="true">
    <additional_scene name="Trees_Far" quality_levels_string="1,2"/>
    <additional_scene name="Trees_Near" quality_levels_string="0,1,2"/>
    <additional_scene name="Lost_Extra" quality_levels_string="0,1,2"/>
  </scene_template>
  <scene_template name="Cave_B" use_weather="false" can_build="false">
    <additional_scene name="Cave_Glow" quality_levels_string="2"/>
  </scene_template>
</scene_templates>)";

// The region's name goes into its SceneIsland, so a test can tell from SceneIsland::instance which
// region is in force. It is pasted in unescaped and must hold no XML special characters.
std::string region(const std::string& name) {
    return "<scene><object name=\"Root_" + name +
           "\"><component type=\"SceneIsland\"><field name=\"Region\" value=\"" + name +
           "\"/></component></object></scene>";
}

// The ref values are object paths that start at the root object, so an object renamed here has to
// be renamed in them too.
constexpr const char* kBoot = R"(<scene>
  <object name="Loading">
    <component type="SceneLoading"><field name="sceneLoading" ref="Loading/Screen"/><field name="loader" ref="Loading/Screen/Loader"/><field name="notice" ref="Loading/Notice"/><field name="noticeText" ref="Loading/Notice/Text"/></component>
    <object name="Screen"><object name="Loader"/></object>
    <object name="Notice"><object name="Text"><component type="RectTransform"/><component type="Text"/></object></object>
  </object>
</scene>)";

class SceneLoadingTest : public test::HeadlessTest {
protected:
    // Two kinds of failure are prepared here. Broken_C has a file that ends before its tags are
    // closed, so it is found but cannot be read, while Lost_Extra is named in the scene document
    // and gets no file at all.
    std::optional<std::filesystem::path> contentDir() const override {
        content.write("data/scenes.xml", kScenes);
        content.write("scenes/Boot.xml", kBoot);
        content.write("scenes/Island_A.xml", region("Island_A"));
        content.write("scenes/Cave_B.xml", region("Cave_B"));
        content.write("scenes/Broken_C.xml", "<scene><object name=\"Root\">");
        for (const char* extra : {"Trees_Far", "Trees_Near", "Cave_Glow"}) {
            content.write(std::string("scenes/") + extra + ".xml", "<scene><object name=\"Extra\"/></scene>");
        }
        return content.path();
    }

    void SetUp() override {
        test::HeadlessTest::SetUp();
        // Done before Boot loads, so that nothing its components may subscribe is wiped again.
        Events::ResetForTests();
        ASSERT_TRUE(loadScene("Boot"));
        loading = SceneLoading::instance();
        ASSERT_NE(loading, nullptr);
        // The HUD scene stays loaded through region changes.
        eng::Scene* hud = engine().scenes().CreateScene("UI_Controller");
        eng::GameObject* root = eng::GameObject::Create("HUD", hud);
        controller = root->AddComponent<SceneController>();
        // The instance is set by hand, so that code going through SceneController::instance
        // reaches the cave effect and build button wired below.
        SceneController::instance = controller;
        cave = eng::GameObject::Create("CaveEffect", hud);
        // Starts switched off, so a test that later finds it on knows that the region change did
        // it.
        cave->SetActive(false);
        controller->caveEffect = eng::Ref<eng::GameObject>(cave);
        interaction = eng::GameObject::Create("PanelInteraction", hud)->AddComponent<PanelInteraction>();
        auto* tutorial = root->AddComponent<TutorialObject>();
        buildButton = eng::GameObject::Create("BtnBuild", hud);
        tutorial->bntbuild = eng::Ref<eng::GameObject>(buildButton);
        controller->tutorialObject = eng::Ref<TutorialObject>(tutorial);
    }
    // The reverse order of SetUp: the events are cleared before the base class takes its part
    // down.
    void TearDown() override {
        Events::ResetForTests();
        test::HeadlessTest::TearDown();
    }

    // Loads the region beside the boot and HUD scenes, then makes it the active one. It goes
    // straight to the scene manager, so SceneLoading's IsLoading and SpawnMode are not set by a
    // request. A failed assertion leaves only this helper; the calling test runs on.
    void enterFromMenu(const char* name) {
        ASSERT_TRUE(engine().scenes().LoadSceneNow(name, eng::LoadSceneMode::Additive));
        engine().scenes().SetActiveScene(engine().scenes().GetSceneByName(name));
    }
    bool loaded(const std::string& name) { return engine().scenes().IsLoaded(name); }
    // Counts the scenes of that name, because loaded() gives the same answer for one copy and for
    // two.
    int copies(const std::string& name) {
        int n = 0;
        for (int i = 0; i < engine().scenes().sceneCount(); ++i) {
            n += engine().scenes().GetSceneAt(i)->name() == name;
        }
        return n;
    }
    // The result follows the order of this list and not the order of loading, so tests can compare
    // it with a plain equality. Lost_Extra is left out because it has no document to load.
    std::vector<std::string> extrasLoaded() {
        std::vector<std::string> out;
        for (const char* extra : {"Trees_Far", "Trees_Near", "Cave_Glow"}) {
            if (loaded(extra)) {
                out.push_back(extra);
            }
        }
        return out;
    }
    bool screenShows() const { return loading->sceneLoading->activeSelf(); }
    bool noticeShows() const { return loading->notice->activeSelf(); }

    test::TempDir content;
    SceneLoading* loading = nullptr;
    SceneController* controller = nullptr;
    eng::GameObject* cave = nullptr;
    PanelInteraction* interaction = nullptr;
    eng::GameObject* buildButton = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(SceneLoadingTest, ARegionChangeSwapsTheRegionAndItsExtraScenesBehindTheLoadingScreen) {
    // Level 1 is in the lists of both tree scenes (\"1,2\" and \"0,1,2\") but not in that of
    // Cave_Glow (\"2\"), so the island should have two extra scenes and the cave none.
    MyGameManager::qualityLevel(1);
    enterFromMenu("Island_A");
    loading->LoadAdditiveScene();
    frames(3);
    ASSERT_EQ(extrasLoaded(), (Names{"Trees_Far", "Trees_Near"}));
    // Any id but zero will do: it makes the zero expected below a real change.
    MyPlayer::instance().pet.id = 7;

    // The checks up to the next frames() call run before any frame has passed, so the flag, the
    // screen and the pet must be dealt with inside LoadScene itself.
    loading->LoadScene("Cave_B", SceneLoading::spawnMode::GATE);
    EXPECT_TRUE(loading->IsLoading);
    EXPECT_TRUE(screenShows());
    EXPECT_EQ(MyPlayer::instance().pet.id, 0) << "the pet is dismissed before the region goes";
    // Asks for another spawn mode as well, so an unchanged GATE proves that the dropped call did
    // not overwrite the stored mode.
    loading->LoadScene("Island_A", SceneLoading::spawnMode::SPAWNPOINT);
    EXPECT_EQ(loading->SpawnMode, SceneLoading::spawnMode::GATE) << "a second change is dropped";

    frames(3);
    EXPECT_FALSE(loaded("Island_A"));
    EXPECT_TRUE(loaded("UI_Controller")) << "the user interface stays";
    ASSERT_TRUE(loaded("Cave_B"));
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "Cave_B");
    ASSERT_NE(SceneIsland::instance, nullptr);
    EXPECT_EQ(SceneIsland::instance->Region, "Cave_B");
    EXPECT_FALSE(loading->IsLoading);
    EXPECT_FALSE(screenShows());
    EXPECT_TRUE(cave->activeSelf()) << "no weather in the cave";
    EXPECT_FALSE(buildButton->activeSelf());
    // Extra scenes come in after the region. Without these frames the check for none would also
    // pass while one was still on its way.
    frames(3);
    EXPECT_EQ(extrasLoaded(), Names{}) << "the cave's extra scene is for the top quality only";

    // Accepted again once the first change has ended.
    loading->LoadScene("Island_A", SceneLoading::spawnMode::SPAWNPOINT);
    EXPECT_TRUE(loading->IsLoading);
    // Six frames leave time for both steps, the region first and its extra scenes after it.
    frames(6);
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "Island_A");
    EXPECT_EQ(loading->SpawnMode, SceneLoading::spawnMode::SPAWNPOINT);
    EXPECT_FALSE(cave->activeSelf());
    EXPECT_TRUE(buildButton->activeSelf());
    EXPECT_EQ(extrasLoaded(), (Names{"Trees_Far", "Trees_Near"}));
}

// The region's start asks for its extra scenes and a gate is taken before they are in: they go with
// the old region, and their arrival is not taken for the new region's.
TEST_F(SceneLoadingTest, ExtraScenesStillOnTheirWayWhenTheRegionChangesGoWithTheOldRegion) {
    // At level 2 every listed extra scene is wanted, so Cave_Glow must arrive in the cave and a
    // tree scene left over from the island would show up beside it.
    MyGameManager::qualityLevel(2);
    enterFromMenu("Island_A");
    loading->LoadAdditiveScene();
    // One frame lets the loads begin without giving them the three frames that the other tests
    // allow for finishing.
    frames(1);
    loading->LoadScene("Cave_B", SceneLoading::spawnMode::GATE);
    frames(6);
    ASSERT_TRUE(loaded("Cave_B"));
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "Cave_B");
    EXPECT_FALSE(loading->IsLoading);
    EXPECT_EQ(extrasLoaded(), (Names{"Cave_Glow"}));
}

TEST_F(SceneLoadingTest, TheExtraScenesFollowTheQualityLevelAndAreNeverAskedForTwice) {
    enterFromMenu("Island_A");
    struct Row {
        int quality;
        Names loaded;
    };
    // The rows share one region and nothing is reset between them, so each starts from the scenes
    // of the row before. Going from 0 to 2 has to add Trees_Far, going back to 0 has to unload it,
    // and 1 has to load it again.
    const Row rows[] = {
        {0, {"Trees_Near"}},
        {2, {"Trees_Far", "Trees_Near"}},
        {0, {"Trees_Near"}},
        {1, {"Trees_Far", "Trees_Near"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.quality);
        MyGameManager::qualityLevel(row.quality);
        // Twice, as the region's start and a settings change may both ask before the first load ends.
        loading->LoadAdditiveScene();
        frames(1);
        loading->LoadAdditiveScene();
        frames(3);
        EXPECT_EQ(extrasLoaded(), row.loaded);
        // The list of loaded extras names a scene once however often it was loaded, so doubles
        // need a count of their own.
        EXPECT_LE(copies("Trees_Far"), 1);
        EXPECT_LE(copies("Trees_Near"), 1);
    }
    EXPECT_TRUE(log.contains("Lost_Extra")) << "an extra scene without a document is named in the log";
}

TEST_F(SceneLoadingTest, WithoutARegionOrWithAMissingSceneNothingIsLostAndTheNextChangeWorks) {
    MyGameManager::qualityLevel(0);
    loading->LoadAdditiveScene();  // the main menu: no region yet
    frames(3);
    EXPECT_EQ(extrasLoaded(), Names{});

    enterFromMenu("Island_A");
    // Emptied so that the message looked for next can only come from the call below.
    log.clear();
    // An unknown name is refused within the call: log and flag are checked before a frame has run.
    // The frames that follow show that no change was left waiting.
    loading->LoadScene("Nowhere", SceneLoading::spawnMode::GATE);
    EXPECT_TRUE(
        log.contains("region change refused: there is no scene \"Nowhere\"; staying in \"Island_A\""));
    EXPECT_FALSE(loading->IsLoading);
    frames(3);
    EXPECT_TRUE(loaded("Island_A")) << "the player keeps the region";
    EXPECT_FALSE(screenShows());

    loading->LoadScene("Cave_B", SceneLoading::spawnMode::GATE);
    frames(3);
    EXPECT_TRUE(loaded("Cave_B"));
    EXPECT_FALSE(loading->IsLoading);

    // A document that exists but does not read: the old region is already gone, so the player is
    // taken back to it, the notice says why, and the change is over so another one may follow.
    EXPECT_FALSE(noticeShows());
    // Broken_C gets past the check that stopped \"Nowhere\", since its file exists, and fails only
    // when it is read. The six frames cover the failed change and the return to Cave_B.
    loading->LoadScene("Broken_C", SceneLoading::spawnMode::GATE);
    frames(6);
    EXPECT_TRUE(log.contains("region change failed:"));
    EXPECT_TRUE(loaded("Cave_B")) << "back where the player came from";
    // Going back loads the region again, so this makes sure it was not loaded on top of a copy
    // that was still there.
    EXPECT_EQ(copies("Cave_B"), 1);
    EXPECT_FALSE(screenShows());
    EXPECT_FALSE(loading->IsLoading);
    EXPECT_TRUE(noticeShows());
    EXPECT_EQ(loading->noticeText->text(), Localization::GetText("#RegionLoadFailed"));
    EXPECT_EQ(loading->SpawnMode, SceneLoading::spawnMode::SPAWNPOINT) << "not onto the gate again";
    // Half a second more than the notice stays up, so the check does not sit on the exact limit.
    step(SceneLoading::kNoticeSeconds + 0.5f);
    EXPECT_FALSE(noticeShows());
    loading->LoadScene("Island_A", SceneLoading::spawnMode::SPAWNPOINT);
    frames(3);
    EXPECT_TRUE(loaded("Island_A"));
    EXPECT_FALSE(screenShows());
}

// With no region to go back to (the failed change started outside one, or the way back fails as
// well) the player lands in the main menu with the notice, never behind the loading screen.
TEST_F(SceneLoadingTest, AFailedChangeWithNoWayBackGoesToTheMenu) {
    // No region has been entered here, only the boot and HUD scenes are loaded, so there is
    // nothing to return to.
    loading->LoadScene("Broken_C", SceneLoading::spawnMode::GATE);
    frames(6);
    EXPECT_TRUE(log.contains("region change failed:"));
    EXPECT_FALSE(loading->IsLoading);
    // The menu itself is not waited for. The test reads the stored target and the log to see that
    // the way there was taken.
    EXPECT_EQ(SceneLoader::NextScene, SceneLoader::kMenuScene);
    EXPECT_TRUE(log.contains(SceneLoader::kSceneName)) << "the transition scene was asked for";
    EXPECT_TRUE(noticeShows());
    // This text differs from the one shown after a return to the old region, which is
    // #RegionLoadFailed.
    EXPECT_EQ(loading->noticeText->text(), Localization::GetText("#GameLoadFailed"));
}

TEST_F(SceneLoadingTest, TheMenuSpinnerTurnsUntilTheInterfaceHasLoadedThenGoes) {
    eng::GameObject* object = eng::GameObject::Create("Spinner");
    eng::GameObject* icon = eng::GameObject::Create("Icon");
    icon->transform()->SetParent(object->transform());
    auto* spinner = object->AddComponent<OnSceneLoading>();
    spinner->loader = eng::Ref<eng::Transform>(icon->transform());
    // A Ref turns false once its object is destroyed, whereas the raw pointer would dangle and
    // could not be tested.
    eng::Ref<eng::GameObject> alive(object);

    frames(3);
    // The turn is read from the icon given as loader, not from the spinner's own object: 30
    // degrees after three frames.
    EXPECT_NEAR(icon->transform()->localEulerAngles().z, 30.0f, 0.01f);
    WorldEvents::UIIsLoaded();
    // The object is looked at after a frame has run, not straight after the event, to give its
    // removal time to take effect.
    frames(1);
    EXPECT_FALSE(alive) << "the spinner removes its own object";

    // A disabled spinner no longer hears the event.
    eng::GameObject* other = eng::GameObject::Create("Other");
    other->AddComponent<OnSceneLoading>();
    other->SetActive(false);
    eng::Ref<eng::GameObject> kept(other);
    WorldEvents::UIIsLoaded();
    frames(1);
    EXPECT_TRUE(kept);
}

}  // namespace
