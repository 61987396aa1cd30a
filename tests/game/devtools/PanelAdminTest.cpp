/*
 * Checks the developer panel in two ways: its static helpers for reading and limiting input
 * directly, and its buttons, sliders, lists and toggles on the loaded island. The island fixture
 * chooses the build kind, loads Island_1, waits for its UI scenes and then fetches the panel from
 * SceneOther. Tests set a control's value, call the matching button method where there is one, and
 * read the effect from the player, the balance, the sky or the weather. A derived fixture repeats
 * the setup as a player's build, where the panel must stay shut.
 */
#include "game/devtools/PanelAdmin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SkyDome.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/Balance.h"
#include "game/core/BuildSettings.h"
#include "game/core/Events.h"
#include "game/core/SceneOther.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SavePlayerItems.h"
#include "game/player/JoystickController.h"
#include "game/player/MyPlayer.h"
#include "game/player/UserControlPerson.h"
#include "game/world/SceneIsland.h"
#include "game/world/WeatherUpdateer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Counts the player events the panel's handlers raise.
struct PlayerEvents {
    // Listeners are registered with this object's address, so the destructor has to remove exactly
    // the ones added here. A test creates the object just before the action it measures, which
    // keeps earlier events out of the counts.
    PlayerEvents() {
        Events::instance().AddListener(this, &PlayerEvents::OnDie);
        Events::instance().AddListener(this, &PlayerEvents::OnHP);
        Events::instance().AddListener(this, &PlayerEvents::OnTeleport);
    }
    ~PlayerEvents() {
        Events::instance().RemoveListener(this, &PlayerEvents::OnDie);
        Events::instance().RemoveListener(this, &PlayerEvents::OnHP);
        Events::instance().RemoveListener(this, &PlayerEvents::OnTeleport);
    }
    // A copy would never have been registered, yet its destructor would still try to remove
    // listeners, so copying is ruled out.
    PlayerEvents(const PlayerEvents&) = delete;
    PlayerEvents& operator=(const PlayerEvents&) = delete;
    void OnDie(EventPlayerDie&) { ++deaths; }
    void OnHP(EventUpdateHP&) { ++hp; }
    void OnTeleport(EventPlayerTeleport&) { ++teleports; }
    int deaths = 0;
    int hp = 0;
    int teleports = 0;
};

