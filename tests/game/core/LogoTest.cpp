#include "game/core/Logo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/PanelSettings.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneLoading.h"
#include "game/core/WorldEvents.h"
#include "game/services/GDPRCanvas.h"
#include "game/services/MyAppodeal.h"
#include "game/services/Settings.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using TRV::GDPR::GDPRCanvas;

// The real first scene. The scene after the loading scene is set by each test, so that what the menu
// holds does not matter here.
class LogoTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        engine().device().setScreenSize(1280, 720);
    }
    void storeConsentChoice() {
        engine().prefs().setInt(TRV::GDPR::Settings::kFirstKey, 1);
        engine().prefs().save();
    }
    bool loaded(const char* scene) { return engine().scenes().IsLoaded(scene); }
    bool loadingScreenShows() {
        SceneLoading* loading = SceneLoading::instance();
        return loading && loading->sceneLoading && loading->sceneLoading->activeInHierarchy();
    }
    template <class T>
    std::size_t live() {
        std::size_t n = 0;
        for (T* found : eng::FindObjectsOfType<T>(true)) {
            n += !found->gameObject()->destroyRequested();
        }
        return n;
    }
};

TEST_F(LogoTest, WithAStoredChoiceTheLoadingSceneComesThreeSecondsAfterTheLogoWithoutTheConsentScreen) {
    storeConsentChoice();
    SceneLoader::NextScene = "NoSuchScene";
    ASSERT_TRUE(loadScene("Logo"));
    step(2.9f);
    EXPECT_FALSE(loaded("SceneLoader"));
    EXPECT_FALSE(loadingScreenShows());
    EXPECT_FALSE(MyAppodeal::Service().isInitialized()) << "the ads start after the consent step";

    step(0.2f);
    EXPECT_TRUE(loaded("SceneLoader"));
    EXPECT_FALSE(loaded("Logo"));
    EXPECT_FALSE(GDPRCanvas::isShow());
    EXPECT_TRUE(MyAppodeal::Service().isInitialized());

    // A next scene that does not exist: said in the log, and the player is taken back to the main
    // menu instead of being left behind the loading screen.
    frames(3);
    EXPECT_TRUE(log.contains("SceneLoader: cannot go on to \"NoSuchScene\""));
    for (int i = 0; i < 30 && !loaded("UI_Menu"); ++i) {
        frames(1);
    }
    EXPECT_TRUE(loaded("Menu"));
    EXPECT_TRUE(loaded("UI_Menu"));
    EXPECT_EQ(SceneLoader::NextScene, "Menu");
    EXPECT_FALSE(loadingScreenShows()) << "the menu's interface hides the loading screen";
}

TEST_F(LogoTest, WithoutAChoiceTheConsentScreenShowsAndItsOkLeadsOn) {
    SceneLoader::NextScene = "NoSuchScene";
    ASSERT_TRUE(loadScene("Logo"));
    step(3.1f);
    EXPECT_TRUE(GDPRCanvas::isShow());
    step(5.0f);
    EXPECT_FALSE(loaded("SceneLoader")) << "the game waits for the player";
    EXPECT_FALSE(MyAppodeal::Service().isInitialized());

    ASSERT_TRUE(test::clickButton("GDPRCanvas(Clone)/PanelPrivacy/BtnNext"));
    ASSERT_TRUE(test::clickButton("GDPRCanvas(Clone)/PanelGDPR/BtnAccept"));
    ASSERT_TRUE(test::clickButton("GDPRCanvas(Clone)/PanelGDPR/BtnOk"));
    frames(2);
    EXPECT_TRUE(loaded("SceneLoader"));
    EXPECT_TRUE(MyAppodeal::Service().isInitialized());
    EXPECT_TRUE(MyAppodeal::Service().consent()) << "the ads start with the choice just made";
}

// Going round to the first scene again keeps one loading screen and one main-thread queue; the loaded
// interface hides the screen, and its spinner turns every frame.
TEST_F(LogoTest, TheLoadingScreenStaysOneAcrossReturnsAndHidesWhenTheInterfaceHasLoaded) {
    storeConsentChoice();
    SceneLoader::NextScene = "Logo";
    ASSERT_TRUE(loadScene("Logo"));
    frames(1);
    SceneLoading* first = SceneLoading::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(loadingScreenShows());

    step(3.5f);  // the logo, the loading scene, the logo again
    EXPECT_TRUE(loaded("Logo"));
    frames(2);
    EXPECT_EQ(SceneLoading::instance(), first);
    EXPECT_EQ(live<SceneLoading>(), 1u);
    EXPECT_EQ(live<DoOnMainThread>(), 1u);
    ASSERT_TRUE(loadingScreenShows());

    const float before = first->loader->localEulerAngles().z;
    frames(2);
    const float turned = std::fmod(first->loader->localEulerAngles().z - before + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 20.0f, 0.01f) << "10 degrees a frame";

    WorldEvents::UIIsLoaded();
    EXPECT_FALSE(loadingScreenShows());
}

}  // namespace
