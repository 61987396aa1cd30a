#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/core/Localization.h"
#include "game/core/PanelMenu.h"
#include "game/core/QualityManager.h"
#include "game/core/SceneLoadManager.h"
#include "game/core/SceneLoader.h"
#include "game/persistence/SaveController.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/OlderSaveBytes.h"

namespace test {

// The shipped content with an inert "SceneLoader" scene in place of the real transition scene, so
// that starting a game stops at the hand-over.
class MenuContent {
public:
    MenuContent() {
        dir_.linkContentWithout("scenes", "SceneLoader.xml");
        dir_.write("scenes/SceneLoader.xml", R"(<scene><object name="TransitionFixture"/></scene>)");
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
};

// The menu started as the game starts it: "Menu" loaded, then its three scenes, on a 1280 x 720 screen.
class MenuTest : public HeadlessTest {
protected:
    std::optional<std::filesystem::path> contentDir() const override { return content_.path(); }

    void SetUp() override {
        HeadlessTest::SetUp();
        engine().device().setScreenSize(1280, 720);
        Localization::instance().SetLanguage("EN", false);
        QualityManager::isLow = false;
        SaveController::ResetCache();
        SceneLoader::NextScene = "Menu";
        SceneLoader::LoadedInMenu = false;
        SceneLoadManager::IsNewGame = false;
        SceneLoadManager::NewGameSlot = -1;
        SceneLoadManager::NewGameDifficult = Difficult::EASY;
    }
    void TearDown() override {
        QualityManager::isLow = false;
        SaveController::ResetCache();
        HeadlessTest::TearDown();
    }

    // Loads "Menu" and steps until its three scenes are in; the menu window then shows.
    void startMenu() {
        ASSERT_TRUE(loadScene("Menu"));
        for (int i = 0; i < 10 && !allMenuScenesLoaded(); ++i) {
            frames(1);
        }
        ASSERT_TRUE(allMenuScenesLoaded());
        frames(1);
        ASSERT_NE(menu(), nullptr);
    }
    bool allMenuScenesLoaded() const {
        auto& scenes = eng::Engine::instance().scenes();
        return scenes.IsLoaded("UI_Menu") && scenes.IsLoaded("UI_Other") && scenes.IsLoaded("UI_Offer");
    }
    static PanelMenu* menu() {
        eng::GameObject* object = eng::GameObject::Find("Canvas/PanelMenu");
        return object ? object->GetComponent<PanelMenu>() : nullptr;
    }
    static bool active(const std::string& path) {
        eng::GameObject* object = eng::GameObject::Find(path);
        return object && object->activeInHierarchy();
    }
    // The hand-over to the transition scene happened on the last frame.
    bool handedOver() {
        frames(1);
        return eng::Engine::instance().scenes().IsLoaded("SceneLoader");
    }
    // The world type's slot, as a finished game of that type leaves it.
    static void setSlot(bool pixel, int slot) {
        const bool was = QualityManager::isLow;
        QualityManager::isLow = pixel;
        SaveController::SetCurrentSlot(slot);
        QualityManager::isLow = was;
    }
    static void writeOlderSave(int slot, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path file = SaveController::GetPathData(slot);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    MenuContent content_;
};

}  // namespace test
