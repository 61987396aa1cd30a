/*
 * Checks the player's settings along their whole path: MyGameManager reading and writing
 * preferences, the Settings page showing and changing them, and AverageFPS applying view distance
 * and fog to the camera and render settings. Values go through the shared singletons, so a page
 * test stores what it needs before open() builds the menu, and then drives the controls and reads
 * the result back from the store. Scene reloads, saving, ads and scene changes go through
 * SettingsFlowSeams, whose functions the tests replace with recorders. Some settings are held in
 * memory after the first read, so a value written straight into the preferences may count only
 * after restartEngine().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/AverageFPS.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/MApplication.h"
#include "game/core/MyGameManager.h"
#include "game/core/MyMusic.h"
#include "game/core/MySound.h"
#include "game/core/PanelOption.h"
#include "game/core/PanelSettings.h"
#include "game/core/RenderSeam.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SaveController.h"
#include "game/player/MyPlayer.h"
#include "game/services/DevToDevAnalytics.h"
#include "game/world/WeatherController.h"
#include "tests/engine/ui/UiBuild.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/UiDriver.h"

namespace {

// Keeps a copy of each event record it hears, so a test can check the number, order and contents
// after the events were raised. It is registered by address, so it has to be removed from Events
// before it goes out of scope.
template <class T>
struct Catcher {
    void On(T& record) { got.push_back(record); }
    std::vector<T> got;
};

class MyGameManagerTest : public test::HeadlessTest {};

TEST_F(MyGameManagerTest, QualityStartsFromTheScreenSizeAndStaysOnceStored) {
    struct Row {
        int w, h, level;
    };
    // The rows fit one rule, tested from the top, where either side is enough: width 1920 or
    // height 1080 gives 1, else 1334 or 750 gives 2, else 1280 or 720 gives 1, else 0. So 1100 x
    // 800 is 2 by its height alone, and 1333 x 1200 is 1 because the top band is tested first.
    const Row rows[] = {{1280, 720, 1},
                        {1334, 750, 2},
                        {1920, 1080, 1},
                        {1024, 600, 0},
                        {1100, 800, 2},
                        {1333, 1200, 1},
                        {1600, 900, 2},
                        {2560, 1000, 1},
                        // the edges of each band
                        {1279, 719, 0},
                        {1279, 720, 1},
                        {1280, 749, 1},
                        {1280, 750, 2},
                        {1333, 1079, 2},
                        {1333, 1080, 1},
                        {1334, 700, 2},
                        {1919, 1079, 2},
                        {1920, 1079, 1},
                        {1334, 1080, 1},
                        {1333, 700, 1}};
    for (const Row& r : rows) {
        EXPECT_EQ(MyGameManager::defaultQualityLevel(r.w, r.h), r.level) << r.w << " x " << r.h;
    }
    engine().device().setScreenSize(1024, 600);
    EXPECT_EQ(MyGameManager::qualityLevel(), 0);
    EXPECT_EQ(engine().prefs().getInt("qualityLevel", -1), 0) << "the first read stores its default";
    // This screen alone would give level 1, but the 0 stored for the smaller screen wins: the size
    // matters only while no level is stored.
    engine().device().setScreenSize(1920, 1080);
    EXPECT_EQ(MyGameManager::qualityLevel(), 0);
}

TEST_F(MyGameManagerTest, ViewDistanceStaysWithinTheSliderRange) {
    EXPECT_EQ(MyGameManager::cameraDistance(), MyGameManager::MaxCameraDistance)
        << "the default 400 lies above the maximum";
    // The setter clamps before it stores, so 50 goes into the preferences as 100, the lower end of
    // the range.
    MyGameManager::cameraDistance(50);
    EXPECT_EQ(engine().prefs().getInt("cameraDistance"), 100);
    engine().prefs().setInt("cameraDistance", 250);
    EXPECT_EQ(MyGameManager::cameraDistance(), 100) << "served from memory after the first read";

    // The restart drops the value held in memory, so this 500 is read from the preferences and
    // clamped to 300. The getter therefore has to clamp too, since a stored value need not have
    // come through the setter.
    engine().prefs().setInt("cameraDistance", 500);
    engine().prefs().save();
    restartEngine();
    EXPECT_EQ(MyGameManager::cameraDistance(), 300);
}

TEST_F(MyGameManagerTest, VolumeWritesKeepThePreviousValue) {
    // Two writes are needed: the second moves the 0.8 it replaces into the "Last" key and then
    // stores 0.3. If the setter wrote the new value first, the previous one would be lost.
    MyGameManager::soundVolume(0.8f);
    MyGameManager::soundVolume(0.3f);
    EXPECT_FLOAT_EQ(engine().prefs().getFloat("soundVolumeLast"), 0.8f);
    EXPECT_FLOAT_EQ(MyGameManager::soundVolume(), 0.3f);
    MyGameManager::musicVolume(0.6f);
    MyGameManager::musicVolume(0.2f);
    EXPECT_FLOAT_EQ(engine().prefs().getFloat("musicVolumeLast"), 0.6f);
    EXPECT_FALSE(engine().prefs().dirty()) << "every write is flushed";
}

TEST_F(MyGameManagerTest, AFreshInstallReadsEveryDefaultWithoutAWord) {
    EXPECT_EQ(MyGameManager::cameraSesitivity(), 50);
    EXPECT_EQ(MyGameManager::rateUs(), -1);
    EXPECT_FLOAT_EQ(MyGameManager::soundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(MyGameManager::musicVolume(), 1.0f);
    EXPECT_TRUE(MyGameManager::firstLaunchBegin());
    EXPECT_TRUE(MyGameManager::autoTarget());
    EXPECT_EQ(MyGameManager::language(), "");
    // The log has to stay empty here because a warning is kept for entries that exist with the
    // wrong type; a missing entry takes its default silently.
    EXPECT_TRUE(log.lines().empty()) << "an absent entry is not of the wrong type";
    MyGameManager::language("EN");
    EXPECT_FALSE(engine().prefs().dirty()) << "the language is flushed like every other setting";

    engine().prefs().setFloat("musicVolume", 7.0f);
    EXPECT_FLOAT_EQ(MyGameManager::musicVolume(), 1.0f) << "a stored volume out of range reads clamped";
}

TEST_F(MyGameManagerTest, FlagsAreStoredInvertedAndHeldInMemory) {
    EXPECT_TRUE(MyGameManager::autoTarget());
    EXPECT_TRUE(MyGameManager::fog());
    MyGameManager::autoTarget(false);
    // Off is stored as 1, so a missing entry leaves the flag on. Reading the stored number as the
    // flag itself would swap the two states.
    EXPECT_EQ(engine().prefs().getInt("autoTarget", -1), 1);
    // Writing 1 behind the getter's back turns fog off in the preferences only. The value in
    // memory stays true until the restart forces a new read, which then gives false.
    engine().prefs().setInt("fog", 1);
    EXPECT_TRUE(MyGameManager::fog()) << "read once";
    engine().prefs().save();
    restartEngine();
    EXPECT_FALSE(MyGameManager::autoTarget());
    EXPECT_FALSE(MyGameManager::fog());
    EXPECT_EQ(MyGameManager::rateUs(), -1);
}

// A hand-edited or older preference file: each setting of the wrong type reads its default with a
// line that names it, and the game keeps going.
TEST_F(MyGameManagerTest, APreferenceOfTheWrongTypeReadsItsDefault) {
    eng::Prefs& p = engine().prefs();
    p.setString("cameraSesitivity", "fast");
    p.setString("soundVolume", "loud");
    p.setInt(MyGameManager::kLanguageKey, 3);
    p.setString("autoTarget", "no");
    p.setFloat("rateUs", 4.5f);
    p.setString("qualityLevel", "high");
    // The unreadable quality level falls back to the screen's default, so the size is set to one
    // that gives 2, a result that can't be confused with level 0 or 1.
    engine().device().setScreenSize(1334, 750);

    struct Row {
        const char* key;
        std::function<bool()> readsDefault;
    };
    const Row rows[] = {
        {"cameraSesitivity", [] { return MyGameManager::cameraSesitivity() == 50; }},
        {"soundVolume", [] { return MyGameManager::soundVolume() == 1.0f; }},
        {"language", [] { return MyGameManager::language().empty(); }},
        {"autoTarget", [] { return MyGameManager::autoTarget(); }},
        {"rateUs", [] { return MyGameManager::rateUs() == -1; }},
        {"qualityLevel", [] { return MyGameManager::qualityLevel() == 2; }},
    };
    for (const Row& r : rows) {
        // Clearing the log for each row makes sure the line found below was written by this
        // setting's read and not by an earlier one.
        log.clear();
        EXPECT_TRUE(r.readsDefault()) << r.key;
        EXPECT_TRUE(log.contains(std::string("\"") + r.key + "\" is not")) << r.key;
    }
    EXPECT_EQ(p.getInt("qualityLevel", -1), 2) << "an unreadable level is replaced by the screen's";

    // A number of the other numeric kind is converted for a volume, so the integer 0 means silence
    // and not the default of 1.0. A whole-number setting is stricter: the 4.5 stored for rateUs
    // above is refused.
    p.setInt("musicVolume", 0);
    EXPECT_FLOAT_EQ(MyGameManager::musicVolume(), 0.0f) << "a whole-number volume still counts";
}

// The menu's template on a 1280 x 720 canvas with the Settings page open.
class PanelSettingsTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        MApplication::instance();  // made at start-up, as the logo scene does
        test::addSyntheticEventSystem();
        canvas = uitest::canvas(engine(), "Canvas", 1280, 720);
        // Counts the reloads instead of loading scenes, so tests can tell whether a change of
        // quality level asked for one.
        SettingsFlowSeams::instance().reloadExtraScenes = [this] { ++extraSceneReloads; };
        // KO is the last language in the button's cycle, so a test that starts here reaches the
        // wrap to the first language with one press.
        Localization::instance().SetLanguage("KO", false);
    }

    // Builds the menu and opens its Settings page. It is not part of SetUp because the page reads
    // the stored settings as it opens, so a test must first store what it wants shown. The page,
    // at() and flag() can be used only after this call.
    void open() {
        eng::GameObject* made = eng::Instantiate("prefabs/ui/PanelOption", canvas->transform());
        ASSERT_NE(made, nullptr);
        menu = made->GetComponent<PanelOption>();
        menu->Init();
        menu->ShowGroup(OptionTabs::Settings);
        page = menu->panelGroup[6]->GetComponent<PanelSettings>();
        ASSERT_NE(page, nullptr);
    }
    // Gives the full scene path of a control on the page, the form in which the click helpers look
    // it up.
    std::string at(const std::string& child) const {
        return menu->gameObject()->path() + "/Pages/PageSettings/" + child;
    }
    // The picture's name stands for the language shown; an image without a picture gives an empty
    // string.
    std::string flag() const { return page->imglang->sprite ? page->imglang->sprite->name() : ""; }

    eng::GameObject* canvas = nullptr;
    PanelOption* menu = nullptr;
    PanelSettings* page = nullptr;
    // Opening the page may add to this count, so tests compare against the value taken just after
    // open().
    int extraSceneReloads = 0;
};

TEST_F(PanelSettingsTest, OpeningThePageShowsTheStoredSettingsWithoutRewritingThem) {
    MyGameManager::musicVolume(0.4f);
    // The slider covers 10 to 200, so 105 sits at (105 - 10) / 190 = 0.5, the position expected
    // below.
    MyGameManager::cameraSesitivity(105);
    MyGameManager::autoTarget(false);
    MyPlayer::instance().difficult->difficult = Difficult::HARD;
    // The volume setter above has just written this key. With it deleted, its return after open()
    // would show that filling the slider had gone through the setter and replaced the player's
    // previous volume.
    engine().prefs().deleteKey("musicVolumeLast");
    engine().prefs().save();
    Catcher<EventCameraSesitivity> sensitivity;
    Events::instance().AddListener(&sensitivity, &Catcher<EventCameraSesitivity>::On);
    open();
    // Removed right after opening, so what was caught comes from the page opening. Only the last
    // record is checked, which leaves open how many times the value is announced.
    Events::instance().RemoveListener(&sensitivity, &Catcher<EventCameraSesitivity>::On);

    EXPECT_FLOAT_EQ(page->sliderMusic->value(), 0.4f);
    EXPECT_FLOAT_EQ(MyMusic::volume(), 0.4f);
    EXPECT_FLOAT_EQ(page->sliderSound->value(), 1.0f);
    EXPECT_FLOAT_EQ(page->sliderSensitivity->value(), 0.5f);
    EXPECT_FLOAT_EQ(page->sliderAutoDistance->value(), 1.0f) << "the default distance shows clamped";
    EXPECT_FALSE(page->toggleAutoTarget->isOn());
    EXPECT_TRUE(page->toggleHardcore->isOn());
    EXPECT_EQ(flag(), "KO");
    ASSERT_FALSE(sensitivity.got.empty());
    EXPECT_EQ(sensitivity.got.back().sesitivity, 105);
    EXPECT_FALSE(engine().prefs().hasKey("musicVolumeLast")) << "showing a value is not choosing it";
}

TEST_F(PanelSettingsTest, ReopeningThePageAtTheSameLevelReloadsNothing) {
    open();
    const int reloads = extraSceneReloads;
    // Switching the page off and on and then calling UpdateAll() refreshes the controls twice over
    // without a change of level, so the count has to stay where it was.
    menu->panelGroup[6]->SetActive(false);
    menu->panelGroup[6]->SetActive(true);
    page->UpdateAll();
    EXPECT_EQ(extraSceneReloads, reloads);
}

TEST_F(PanelSettingsTest, TheCloudToggleOnlyEverClearsTheSlotsCloudFile) {
    open();
    // The toggle works on the current slot, so the slot is chosen and given a file name before the
    // first press; that press then has something to clear.
    SaveController::SetCurrentSlot(1);
    SaveController::SetCloudFileName(1, "island-1");
    page->ToggleCloud();
    EXPECT_EQ(SaveController::GetCloudFileName(1), "");
    page->ToggleCloud();  // asks the picker, which never answers
    // Gives a late answer time to arrive; the name must still be empty afterwards, because the
    // toggle never fills it in by itself.
    step(1.0f);
    EXPECT_EQ(SaveController::GetCloudFileName(1), "");
}

TEST_F(PanelSettingsTest, QualityButtonsStepBetweenTheLevels) {
    // Starting from 2 makes the first energy-saving press a real change, so all six presses change
    // the level and each one accounts for one reload.
    MyGameManager::qualityLevel(2);
    open();
    const int reloadsAtOpen = extraSceneReloads;
    struct Row {
        const char* button;
        int level;
        bool energyMark, shadowMark;
    };
    // Each button goes to its own level, 0 or 2, from any other level and back to 1 when pressed
    // at its own. The walk is 2 to 0, 1, 2, 1, 0, 2, which covers both the return to 1 and the
    // direct jump from 0 to 2. Level 1 shows neither mark.
    const Row rows[] = {{"BtnEnergySaving", 0, true, false}, {"BtnEnergySaving", 1, false, false},
                        {"BtnShadows", 2, false, true},      {"BtnShadows", 1, false, false},
                        {"BtnEnergySaving", 0, true, false}, {"BtnShadows", 2, false, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        ASSERT_TRUE(test::clickButton(at(r.button)));
        // The level is held in three places: the stored setting, the engine's quality settings and
        // the render seam. A press has to keep them equal, or the picture would not match what the
        // page shows.
        EXPECT_EQ(MyGameManager::qualityLevel(), r.level);
        EXPECT_EQ(eng::QualitySettings::current().level, r.level);
        EXPECT_EQ(static_cast<int>(RenderSeam::instance().qualityLevel), r.level);
        EXPECT_EQ(page->checkmarkEnergySaving->activeSelf(), r.energyMark);
        EXPECT_EQ(page->checkmarkShadows->activeSelf(), r.shadowMark);
    }
    EXPECT_EQ(extraSceneReloads - reloadsAtOpen, 6) << "each change of level reloads the extra scenes";
}

TEST_F(PanelSettingsTest, SlidersStoreAndApplyTheirValues) {
    // A tagged main camera and an AverageFPS view are present, so the distance slider can reach
    // the far clip plane as well as the store. The frame lets the view start before the page
    // opens.
    eng::GameObject* eye = eng::GameObject::Create("Main Camera");
    eye->setTag(eng::Camera::kMainCameraTag);
    eng::Camera* camera = eye->AddComponent<eng::Camera>();
    eng::GameObject* view = eng::GameObject::Create("AverageFPS");
    view->AddComponent<AverageFPS>();
    frames(1);
    open();
    Catcher<EventCameraSesitivity> sensitivity;
    Catcher<EventChangeCameraDistance> distance;
    // The listeners are added after open(), because opening announces the sensitivity by itself
    // and would spoil the exact counts below.
    Events::instance().AddListener(&sensitivity, &Catcher<EventCameraSesitivity>::On);
    Events::instance().AddListener(&distance, &Catcher<EventChangeCameraDistance>::On);

    // The value is 10 + 190 * 0.9995 = 199.905, stored as 199; rounding would give 200.
    page->sliderSensitivity->setValue(0.9995f);
    EXPECT_EQ(MyGameManager::cameraSesitivity(), 199) << "the slider's step is cut, not rounded";
    page->sliderSensitivity->setValue(0.5f);
    // The range is 100 to 300, so the middle gives 100 + 0.5 * 200 = 200, which must reach the
    // store, the camera's far clip plane and the event alike.
    page->sliderAutoDistance->setValue(0.5f);
    page->sliderMusic->setValue(0.25f);
    ASSERT_TRUE(test::clickButton(at("SliderSound")));  // a press at its middle

    EXPECT_EQ(MyGameManager::cameraSesitivity(), 105);
    ASSERT_EQ(sensitivity.got.size(), 2u);
    EXPECT_EQ(sensitivity.got[0].sesitivity, 199);
    EXPECT_EQ(sensitivity.got[1].sesitivity, 105);
    EXPECT_EQ(MyGameManager::cameraDistance(), 200);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 200);
    EXPECT_FLOAT_EQ(eng::QualitySettings::current().shadowDistance, 50);
    ASSERT_EQ(distance.got.size(), 1u);
    EXPECT_EQ(distance.got[0].Distance, 200);
    EXPECT_FLOAT_EQ(MyMusic::volume(), 0.25f);
    EXPECT_FLOAT_EQ(MyGameManager::musicVolume(), 0.25f);
    // The press lands on a screen position and not on an exact value, so the result is compared
    // with a small tolerance.
    EXPECT_NEAR(MySound::volume(), 0.5f, 0.01f);
    EXPECT_NEAR(MyGameManager::soundVolume(), 0.5f, 0.01f);
    Events::instance().RemoveListener(&sensitivity, &Catcher<EventCameraSesitivity>::On);
    Events::instance().RemoveListener(&distance, &Catcher<EventChangeCameraDistance>::On);
}

TEST_F(PanelSettingsTest, TheDistanceSliderOutsideARegionStillStoresTheChoice) {
    open();
    // No camera and no AverageFPS exist here, so only the store can take the value: 100 + 0.25 *
    // 200 = 150.
    page->sliderAutoDistance->setValue(0.25f);
    EXPECT_EQ(MyGameManager::cameraDistance(), 150);
    EXPECT_EQ(engine().prefs().getInt("cameraDistance"), 150);
}

TEST_F(PanelSettingsTest, TogglesFlipAutoTargetAndDifficulty) {
    open();
    // Auto-target is on by default, so one click turns it off. The hardcore toggle writes to the
    // player's difficulty and not to MyGameManager, and is clicked twice to cover both directions.
    ASSERT_TRUE(test::clickToggle(at("ToggleAutoTarget")));
    EXPECT_FALSE(MyGameManager::autoTarget());
    ASSERT_TRUE(test::clickToggle(at("ToggleHardcore")));
    EXPECT_EQ(MyPlayer::instance().difficult->difficult, Difficult::HARD);
    ASSERT_TRUE(test::clickToggle(at("ToggleHardcore")));
    EXPECT_EQ(MyPlayer::instance().difficult->difficult, Difficult::EASY);
}

TEST_F(PanelSettingsTest, LanguageButtonCyclesTheOfferedLanguages) {
    int dropped = 0;
    SettingsFlowSeams::instance().dropLanguageTables = [&dropped] { ++dropped; };
    open();
    ASSERT_EQ(flag(), "KO");
    ASSERT_TRUE(test::clickButton(at("BtnLanguage")));
    EXPECT_EQ(dropped, 1) << "the texts that follow the language are dropped";
    EXPECT_EQ(Localization::instance().Lang, Localization::LocalizationLanguage::RU)
        << "the last wraps to the first";
    EXPECT_EQ(MyGameManager::language(), "RU");
    EXPECT_EQ(flag(), "RU");
    ASSERT_TRUE(test::clickButton(at("BtnLanguage")));
    EXPECT_EQ(MyGameManager::language(), "EN");

    // The button steps from the picture shown, not from the stored language. With EN stored and no
    // picture it goes to RU, the start of the cycle, and not to whatever follows EN.
    page->imglang->setSprite(nullptr);
    ASSERT_TRUE(test::clickButton(at("BtnLanguage")));
    EXPECT_EQ(MyGameManager::language(), "RU") << "an unknown picture starts from the first language";
}

TEST_F(PanelSettingsTest, SaveAndExitLeavesOnlyAfterTheSave) {
    open();
    // This press finds nothing that can save, so it must neither leave the game nor block later
    // presses: the same button works below once a save function is in place.
    ASSERT_TRUE(test::clickButton(at("BtnSaveAndExit")));
    EXPECT_TRUE(menu->gameObject()->activeSelf()) << "without a save manager the game stays";
    EXPECT_TRUE(log.contains("saving is not available"));

    // All the recorders write to this one list, so the comparison also checks the order between
    // the ad, the analytics event, the save and the scene change.
    std::vector<std::string> steps;
    std::function<void()> afterSave;
    SettingsFlowSeams& seams = SettingsFlowSeams::instance();
    seams.showInterstitial = [&](const std::string& placement) { steps.push_back("ad " + placement); };
    seams.saveData = [&](std::function<void()> done) {
        steps.push_back("save");
        // The completion is kept and not called, which holds the save in progress so that the
        // second press and the still open menu can be checked.
        afterSave = std::move(done);
    };
    seams.loadThroughLoader = [&](const std::string& next) { steps.push_back("load " + next); };
    DevToDevAnalytics::SetOutletForTests(
        [&](const std::string& name, const std::map<std::string, std::string>&) { steps.push_back(name); });
    ASSERT_TRUE(test::clickButton(at("BtnSaveAndExit")));
    ASSERT_TRUE(test::clickButton(at("BtnSaveAndExit")));
    EXPECT_EQ(steps, (std::vector<std::string>{"ad Save_And_Exit", "SAVE_AND_EXIT", "save"}))
        << "a second press while saving";
    EXPECT_TRUE(menu->gameObject()->activeSelf()) << "nothing leaves before the save is done";
    ASSERT_TRUE(afterSave);
    // Finishing the save is what hides the menu and loads the Menu scene. Leaving any earlier
    // could drop the scene while the save is still being written.
    afterSave();
    EXPECT_EQ(steps.back(), "load Menu");
    EXPECT_FALSE(menu->gameObject()->activeSelf());
}

// An island object with weather and view, plus a tagged main camera. The camera exists and the
// weather is linked by hand before the first frame, in which the view takes the stored distance
// and sets the far clip plane.
class AverageFPSTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        eng::GameObject* eye = eng::GameObject::Create("Main Camera");
        eye->setTag(eng::Camera::kMainCameraTag);
        camera = eye->AddComponent<eng::Camera>();
        eng::GameObject* object = eng::GameObject::Create("Island");
        weather = object->AddComponent<WeatherController>();
        view = object->AddComponent<AverageFPS>();
        view->weater = weather;
        frames(1);
    }
    eng::Camera* camera = nullptr;
    WeatherController* weather = nullptr;
    AverageFPS* view = nullptr;
};

TEST_F(AverageFPSTest, FogEasesTowardTheWeather) {
    eng::RenderSettings& fog = eng::RenderSettings::current();
    fog.fog = true;
    weather->Weather = WeatherKind::Dust;
    // Each call moves the fog's end by this share of the remaining way. The numbers imply an end
    // of 400 for dust: 1000 - 0.25 * 600 = 850, then 850 - 0.25 * 450 = 737.5.
    weather->FadeTime = 0.25f;
    fog.fogEndDistance = 1000;
    view->UpdateFog();
    EXPECT_FLOAT_EQ(fog.fogEndDistance, 850);
    view->UpdateFog();
    EXPECT_FLOAT_EQ(fog.fogEndDistance, 737.5f);

    weather->Weather = WeatherKind::Clear;
    weather->FadeTime = 3;  // more than a whole step counts as one
    // In clear weather the fog follows the view distance, starting at 0.6 and ending at 1.2 times
    // it: 120 and 240 for 200. With the step capped at 1, one call arrives exactly and doesn't
    // overshoot.
    view->SetCameraDistance(200);
    view->UpdateFog();
    EXPECT_FLOAT_EQ(fog.fogStartDistance, 120);
    EXPECT_FLOAT_EQ(fog.fogEndDistance, 240);

    // Both kinds bring start and end to 0, in a single call because FadeTime is still 3. The fog
    // amount then has a zero-length range to divide by, so it is checked at, near and far from the
    // camera for a finite result.
    for (WeatherKind kind : {WeatherKind::Storm, WeatherKind::Custom}) {
        weather->Weather = kind;
        view->UpdateFog();
        EXPECT_EQ(fog.fogStartDistance, 0);
        EXPECT_EQ(fog.fogEndDistance, 0);
        for (float d : {0.0f, 1.0f, 250.0f}) {
            const float amount = fog.fogAmount(d);
            EXPECT_TRUE(std::isfinite(amount));
            EXPECT_EQ(amount, 1.0f) << "start equal to end is full fog";
        }
    }
    EXPECT_TRUE(fog.fog);

    // The player's setting overrides the weather: the next update switches fog off even though the
    // storm settings are still in place.
    MyGameManager::fog(false);
    view->UpdateFog();
    EXPECT_FALSE(fog.fog);
}

TEST_F(AverageFPSTest, ViewDistanceIsClampedAndNeedsACamera) {
    EXPECT_EQ(view->cameraDistance, 300) << "the island starts at the stored distance, clamped";
    EXPECT_FLOAT_EQ(camera->farClipPlane, 300);
    // SetCameraDistance limits the value to 100 to 300 and stores the limited one, so 500 becomes
    // 300 and 50 becomes 100, on the camera as well.
    view->SetCameraDistance(500);
    EXPECT_EQ(MyGameManager::cameraDistance(), 300);
    EXPECT_EQ(engine().prefs().getInt("cameraDistance"), 300);
    view->SetCameraDistance(50);
    EXPECT_EQ(MyGameManager::cameraDistance(), 100);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 100);
    // Setting the far clip plane directly has its own upper limit of 20000 and is not held to the
    // view distance range.
    view->SetMainCameraFarClipPlane(50000);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 20000);

    // A camera on an inactive object doesn't count as the main camera, so the call has nothing to
    // change and the earlier 20000 stays.
    camera->gameObject()->SetActive(false);
    view->SetMainCameraFarClipPlane(20);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 20000) << "no camera, nothing changed";
}

TEST_F(AverageFPSTest, TheFarClipFollowsTheMainCameraWhenTheRememberedOneGoes) {
    view->SetMainCameraFarClipPlane(150);
    ASSERT_FLOAT_EQ(camera->farClipPlane, 150);

    // A second main camera takes over only once the first is gone; an untagged one never does.
    eng::GameObject* side = eng::GameObject::Create("Side Camera");
    eng::Camera* untagged = side->AddComponent<eng::Camera>();
    eng::GameObject* spare = eng::GameObject::Create("Spare Camera");
    spare->setTag(eng::Camera::kMainCameraTag);
    eng::Camera* next = spare->AddComponent<eng::Camera>();
    // Two cameras now carry the main tag, and the one already in use keeps receiving the value;
    // the spare stays at 1000, the value it was created with.
    view->SetMainCameraFarClipPlane(120);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 120);
    EXPECT_FLOAT_EQ(next->farClipPlane, 1000);

    eng::Destroy(camera->gameObject());
    // The frame lets the destruction take effect before the next call, which must notice that the
    // remembered camera is gone and look up the tagged one again.
    frames(1);
    view->SetMainCameraFarClipPlane(110);
    EXPECT_FLOAT_EQ(next->farClipPlane, 110);
    EXPECT_FLOAT_EQ(untagged->farClipPlane, 1000);
}

}  // namespace
