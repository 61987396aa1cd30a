/*
 * Covers what the first read of MApplication sets going: frame rate, time scale, language,
 * volumes, session count and the hooks that the settings use. Start-up takes its input from the
 * preferences and the device, so a test stores those values first and only then asks for the
 * instance. Other tests follow the screen centre through resizes, and the menu and pause switches
 * through to the camera's far clip plane. A recording analytics outlet, shared by the fixture,
 * shows how many sessions were started.
 */
#include "game/core/MApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/core/AverageFPS.h"
#include "game/core/Localization.h"
#include "game/core/MyGameManager.h"
#include "game/core/MyMusic.h"
#include "game/core/MySound.h"
#include "game/core/PanelSettings.h"
#include "game/core/RenderSeam.h"
#include "game/player/MyPlayer.h"
#include "game/services/DevToDevAnalytics.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/RecordingAnalyticsOutlet.h"

namespace {

class MApplicationTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        DevToDevAnalytics::SetOutlet(analytics);
        engine().scenes().CreateScene("Main");
    }
    // The outlet is taken away before the engine goes down, so events sent during the teardown do
    // not reach this test's recorder.
    void TearDown() override {
        DevToDevAnalytics::SetOutlet(nullptr);
        test::HeadlessTest::TearDown();
    }
    // What a previous run left in the preferences, and a clock the start-up must overrule.
    void storedSettings() {
        eng::Prefs& p = engine().prefs();
        // With no stored number this is a first session, which start-up is expected to store as 0.
        p.deleteKey("SESSION_NUMBER");
        p.setString(MyGameManager::kLanguageKey, "TH");
        p.setFloat("soundVolume", 0.25f);
        p.setFloat("musicVolume", 0.75f);
        eng::Time::setTimeScale(0.5f);
        // Both sides are odd so that rounding shows: 1281 / 2 is 640.5 and must become 640, and
        // 719 / 2 is 359.5 and must become 359.
        engine().device().setScreenSize(1281, 719);
    }
    int sessionStarts() const {
        int n = 0;
        for (const auto& e : analytics->events) {
            n += e.name == "LAUNCH_SESSION_START";
        }
        return n;
    }

    std::shared_ptr<test::RecordingAnalyticsOutlet> analytics =
        std::make_shared<test::RecordingAnalyticsOutlet>();
};

// Whichever path reads it first, the start-up settings run once and later reads get the same object.
TEST_F(MApplicationTest, TheFirstReadFromAnyPathStartsTheApplicationOnce) {
    struct Path {
        const char* name;
        void (*read)();
    };
    const Path paths[] = {
        {"direct", [] { MApplication::instance(); }},
        {"player model", [] { MyPlayer::instance(); }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // Each path needs a fresh engine, otherwise the second one would find the application
        // already started. The recorder outlives the restart, so it is plugged in again and its
        // events are cleared.
        restartEngine();
        DevToDevAnalytics::SetOutlet(analytics);
        analytics->events.clear();
        // Must come before the read, because start-up takes these values in only once.
        storedSettings();

        path.read();
        MApplication* first = MApplication::instance();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(eng::Time::targetFrameRate(), 30);
        EXPECT_LT(eng::Time::sleepTimeout(), 0) << "the screen never sleeps";
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(first->ScreenCenter.x, 640.0f) << "whole pixels";
        EXPECT_FLOAT_EQ(first->ScreenCenter.y, 359.0f);
        EXPECT_EQ(Localization::instance().Lang, Localization::LocalizationLanguage::TH);
        EXPECT_EQ(engine().prefs().getString(MyGameManager::kLanguageKey, ""), "TH") << "nothing stored back";
        EXPECT_FLOAT_EQ(MySound::volume(), 0.25f);
        EXPECT_FLOAT_EQ(MyMusic::volume(), 0.75f);
        // The default of -1 tells a missing key apart from a stored 0.
        EXPECT_EQ(engine().prefs().getInt("SESSION_NUMBER", -1), 0);

        // Used as a probe: start-up sets the scale to 1, so a second run would overwrite this 0.5.
        eng::Time::setTimeScale(0.5f);
        EXPECT_EQ(MApplication::instance(), first);
        MyPlayer::instance();
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f) << "a later read runs nothing again";
        EXPECT_EQ(sessionStarts(), 1);
    }
}

TEST_F(MApplicationTest, AnEmptyStoredLanguageMeansTheSystemOne) {
    engine().device().setLanguageForTests(eng::SystemLanguage::Korean);
    MApplication::instance();
    EXPECT_EQ(Localization::instance().Lang, Localization::LocalizationLanguage::KO);
    // The language taken from the system is used but not stored, so a later change of the system
    // language can still take effect.
    EXPECT_FALSE(engine().prefs().hasKey(MyGameManager::kLanguageKey));
}

