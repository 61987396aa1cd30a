#include "game/core/PanelMenu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/di/SceneContext.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Events.h"
#include "game/core/PanelBigSystemMsg.h"
#include "game/core/PanelWaitLoading.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneMenu.h"
#include "game/core/SceneNews.h"
#include "game/core/SceneOther.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveManifest.h"
#include "game/persistence/SaveTemp.h"
#include "game/player/MyPlayer.h"
#include "game/services/GDPRCanvas.h"
#include "tests/support/MenuFixture.h"
#include "tests/support/UiDriver.h"

namespace {

constexpr const char* kMenu = "Canvas/PanelMenu";

std::string at(const std::string& rest) {
    return std::string(kMenu) + "/" + rest;
}

// Hears the menu's announcement and notes whether the menu window's scene was in at that moment.
struct UiLoadedProbe {
    int raised = 0;
    bool menuSceneIn = false;
    void OnUILoaded(EventUILoaded&) {
        ++raised;
        menuSceneIn = eng::Engine::instance().scenes().IsLoaded("UI_Menu");
    }
};

class PanelMenuTest : public test::MenuTest {
protected:
    // The world type's temp record names this region (none: the record has no region).
    static void storeRegion(bool pixel, std::optional<std::string> region) {
        QualityManager::isLow = pixel;
        ParseObjects::Reset();
        auto temp = std::make_shared<Veldrin::Save::SaveTemp>();
        temp->playerRegion = std::move(region);
        ParseObjects::instance().Temp(temp);
        QualityManager::isLow = false;
    }
    static bool choose(bool pixel) {
        return test::clickButton(at(pixel ? "SelectType/BtnPixel" : "SelectType/BtnNormal"));
    }
    static std::string view(bool pixel) { return pixel ? "PixelType/" : "NormalType/"; }
};

TEST_F(PanelMenuTest, TheMenuIsAnnouncedOnceWhenItsWindowSceneIsInAndAgainOnTheNextStart) {
    UiLoadedProbe probe;
    Events::instance().AddListener(&probe, &UiLoadedProbe::OnUILoaded);
    ASSERT_TRUE(loadScene("Menu"));
    frames(1);
    // Another menu scene arriving first announces nothing: the window is not there yet.
    ASSERT_TRUE(engine().scenes().LoadSceneNow("UI_Offer", eng::LoadSceneMode::Additive));
    EXPECT_EQ(probe.raised, 0);
    frames(5);
    EXPECT_EQ(probe.raised, 1);
    EXPECT_TRUE(probe.menuSceneIn);
    ASSERT_NE(SceneMenu::instance, nullptr);
    EXPECT_TRUE(SceneMenu::instance->panelMenu->gameObject()->activeSelf());
    EXPECT_TRUE(SceneMenu::instance->Context->hasRun());
    EXPECT_TRUE(MyPlayer::instance().inMenu());
    for (const eng::Log::Line& line : log.lines()) {
        EXPECT_LT(line.level, eng::Log::Level::Warning) << line.text;
    }

    // Back from a game: the menu is built anew and announced once more.
    startMenu();
    frames(5);
    EXPECT_EQ(probe.raised, 2);
    Events::instance().RemoveListener(&probe, &UiLoadedProbe::OnUILoaded);
}

TEST_F(PanelMenuTest, EachContinueButtonWorksOnlyWhenItsWorldTypeHasAGame) {
    const struct { int normalSlot, pixelSlot; } cases[] = {{-1, -1}, {0, -1}, {-1, 1}, {2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("normal " + std::to_string(c.normalSlot) + ", pixel " + std::to_string(c.pixelSlot));
        setSlot(false, c.normalSlot);
        setSlot(true, c.pixelSlot);
        startMenu();
        PanelMenu* panel = menu();
        EXPECT_EQ(panel->btnNormalContinue->interactable(), c.normalSlot != -1);
        EXPECT_EQ(panel->btnPixelContinue->interactable(), c.pixelSlot != -1);
        EXPECT_FLOAT_EQ(panel->textNormalContinue->color.a, c.normalSlot != -1 ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(panel->textPixelContinue->color.a, c.pixelSlot != -1 ? 1.0f : 0.5f);
        EXPECT_TRUE(panel->btnOtherApp->interactable()) << "the menu scene holds the other-apps list";
    }
}

// Each world type reads its own temp record after the registry's reset.
TEST_F(PanelMenuTest, ContinueStartsInTheStoredRegionOrTheFirstIslandWithTheWorldTypesSuffix) {
    const struct {
        bool pixel;
        std::optional<std::string> normalRegion, pixelRegion;
        const char* next;
    } cases[] = {
        {false, std::nullopt, std::nullopt, "Island_1"},
        {false, std::string(""), std::nullopt, "Island_1"},
        {false, std::string("Cave_Island_1_Tree"), std::nullopt, "Cave_Island_1_Tree"},
        {true, std::string("Cave_Island_1_Tree"), std::nullopt, "Island_1-Low"},
        // A record naming what is no region of this game (no definition, or no scene) starts on the
        // first island rather than behind a loading screen that never goes.
        {false, std::string("Atlantis"), std::nullopt, "Island_1"},
        {false, std::string("Logo"), std::nullopt, "Island_1"},
        {true, std::nullopt, std::string("Cave_Island_1_Tree"), "Cave_Island_1_Tree-Low"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        storeRegion(false, c.normalRegion);
        storeRegion(true, c.pixelRegion);
        setSlot(c.pixel, c.pixel ? 1 : 0);
        startMenu();
        ASSERT_TRUE(choose(c.pixel));
        ASSERT_TRUE(test::clickButton(at(view(c.pixel) + "BtnContinue")));
        EXPECT_EQ(SceneLoader::NextScene, c.next);
        EXPECT_TRUE(SceneLoader::LoadedInMenu);
        EXPECT_FALSE(SceneLoadManager::IsNewGame);
        ASSERT_TRUE(handedOver());
        EXPECT_FALSE(eng::Engine::instance().scenes().IsLoaded("UI_Menu"));
    }
}

TEST_F(PanelMenuTest, ANewGameTakesTheWorldTypesOwnSlotOnEasyAndStartsOnTheFirstIsland) {
    const struct {
        bool pixel;
        int slot;
        const char* next;
    } cases[] = {{false, 0, "Island_1"}, {true, 1, "Island_1-Low"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        storeRegion(c.pixel, std::string("Island_2"));
        SceneLoadManager::IsNewGame = false;
        startMenu();
        ASSERT_TRUE(choose(c.pixel));
        // No game of this world type yet: nothing to confirm.
        ASSERT_TRUE(test::clickButton(at(view(c.pixel) + "BtnNewGame")));
        EXPECT_TRUE(SceneLoadManager::IsNewGame);
        EXPECT_EQ(SceneLoadManager::NewGameSlot, c.slot);
        EXPECT_EQ(SceneLoadManager::NewGameDifficult, Difficult::EASY);
        EXPECT_EQ(SaveController::CurrentSlot(), c.slot);
        EXPECT_EQ(SceneLoader::NextScene, c.next);
        EXPECT_TRUE(handedOver());
    }
    EXPECT_EQ(SaveController::CurrentNormalSlot(), 0);
    EXPECT_EQ(SaveController::CurrentPixelSlot(), 1);
}

// The world type's game lives in its records whatever the slot, so a new game asks first whenever
// the world type has one; the tutorial's answer then makes no difference.
TEST_F(PanelMenuTest, ANewGameOverAnExistingGameAsksAndBothTutorialAnswersStartTheSameGame) {
    for (const char* answer : {"BtnYes", "BtnNo"}) {
        SCOPED_TRACE(answer);
        setSlot(true, 2);
        SceneLoadManager::IsNewGame = false;
        startMenu();
        ASSERT_TRUE(choose(true));
        ASSERT_TRUE(test::clickButton(at("PixelType/BtnNewGame")));
        EXPECT_TRUE(active(at("PanelAccept")));
        EXPECT_FALSE(SceneLoadManager::IsNewGame);

        ASSERT_TRUE(test::clickButton(at("PanelAccept/Window/BtnNo")));
        EXPECT_FALSE(active(at("PanelAccept")));
        EXPECT_FALSE(handedOver());
        EXPECT_EQ(SaveController::CurrentSlot(), 2) << "backing out keeps the game's slot";

        ASSERT_TRUE(test::clickButton(at("PixelType/BtnNewGame")));
        ASSERT_TRUE(test::clickButton(at("PanelAccept/Window/BtnYes")));
        EXPECT_FALSE(active(at("PanelAccept")));
        ASSERT_TRUE(active(at("TutorialWindow")));
        ASSERT_TRUE(test::clickButton(at(std::string("TutorialWindow/Window/") + answer)));
        EXPECT_TRUE(SceneLoadManager::IsNewGame);
        EXPECT_EQ(SceneLoadManager::NewGameSlot, 1);
        EXPECT_EQ(SceneLoader::NextScene, "Island_1-Low");
        EXPECT_TRUE(handedOver());
    }
}

// The normal world's game in its own slot 0 asks; the pixel world has none and does not.
TEST_F(PanelMenuTest, TheOtherWorldTypesGameDoesNotAskBeforeANewGame) {
    setSlot(false, 0);
    startMenu();
    ASSERT_TRUE(choose(false));
    ASSERT_TRUE(test::clickButton(at("NormalType/BtnNewGame")));
    EXPECT_TRUE(active(at("PanelAccept")));
    ASSERT_TRUE(test::clickButton(at("PanelAccept/Window/BtnNo")));

    startMenu();
    ASSERT_TRUE(choose(true));
    ASSERT_TRUE(test::clickButton(at("PixelType/BtnNewGame")));
    EXPECT_FALSE(active(at("PanelAccept")));
    EXPECT_EQ(SceneLoadManager::NewGameSlot, 1);
    EXPECT_EQ(SaveController::CurrentNormalSlot(), 0);
}

// Preferences that lost the slot (damaged, or gone) must not hide a committed save: its Continue
// works and a new game over it asks first.
TEST_F(PanelMenuTest, ASaveFolderWithACommittedSaveHasAGameWhateverThePreferencesSay) {
    MyPlayer::instance().AddItemSilently("Wood", 3);
    MyPlayer::instance().SaveAll();  // the normal world's folder, committed
    ASSERT_TRUE(std::filesystem::exists(
        Veldrin::SaveManifest::fileIn(eng::DataFolder::persistentDataPath() / "data")));
    eng::Engine::instance().prefs().setInt("CurrentSlot", 9);  // a damaged entry reads as no slot
    SaveController::ResetCache();
    startMenu();
    PanelMenu* panel = menu();
    EXPECT_TRUE(panel->btnNormalContinue->interactable());
    EXPECT_FALSE(panel->btnPixelContinue->interactable()) << "the pixel world's folder holds nothing";

    ASSERT_TRUE(choose(false));
    ASSERT_TRUE(test::clickButton(at("NormalType/BtnNewGame")));
    EXPECT_TRUE(active(at("PanelAccept")));
    EXPECT_FALSE(SceneLoadManager::IsNewGame);

    // Continued, the game goes on in the slot a new game of its world type takes, where its quests are.
    ASSERT_TRUE(test::clickButton(at("PanelAccept/Window/BtnNo")));
    ASSERT_TRUE(test::clickButton(at("NormalType/BtnContinue")));
    EXPECT_EQ(SaveController::CurrentSlot(), 0);
}

TEST_F(PanelMenuTest, ThePrivacyButtonShowsInTheChoiceOnlyAndOpensTheConsentPage) {
    startMenu();
    for (bool pixel : {false, true}) {
        ASSERT_TRUE(active(at("PRIVACY_POLICY")));
        ASSERT_TRUE(active(at("SelectType")));
        ASSERT_TRUE(choose(pixel));
        EXPECT_FALSE(active(at("PRIVACY_POLICY")));
        EXPECT_FALSE(active(at("SelectType")));
        EXPECT_TRUE(active(at(view(pixel).substr(0, view(pixel).size() - 1))));
        EXPECT_FALSE(active(at(pixel ? "NormalLogo" : "PixelLogo")));
        EXPECT_EQ(QualityManager::isLow, pixel);
        ASSERT_TRUE(test::clickButton(at(view(pixel) + "BtnBack")));
    }
    ASSERT_TRUE(test::clickButton(at("PRIVACY_POLICY")));
    ASSERT_TRUE(TRV::GDPR::GDPRCanvas::isShow());
    EXPECT_TRUE(TRV::GDPR::GDPRCanvas::instance()->PanelGDPR->activeSelf());
    EXPECT_FALSE(TRV::GDPR::GDPRCanvas::instance()->PanelPrivacy->activeSelf());
}

TEST_F(PanelMenuTest, TheSharedPanelsAndNewsRootsPublishThemselvesInBothWorldTypes) {
    startMenu();
    ASSERT_NE(SceneOther::instance, nullptr);
    ASSERT_NE(SceneNews::instance, nullptr);
    WorldEvents::BigSystemMsg("#FileSaveErrorMessage");
    EXPECT_TRUE(active("Canvas/PanelBigSystemMsg"));

    // A game in the pixel world loads the "-Low" forms beside its own user interface.
    ASSERT_TRUE(loadScene("UI_Other-Low"));
    ASSERT_TRUE(engine().scenes().LoadSceneNow("UI_Offer-Low", eng::LoadSceneMode::Additive));
    frames(1);
    ASSERT_NE(SceneOther::instance, nullptr);
    EXPECT_NE(SceneOther::instance->panelWaitLoading, nullptr);
    EXPECT_NE(SceneNews::instance, nullptr);
    WorldEvents::BigSystemMsg("#FileSaveErrorMessage");
    EXPECT_TRUE(active("Canvas/PanelBigSystemMsg"));
    EXPECT_EQ(SceneOther::instance->panelBigSystemMsg->textMsg->text(), "#FileSaveErrorMessage");
}

}  // namespace