TEST(PanelAdminRules, FieldsClampAndWrap) {
    // At most 100 stacks beyond the bag's room: 2^31 would otherwise count its cells for ever.
    EXPECT_EQ(PanelAdmin::ClampAddCount(std::int64_t{1} << 31, 5, 1), 105);
    EXPECT_EQ(PanelAdmin::ClampAddCount(std::int64_t{1} << 31, 0, 50), 5000);
    EXPECT_EQ(PanelAdmin::ClampAddCount(7, 3, 1), 7);
    // With the largest int as room, the limit itself no longer fits an int. The result has to stop
    // at the int maximum instead of wrapping round to a negative count.
    EXPECT_EQ(PanelAdmin::ClampAddCount(std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<int>::max(), 99),
              std::numeric_limits<int>::max());

    // The second argument is the lower bound and 500 the upper one: 3 is raised to 10, 40 stays,
    // and 100000 is cut to 500.
    EXPECT_EQ(PanelAdmin::ClampBagSize(3, 10), 10);
    EXPECT_EQ(PanelAdmin::ClampBagSize(40, 10), 40);
    EXPECT_EQ(PanelAdmin::ClampBagSize(100000, 10), 500);
    EXPECT_EQ(PanelAdmin::ClampBagSize(-5, 0), 0);

    // Hours wrap into the range from 0 up to but not including 24. The last pair is the delicate
    // one: -1e-9 + 24 rounds to 24 as a float, which must come out as 0.
    const std::pair<double, float> hours[] = {{13.5, 13.5f}, {25, 1}, {-1, 23}, {48, 0}, {-1e-9, 0}};
    for (const auto& [in, out] : hours) {
        ASSERT_TRUE(PanelAdmin::WrapHour(in)) << in;
        EXPECT_FLOAT_EQ(*PanelAdmin::WrapHour(in), out) << in;
    }
    for (double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(PanelAdmin::WrapHour(bad));
    }

    // A comma counts as the decimal point. Exponents and trailing letters are refused, so "1e3" is
    // no number here.
    EXPECT_EQ(PanelAdmin::ParseDecimal("13,5"), 13.5);
    EXPECT_EQ(PanelAdmin::ParseDecimal("7"), 7.0);
    for (const char* bad : {"", "abc", "1,2,3", "12h", "1e3"}) {
        EXPECT_FALSE(PanelAdmin::ParseDecimal(bad)) << bad;
    }
    EXPECT_EQ(PanelAdmin::ParseWhole("-40"), -40);
    // The result is wider than an int, so a count too large for an int can still be read and then
    // limited by ClampAddCount. Only text beyond 64 bits, such as the twenty nines below, is
    // refused.
    EXPECT_EQ(PanelAdmin::ParseWhole("2147483648"), std::int64_t{1} << 31);
    for (const char* bad : {"", "12.5", "ten", "99999999999999999999", " 4"}) {
        EXPECT_FALSE(PanelAdmin::ParseWhole(bad)) << bad;
    }
    // Past 2^24 a float wallet no longer changes by a price of 20.
    EXPECT_EQ(PanelAdmin::WalletAmount(16777216), 16777216.0f);
    EXPECT_EQ(PanelAdmin::WalletAmount(-40), -40.0f);
    EXPECT_FALSE(PanelAdmin::WalletAmount(16777217));
    EXPECT_FALSE(PanelAdmin::WalletAmount(99999999999));
    EXPECT_EQ(PanelAdmin::PointCaption({1.25f, -3, 100.04f}), "(1.2, -3.0, 100.0)");
}

// The shipped island with its UI scenes, loaded in a developer build or a player's.
class AdminIslandTest : public test::HeadlessTest {
protected:
    // SetUp asks this before the scene loads, so a derived fixture changes the build kind by
    // overriding it and nothing else.
    virtual bool developer() const { return true; }

    void SetUp() override {
        HeadlessTest::SetUp();
        // Set before the scene is loaded, so that its objects already wake under the chosen build
        // kind.
        BuildSettings::SetDebugForTests(developer());
        ASSERT_TRUE(loadScene("Island_1"));
        // The UI scenes arrive some frames after the island. The wait ends as soon as this one is
        // loaded and gives up after 300 frames, and the check below then fails.
        for (int i = 0; i < 300 && !engine().scenes().IsLoaded("UI_RewardedChest"); ++i) {
            frames(1);
        }
        ASSERT_TRUE(engine().scenes().IsLoaded("UI_RewardedChest"));
        frames(2);
        ASSERT_NE(SceneOther::instance, nullptr);
        panel = SceneOther::instance->panelAdmin.get();
        ASSERT_NE(panel, nullptr);
    }

    void TearDown() override {
        // The flag is static and outlives the scene, so a test that froze the stats would
        // otherwise carry over into the next one.
        PanelAdmin::InfinityStat = false;
        HeadlessTest::TearDown();
    }

    void type(const eng::Ref<eng::InputField>& field, const std::string& text) { field->setText(text); }
    static eng::Prefs& prefs() { return eng::Engine::instance().prefs(); }

    PanelAdmin* panel = nullptr;
};

class AdminPlayerBuildTest : public AdminIslandTest {
protected:
    bool developer() const override { return false; }
};