TEST_F(MApplicationTest, TheScreenCentreFollowsResizesAndIgnoresAZeroSize) {
    engine().device().setScreenSize(1280, 720);
    MApplication* app = MApplication::instance();
    // 801 / 2 and 601 / 2 are cut to 400 and 300.
    engine().device().setScreenSize(801, 601);
    EXPECT_FLOAT_EQ(app->ScreenCenter.x, 400.0f);
    EXPECT_FLOAT_EQ(app->ScreenCenter.y, 300.0f);
    // A zero in either direction leaves the last centre standing: both sides, then the height
    // alone, then the width alone through a direct call.
    engine().device().setScreenSize(0, 0);
    engine().device().setScreenSize(1024, 0);
    app->UpdateScreenCenter(0, 768);
    EXPECT_FLOAT_EQ(app->ScreenCenter.x, 400.0f);
    EXPECT_FLOAT_EQ(app->ScreenCenter.y, 300.0f);

    // A replaced object follows too; the first one's listener does not outlive it.
    MApplication::setInstance(std::make_unique<MApplication>());
    engine().device().setScreenSize(640, 480);
    EXPECT_FLOAT_EQ(MApplication::instance()->ScreenCenter.x, 320.0f);
}

TEST_F(MApplicationTest, TheSwitchesSetTheFarClipThroughTheIslandOnlyWhenThereIsOne) {
    // The stored view distance, which the far clip plane returns to when the menu or the pause
    // ends.
    MyGameManager::cameraDistance(250);
    eng::GameObject* eye = eng::GameObject::Create("Main Camera");
    eye->setTag(eng::Camera::kMainCameraTag);
    eng::Camera* camera = eye->AddComponent<eng::Camera>();
    // A value that none of the switches sets, so any write to the camera would show.
    camera->farClipPlane = 777;

    // The main menu: no region root, the camera is left alone.
    MApplication::fullMenu(true);
    MApplication::pause(true);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 777.0f);
    EXPECT_TRUE(MApplication::fullMenu());
    EXPECT_TRUE(MApplication::pause());
    // Both flags are put back, so the rows below start with the menu closed and the game running.
    MApplication::pause(false);
    MApplication::fullMenu(false);

    eng::GameObject* root = eng::GameObject::Create("Island");
    SceneIsland* island = root->AddComponent<SceneIsland>();
    island->averageFPS = eng::Ref<AverageFPS>(root->AddComponent<AverageFPS>());

    struct Row {
        const char* what;
        void (*write)();
        float farClip;
    };
    // The rows run in order, each from the state the previous one left. The open menu pulls the
    // far clip in to 5 and a pause to 20, while closing either restores the stored 250. Repeating
    // a write must give the same distance.
    const Row rows[] = {
        {"full menu", [] { MApplication::fullMenu(true); }, 5},
        {"full menu again", [] { MApplication::fullMenu(true); }, 5},
        {"full menu closed", [] { MApplication::fullMenu(false); }, 250},
        {"closed again", [] { MApplication::fullMenu(false); }, 250},
        {"pause", [] { MApplication::pause(true); }, 20},
        {"unpause", [] { MApplication::pause(false); }, 250},
    };
    for (const Row& row : rows) {
        row.write();
        EXPECT_FLOAT_EQ(camera->farClipPlane, row.farClip) << row.what;
    }

    // A teardown without a main camera: the flag still changes, the camera is not touched.
    camera->setEnabled(false);
    camera->farClipPlane = 777;
    EXPECT_FALSE(RenderSeam::instance().hasMainCamera);
    MApplication::fullMenu(true);
    EXPECT_TRUE(MApplication::fullMenu());
    EXPECT_FLOAT_EQ(camera->farClipPlane, 777.0f);
}

TEST_F(MApplicationTest, StartUpPlugsTheSceneFlowIntoTheSettingsButKeepsSeamsAlreadySet) {
    int reloads = 0;
    // Set before the first read of the instance, so start-up finds this seam taken and may fill
    // only the empty ones. The counter proves that this function, and not a replacement, is the
    // one called.
    SettingsFlowSeams::instance().reloadExtraScenes = [&reloads] { ++reloads; };
    MApplication::instance();
    SettingsFlowSeams& seams = SettingsFlowSeams::instance();
    ASSERT_TRUE(seams.reloadExtraScenes);
    seams.reloadExtraScenes();
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(seams.loadThroughLoader);
    EXPECT_TRUE(seams.showInterstitial);
}

}  // namespace
