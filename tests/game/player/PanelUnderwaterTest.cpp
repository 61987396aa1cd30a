/*
 * Shows and hides the underwater overlay, then reads image alphas, fill amounts and active flags
 * after measured steps of simulated time. The fixture builds a small HUD by hand with the overlay
 * as an inactive child, and feeds it oxygen through the player's stats followed by a world event.
 * The cases rest on two clocks: the darkening fades on real time, while the oxygen bar and the
 * delay before hiding run on game time. Steps end a little before or after an expected duration,
 * so changing a duration in the panel means changing the steps here.
 */
#include "game/player/PanelUnderwater.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Events.h"
#include "game/core/SceneController.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The overlay with its four images, hidden as the HUD loads it; oxygen at 50 of 100.
class PanelUnderwaterTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        MyPlayer::NewGame();
        engine().scenes().CreateScene("UI_Controller");
        eng::GameObject* hud = eng::GameObject::Create("HUD");
        hud->AddComponent<eng::RectTransform>();
        hud->AddComponent<eng::Canvas>();
        eng::GameObject* root = eng::GameObject::Create("PanelUnderwater");
        root->transform()->SetParent(hud->transform(), false);
        root->AddComponent<eng::RectTransform>();
        // Switched off before the component is added, so PanelUnderwater begins life on a hidden
        // object and the first Show has to work from that state.
        root->SetActive(false);
        view = root->AddComponent<PanelUnderwater>();
        view->DarkPanel = image(root, "DarkPanel");
        view->UnderwaterEffect = image(root, "UnderwaterEffect");
        view->OxygenHungryPanel = image(root, "OxygenHungryPanel");
        view->OxygenSlider = image(root, "OxygenSlider");
        view->UnderwaterEffect->gameObject()->SetActive(false);
        view->OxygenHungryPanel->gameObject()->SetActive(false);
        // The end value of the fade: the alpha climbs from 0 to 0.6 in half a second, so after
        // 0.25 s it is about 0.3.
        view->UnderwaterDarkAlpha = 0.6f;
        setOxygen(50);
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }

    static eng::Ref<eng::Image> image(eng::GameObject* parent, const char* name) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->transform()->SetParent(parent->transform(), false);
        o->AddComponent<eng::RectTransform>();
        return eng::Ref<eng::Image>(o->AddComponent<eng::Image>());
    }
    static void setOxygen(float value) {
        MyPlayer::instance().stats.SetStatValue(StatEnum::MAX_OXYGEN, 100);
        MyPlayer::instance().stats.SetStatValue(StatEnum::OXYGEN, value);
        // The stats are written first and the event raised after them, so a listener reads the new
        // values; 50 of 100 means a bar at 0.5.
        WorldEvents::UpdateOxygen();
    }
    bool shown() const { return view->gameObject()->activeSelf(); }
    float dark() const { return view->DarkPanel->color.a; }
    float pulse() const { return view->OxygenHungryPanel->color.a; }
    float bar() const { return view->OxygenSlider->fillAmount(); }

    PanelUnderwater* view = nullptr;
};

// The water check reaches the overlay through the HUD root while it is still hidden, as it loads.
TEST_F(PanelUnderwaterTest, TheHiddenOverlayIsFoundThroughTheHudRootAndShows) {
    SceneController* hud = view->transform()->parent()->gameObject()->AddComponent<SceneController>();
    hud->UnderwaterPanel = eng::Ref<PanelUnderwater>(view);
    ASSERT_EQ(PanelUnderwater::instance(), view);
    PanelUnderwater::instance()->Show();
    EXPECT_TRUE(shown());
}

TEST_F(PanelUnderwaterTest, GoingUnderFadesTheDarkeningInOnRealTimeAndShowsTheOxygen) {
    view->Show();
    EXPECT_TRUE(shown());
    EXPECT_EQ(dark(), 0);
    eng::Time::setTimeScale(0);  // a pause does not hold the fade
    step(0.25f);
    EXPECT_NEAR(dark(), 0.3f, 0.03f) << "linear";
    step(0.3f);
    EXPECT_FLOAT_EQ(dark(), 0.6f);
    // The fill is still the full 1 it began with, although 0.55 s of real time have passed with
    // the time scale at 0.
    EXPECT_NEAR(bar(), 1, 1e-6) << "the bar moves on game time";
    eng::Time::setTimeScale(1);
    step(0.55f);
    EXPECT_FLOAT_EQ(bar(), 0.5f);

    // Every oxygen change while shown moves the bar within 0.5 s, easing out.
    setOxygen(20);
    step(0.1f);
    // At 0.1 s of 0.5 s the curve has covered 1 - 2^-2 = 0.75 of the way from 0.5 to 0.2, about
    // 0.275; a linear move would still be at 0.44.
    EXPECT_LT(bar(), 0.35f) << "an exponential ease-out covers most of the way at once";
    step(0.45f);
    EXPECT_FLOAT_EQ(bar(), 0.2f);
}

