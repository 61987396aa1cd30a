// The whole way from the first scene to play, twice: a game is made and saved, the save folder is
// damaged as a disk or a hand would damage it, and the game is continued from the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "game/core/PanelController.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneController.h"
#include "game/core/SceneLoading.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SaveTemp.h"
#include "game/player/MyPlayer.h"
#include "game/services/Settings.h"
#include "game/world/SceneIsland.h"
#include "tests/game/persistence/FileText.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/UiDriver.h"

namespace {

namespace fs = std::filesystem;

class ContinueDamagedSlotTest : public test::HeadlessTest {
protected:
    fs::path records() const { return eng::DataFolder::persistentDataPath() / "data"; }

    // The first scene up to the menu window, with the consent choice stored.
    void startToMenu() {
        engine().device().setScreenSize(1280, 720);
        engine().prefs().setInt(TRV::GDPR::Settings::kFirstKey, 1);
        ASSERT_TRUE(loadScene("Logo"));
        step(3.1f);
        for (int i = 0; i < 30 && !active("Canvas/PanelMenu"); ++i) {
            frames(1);
        }
        ASSERT_TRUE(active("Canvas/PanelMenu"));
        ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/SelectType/BtnNormal"));
    }
    // Steps until the region's interface is up and the game has left the menu state.
    bool reachPlay() {
        for (int i = 0; i < 120; ++i) {
            frames(1);
            if (!MyPlayer::instance().inMenu() && SceneIsland::instance && SaveManager::instance()) {
                frames(2);
                return true;
            }
        }
        return false;
    }
    static bool active(const std::string& path) {
        eng::GameObject* object = eng::GameObject::Find(path);
        return object && object->activeInHierarchy();
    }
    static bool loadingScreenShows() {
        SceneLoading* loading = SceneLoading::instance();
        return loading && loading->sceneLoading && loading->sceneLoading->activeInHierarchy();
    }
    static bool hudShows() {
        SceneController* hud = SceneController::instance;
        return hud && hud->panelController && hud->panelController->gameObject()->activeInHierarchy();
    }

    // A new game in the normal world, saved once with one stack and again with two.
    void playAndSaveTwice() {
        startToMenu();
        ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/NormalType/BtnNewGame"));
        ASSERT_TRUE(reachPlay());
        stacksFirst = MyPlayer::instance().items.Items.size() + 1;
        // Neither is in the start kit, so each makes a stack of its own.
        MyPlayer::instance().AddItemSilently("Stone_Axe", 1);
        SaveManager::instance()->SaveGame();
        MyPlayer::instance().AddItemSilently("Red_Berries", 5);
        SaveManager::instance()->SaveGame();
        ASSERT_EQ(MyPlayer::instance().items.Items.size(), stacksFirst + 1);
    }

    // Restarts the game and continues the normal world's game from the menu.
    void restartAndContinue() {
        restartEngine();
        startToMenu();
        log.clear();
        ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/NormalType/BtnContinue"));
        ASSERT_TRUE(reachPlay()) << "the continued game never reached play";
        EXPECT_FALSE(loadingScreenShows());
        EXPECT_TRUE(hudShows());
    }

    // Every file of the record folder whose name holds "Corrupt", by its bytes.
    std::map<std::string, std::string> setAside() const {
        std::map<std::string, std::string> out;
        for (const auto& entry : fs::directory_iterator(records())) {
            const std::string name = entry.path().filename().string();
            if (name.find("Corrupt") != std::string::npos) {
                out[name] = test::readFile(entry.path());
            }
        }
        return out;
    }
    // Inventory stacks of the first and the second save.
    std::size_t stacksFirst = 0;

    bool anySetAsideHolds(const std::string& bytes) const {
        for (const auto& [name, held] : setAside()) {
            if (held == bytes) {
                return true;
            }
        }
        return false;
    }
};

// A damaged current record puts the save before it back for all records; the damaged bytes are kept,
// and the game plays on and saves over nothing it could have read.
TEST_F(ContinueDamagedSlotTest, ADamagedRecordContinuesFromTheSaveBeforeAndKeepsTheDamagedBytes) {
    playAndSaveTwice();
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        const char* record;
        std::function<std::string(const std::string&)> damage;
    } cases[] = {
        {"items", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"temp", [](const std::string&) { return std::string("\x01\xff garbage \x00\x7f", 14); }},
        {"stats", [](const std::string&) { return std::string(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const fs::path file = records() / (std::string(c.record) + ".xml");
        ASSERT_TRUE(fs::exists(file));
        const std::string damaged = c.damage(test::readFile(file));
        test::writeFile(file, damaged);

        restartAndContinue();
        EXPECT_EQ(MyPlayer::instance().items.Items.size(), stacksFirst)
            << "not the save before the damaged one";

        // Play on: the next two saves are whole again, as before the damage, and the damaged bytes are
        // kept beside them (set aside at the continue's own save or at the first save of play).
        SaveManager::instance()->SaveGame();
        EXPECT_TRUE(anySetAsideHolds(damaged)) << "the damaged bytes are gone";
        MyPlayer::instance().AddItemSilently("Blue_Lychee", 5);
        SaveManager::instance()->SaveGame();
    }
}

// A manifest naming files that are gone, with no copy before them either: each record falls back on
// its own, the others load, and the game plays.
TEST_F(ContinueDamagedSlotTest, AManifestPointingAtMissingFilesStillContinuesWithWhatIsThere) {
    playAndSaveTwice();
    for (const char* gone : {"stats", "statsOld", "chests", "chestsOld"}) {
        fs::remove(records() / (std::string(gone) + ".xml"));
    }
    restartAndContinue();
    EXPECT_EQ(MyPlayer::instance().items.Items.size(), stacksFirst + 1);
    EXPECT_GT(MyPlayer::instance().stats.GetStatValue(StatEnum::HP), 0);
}

// A temp record that reads but names a region this game does not have: continuing must not leave the
// player behind a loading screen that never goes.
TEST_F(ContinueDamagedSlotTest, ASavedRegionThatDoesNotExistContinuesOnTheFirstIsland) {
    playAndSaveTwice();
    auto temp = std::make_shared<Veldrin::Save::SaveTemp>(*ParseObjects::instance().Temp());
    temp->playerRegion = "Atlantis";
    ParseObjects::instance().Temp(temp);

    restartAndContinue();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(SceneIsland::instance->Region, "Island_1");
    EXPECT_EQ(MyPlayer::instance().items.Items.size(), stacksFirst + 1);
    EXPECT_TRUE(log.contains("Atlantis"));
}

}  // namespace