TEST_F(AdminPlayerBuildTest, HasNoAdminButtonAndNeverOpensThePanel) {
    auto* hud = eng::FindObjectOfType<JoystickController>(true);
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->BtnAdmin);
    EXPECT_FALSE(hud->BtnAdmin->activeSelf());
    // Both ways in are tried, the HUD's handler and the panel's own Show(), because each must
    // leave the panel closed in a player's build.
    hud->ShowPanelAdmin();
    panel->Show();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(panel->itemDropDown->options.empty()) << "nothing is filled";
    // Woken by other means, it takes itself away.
    eng::Ref<PanelAdmin> held(panel);
    panel->gameObject()->SetActive(true);
    frames(1);
    EXPECT_FALSE(held);
}

TEST_F(AdminIslandTest, TheHudButtonOpensTheFilledPanel) {
    auto* hud = eng::FindObjectOfType<JoystickController>(true);
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->BtnAdmin);
    // Switching the HUD off and on again must leave the button visible in a developer build.
    hud->gameObject()->SetActive(false);
    hud->gameObject()->SetActive(true);
    EXPECT_TRUE(hud->BtnAdmin->activeSelf());
    hud->ShowPanelAdmin();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(panel->Back->activeSelf());
    EXPECT_FALSE(panel->itemDropDown->options.empty());
    EXPECT_FALSE(panel->petDropDown->options.empty());
    EXPECT_EQ(panel->weatherDropDown->options.size(), 3u);
    EXPECT_EQ(panel->cloudDropDown->options.size(), 5u);
    // The balance is a float while the field shows whole numbers, so the expected text is rounded
    // first.
    EXPECT_EQ(panel->goldInputField->text(), std::to_string(std::llround(Balance::golds())));
    EXPECT_EQ(panel->bagSizeInputField->text(), std::to_string(MyPlayer::instance().bag.size));
    panel->Hide();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(panel->Back->activeSelf());
}

TEST_F(AdminIslandTest, TheTeleportListHoldsEditorPointsThenSavedOnes) {
    // Two editor points followed by three saved ones give five entries, so entry 3 is saved[3 -
    // 2], the point (20, 1, 20).
    panel->points = {{1, 2, 3}, {4, 5, 6}};
    const std::vector<eng::Vector3> saved = {{10, 0, 10}, {20, 1, 20}, {30, 2, 30}};
    prefs().setVector3Array(PanelAdmin::ARRAY_NAME, saved);
    panel->Show();
    ASSERT_EQ(panel->positionDropDown->options.size(), 5u);
    EXPECT_EQ(panel->positionDropDown->options[3].text, "(20.0, 1.0, 20.0)");

    PlayerEvents events;
    panel->positionDropDown->setValue(3);
    panel->BtnTeleportPosition();
    const eng::Vector3 at = UserControlPerson::instance()->position();
    EXPECT_NEAR((at - saved[1]).magnitude(), 0, 1e-3);
    EXPECT_EQ(events.teleports, 1);

    // An editor point cannot be deleted; a saved one can.
    panel->positionDropDown->setValue(1);
    panel->BtnDeletePosition();
    EXPECT_EQ(PanelAdmin::ReadSavedPoints().size(), 3u);
    panel->positionDropDown->setValue(4);
    panel->BtnDeletePosition();
    EXPECT_EQ(PanelAdmin::ReadSavedPoints(), (std::vector<eng::Vector3>{saved[0], saved[1]}));
    EXPECT_EQ(panel->positionDropDown->value(), 0);
    EXPECT_EQ(panel->positionDropDown->options.size(), 4u);

    // A malformed entry reads as none, and the next add writes a sound one.
    prefs().setString(PanelAdmin::ARRAY_NAME, "BQAB");
    panel->Show();
    EXPECT_EQ(panel->positionDropDown->options.size(), 2u);
    // Saves the place where the player stands, which is still the teleport target read into at
    // above. The list then holds the two editor points and this one.
    panel->BtnAddPosition();
    ASSERT_EQ(PanelAdmin::ReadSavedPoints().size(), 1u);
    EXPECT_NEAR((PanelAdmin::ReadSavedPoints()[0] - at).magnitude(), 0, 1e-3);
    EXPECT_EQ(panel->positionDropDown->options.size(), 3u);
}