TEST_F(PanelUnderwaterTest, SurfacingFadesOutInHalfASecondAndHidesTheOverlayASecondLater) {
    view->Show();
    view->DoPulseBack();
    step(0.6f);
    view->Hide();
    step(0.55f);
    EXPECT_EQ(dark(), 0);
    EXPECT_EQ(pulse(), 0);
    EXPECT_FALSE(view->OxygenHungryPanel->gameObject()->activeSelf());
    EXPECT_TRUE(shown());
    // This makes 1.45 s since Hide, just short of the 0.5 s fade plus the 1 s wait; the next step
    // passes 1.5 s.
    step(0.9f);
    EXPECT_TRUE(shown());
    step(0.2f);
    EXPECT_FALSE(shown());
}

TEST_F(PanelUnderwaterTest, PausedDuringTheFadeOutTheOverlayHidesOnlyASecondIntoPlay) {
    view->Show();
    step(0.6f);
    view->Hide();
    eng::Time::setTimeScale(0);
    // The fade ends during the pause because it runs on real time, but the one-second wait does
    // not advance, so its full length is still ahead when play resumes.
    step(3.0f);
    EXPECT_EQ(dark(), 0);
    EXPECT_TRUE(shown());
    eng::Time::setTimeScale(1);
    step(0.9f);
    EXPECT_TRUE(shown());
    step(0.2f);
    EXPECT_FALSE(shown());
}

TEST_F(PanelUnderwaterTest, DivingAgainWithinTheSecondKeepsTheOverlayAndFadesInFromZero) {
    for (float back : {0.3f, 0.8f}) {  // during the fade-out, then while the hide timer runs
        SCOPED_TRACE(back);
        view->Show();
        step(0.6f);
        view->Hide();
        step(back);
        view->Show();
        EXPECT_EQ(dark(), 0);
        // Longer than the 1.5 s a complete hide takes, so a fade-out or timer left running from
        // the earlier Hide would have hidden the overlay by now.
        step(2.0f);
        EXPECT_TRUE(shown());
        EXPECT_FLOAT_EQ(dark(), 0.6f);
        view->Hide();
        step(2.0f);
        // The next round must start from a hidden overlay, so a failure here ends the test.
        ASSERT_FALSE(shown());
    }
}

TEST_F(PanelUnderwaterTest, TheDrowningPulseThrobsWithoutRestartingAndSurfacingStopsIt) {
    view->Show();
    view->DoPulseBack();
    EXPECT_TRUE(view->OxygenHungryPanel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(pulse(), 0.3f);
    step(0.35f);
    const float rising = pulse();
    EXPECT_GT(rising, 0.4f);
    view->DoPulseBack();  // the next tick with no oxygen
    // A restarted pulse would have dropped back to its starting alpha of 0.3.
    EXPECT_FLOAT_EQ(pulse(), rising);
    step(0.4f);
    EXPECT_NEAR(pulse(), 0.7f, 0.05f);
    step(0.7f);
    EXPECT_NEAR(pulse(), 0.3f, 0.05f) << "and back";
    view->Hide();
    // The flag falls within Hide itself, while the image is checked for being off only after the
    // half-second fade.
    EXPECT_FALSE(view->isPulse());
    step(0.6f);
    EXPECT_FALSE(view->OxygenHungryPanel->gameObject()->activeSelf());
}

TEST_F(PanelUnderwaterTest, WhileHiddenTheBarWaitsAndCatchesUpOnTheNextShow) {
    view->Show();
    step(0.6f);
    view->Hide();
    step(2.0f);
    ASSERT_FALSE(shown());
    setOxygen(10);
    step(1.0f);
    // The bar keeps the 0.5 it had when the overlay went away, although oxygen is now 10; the next
    // Show moves it to 0.1.
    EXPECT_FLOAT_EQ(bar(), 0.5f);
    view->Show();
    step(0.55f);
    EXPECT_FLOAT_EQ(bar(), 0.1f);
}

TEST_F(PanelUnderwaterTest, TheEffectImageFollowsOnlyItsSwitch) {
    view->SetUnderwaterEffect(true);
    EXPECT_TRUE(view->UnderwaterEffect->gameObject()->activeSelf());
    // Switching the effect on does not bring up the overlay, and the Show and Hide below do not
    // touch the effect's own flag.
    EXPECT_FALSE(shown());
    view->Show();
    view->Hide();
    step(2.0f);
    EXPECT_TRUE(view->UnderwaterEffect->gameObject()->activeSelf());
    view->SetUnderwaterEffect(false);
    EXPECT_FALSE(view->UnderwaterEffect->gameObject()->activeSelf());
}

}  // namespace