TEST_F(AdminIslandTest, TheHealthSliderAtZeroKillsUnlessStatsAreFrozen) {
    panel->Show();
    MyPlayer& player = MyPlayer::instance();
    for (bool frozen : {true, false}) {
        SCOPED_TRACE(frozen ? "frozen" : "not frozen");
        // Each pass ends with health at 0, so it is filled up again before the next.
        player.stats.SetStatValue(StatEnum::HP, player.stats.GetStatValue(StatEnum::MAX_HP));
        panel->ToggleInfinityStat->setIsOn(frozen);
        EXPECT_EQ(PanelAdmin::InfinityStat, frozen);
        PlayerEvents events;
        // Health drops to 0 in both passes. The frozen one must do so without raising a death or
        // health event, the other raises one of each.
        panel->sliderHP->setValue(0);
        EXPECT_FLOAT_EQ(player.stats.GetStatValue(StatEnum::HP), 0);
        EXPECT_EQ(events.deaths, frozen ? 0 : 1);
        EXPECT_EQ(events.hp, frozen ? 0 : 1);
        // Puts the slider back without running its handler, so the next pass starts from 1 and
        // moving it to 0 is a real change.
        panel->sliderHP->SetValueWithoutNotify(1);
    }
}

TEST_F(AdminIslandTest, FieldsThatAreNotNumbersChangeNothingAndTheRestIsClamped) {
    panel->Show();
    MyPlayer& player = MyPlayer::instance();
    eng::SkyDome* sky = eng::SkyDome::main();
    ASSERT_NE(sky, nullptr);

    type(panel->timeInputField, "13,5");
    panel->BtnSetTime();
    EXPECT_FLOAT_EQ(sky->hour, 13.5f);
    // Text that gives no finite hour must leave the 13.5 set above in place. "nan" and "inf" are
    // listed because common number parsers accept them.
    for (const char* bad : {"nan", "inf", "noon", ""}) {
        type(panel->timeInputField, bad);
        panel->BtnSetTime();
        EXPECT_FLOAT_EQ(sky->hour, 13.5f) << bad;
    }
    type(panel->timeInputField, "30");
    panel->BtnSetTime();
    EXPECT_FLOAT_EQ(sky->hour, 6);

    // The bag may not become smaller than what it already holds, so a wish for 0 ends at this
    // number. A lone "-" is no number and changes nothing.
    const int cells = static_cast<int>(player.items.Items.size());
    type(panel->bagSizeInputField, "100000");
    panel->BtnBagSize();
    EXPECT_EQ(player.bag.size, PanelAdmin::kMaxBagSize);
    type(panel->bagSizeInputField, "0");
    panel->BtnBagSize();
    EXPECT_EQ(player.bag.size, cells);
    type(panel->bagSizeInputField, "-");
    panel->BtnBagSize();
    EXPECT_EQ(player.bag.size, cells);

    type(panel->goldInputField, "1234");
    panel->BtnSetGold();
    EXPECT_FLOAT_EQ(Balance::golds(), 1234);
    type(panel->goldInputField, "");
    panel->BtnSetGold();
    EXPECT_FLOAT_EQ(Balance::golds(), 1234);
    type(panel->eggInputField, "56");
    panel->BtnSetEgg();
    EXPECT_FLOAT_EQ(Balance::crystalEgg(), 56);
}

TEST_F(AdminIslandTest, AHugeCountFillsTheBagAndDropsAtMostAHundredStacks) {
    panel->Show();
    MyPlayer& player = MyPlayer::instance();
    player.DeleteItems();
    player.bag.size = 30;
    // The first definition, an axe, goes one to a stack; the free hand takes it.
    panel->itemDropDown->setValue(1);
    panel->itemDropDown->setValue(0);
    ASSERT_EQ(panel->itemInputField->text(), "1");
    type(panel->itemInputField, "2147483648");
    panel->BtnAddItem();
    const std::string axe =
        player.items.Items.empty() ? std::string() : player.items.Items[0]->itemInfo->itemName;
    // The bag is empty with 30 cells and an axe takes one each, so the limit is (30 + 100) * 1 =
    // 130: 30 end up in the bag and 100 on the ground.
    EXPECT_EQ(static_cast<int>(player.items.Items.size()), 30);
    EXPECT_EQ(player.items.GetItemsCountWithName(axe), 30);
    int dropped = 0;
    // Adds up the axes over all drop boxes, since they may be spread over several, and skips other
    // items that may lie there.
    for (const auto& [id, box] : player.dropBox.boxs) {
        for (const auto& entry : box->items) {
            dropped += entry->itemName() == axe ? entry->itemCount : 0;
        }
    }
    EXPECT_EQ(dropped, PanelAdmin::kMaxDroppedStacks);
    EXPECT_TRUE(player.items.GetItemWithName(axe)->isEquipped) << "the hand was free";
}

TEST_F(AdminIslandTest, WeatherListsSetTheBridgeAndOverlaysFollowTheirToggles) {
    panel->Show();
    WeatherUpdateer* bridge = SceneIsland::instance->weatherUpdater.get();
    ASSERT_NE(bridge, nullptr);
    panel->ToggleUseCustomWeather->setIsOn(true);
    EXPECT_TRUE(bridge->use);
    // The list follows the order of the cloud kinds: entry 0 is None and entry 4, the last of the
    // five, is Overcast.
    panel->cloudDropDown->setValue(4);
    EXPECT_EQ(bridge->Clouds, CloudCover::Overcast);
    panel->cloudDropDown->setValue(0);
    EXPECT_EQ(bridge->Clouds, CloudCover::None);
    panel->weatherDropDown->setValue(1);
    EXPECT_EQ(bridge->Weather, WeatherKind::Dust);
    panel->ToggleRainNow->setIsOn(true);
    EXPECT_TRUE(bridge->isRainNow);

    ASSERT_TRUE(SceneIsland::instance->fpsObj);
    ASSERT_TRUE(SceneIsland::instance->consoleObj);
    EXPECT_FALSE(SceneIsland::instance->fpsObj->activeSelf());
    panel->ToggleUseFPS->setIsOn(true);
    panel->ToggleUseConsole->setIsOn(true);
    EXPECT_TRUE(SceneIsland::instance->fpsObj->activeSelf());
    EXPECT_TRUE(SceneIsland::instance->consoleObj->activeSelf());
    // Opening the panel again must show the overlay's present state and not reset the toggle.
    panel->Hide();
    panel->Show();
    EXPECT_TRUE(panel->ToggleUseFPS->isOn());
}

TEST_F(AdminIslandTest, TheMemoryStressAddsOneTexturePerFrameUntilTurnedOff) {
    panel->Show();
    panel->ToggleMemoryLoad->setIsOn(true);
    frames(10);
    const std::size_t made = panel->textureToLoad.size();
    // Ten frames give ten textures, and one more is allowed for the moment the toggle is switched
    // on.
    EXPECT_GE(made, 10u);
    EXPECT_LE(made, 11u);
    EXPECT_EQ(panel->textureToLoad[0].width, PanelAdmin::kStressSide);
    panel->ToggleMemoryLoad->setIsOn(false);
    frames(3);
    // One last texture may still arrive after switching off. From then on the number has to stand
    // still, which the second wait checks.
    EXPECT_LE(panel->textureToLoad.size(), made + 1);
    const std::size_t after = panel->textureToLoad.size();
    frames(3);
    EXPECT_EQ(panel->textureToLoad.size(), after);
}

}  // namespace
