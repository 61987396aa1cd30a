/*
 * Exercises the on-screen messages, the wait overlay, the canvas switcher and the controls panel
 * by calling the game's static raisers and reading back which objects are active. The fixture
 * supplies a canvas, and place() puts a content template under it. A test then raises something
 * through WorldEvents or CanvasSwitcher and moves time on with step() or frames(). The modal and
 * the wait overlay are given an Init() call before the test relies on them, while the toast and
 * the controls panel are used as created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/CanvasSwitcher.h"
#include "game/core/MApplication.h"
#include "game/core/PanelBigSystemMsg.h"
#include "game/core/PanelController.h"
#include "game/core/PanelSystemMsg.h"
#include "game/core/PanelWaitLoading.h"
#include "game/core/WorldEvents.h"
#include "tests/engine/ui/UiBuild.h"
#include "tests/support/UiDriver.h"

namespace {

// The message templates of the real content on a 1280 x 720 canvas.
class SystemMessagesTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        test::addSyntheticEventSystem();
        canvas = uitest::canvas(engine(), "Canvas", 1280, 720);
    }
    // The check here is not fatal, because a fatal gtest assertion cannot be used in a function
    // that returns a value. A failed load therefore still returns null, and callers assert on the
    // result before using it.
    eng::GameObject* place(const char* templatePath) {
        eng::GameObject* made = eng::Instantiate(templatePath, canvas->transform());
        EXPECT_NE(made, nullptr) << templatePath;
        return made;
    }
    eng::GameObject* canvas = nullptr;
};

// The steps put the first message at 0 s and the second at 2 s. At 4 s the first wait would have
// ended (0 + 3) but the second has not (2 + 3 = 5), so the toast must still show; at 5.1 s it must
// be gone.
TEST_F(SystemMessagesTest, AToastShowsForThreeSecondsOfRealTimeFromItsLatestMessage) {
    eng::GameObject* toast = place("prefabs/ui/PanelSystemMsg");
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->activeSelf()) << "it hides itself when created";
    const std::string text = toast->path() + "/Text";

    WorldEvents::SystemMsg("first");
    EXPECT_TRUE(toast->activeSelf());
    EXPECT_EQ(test::readText(text), "first");
    step(2.0f);
    WorldEvents::SystemMsg("second");
    EXPECT_EQ(test::readText(text), "second");
    step(2.0f);
    EXPECT_TRUE(toast->activeSelf()) << "the first message's wait was cancelled";
    step(1.1f);
    EXPECT_FALSE(toast->activeSelf());

    // While the game is paused the wait runs on real time.
    MApplication::pause(true);
    WorldEvents::SystemMsg("paused");
    // The two steps add up to 3.1 s, bracketing the 3 s limit from both sides while the game is
    // paused.
    step(2.9f);
    EXPECT_TRUE(toast->activeSelf());
    step(0.2f);
    EXPECT_FALSE(toast->activeSelf());
    // The pause is static state, so it is lifted before the remaining checks.
    MApplication::pause(false);

    // Destroyed while its wait runs: the wait ends with it; later messages find no panel.
    WorldEvents::SystemMsg("last");
    eng::Destroy(toast);
    // This frame lets the destruction take effect before the next message. The 3.5 s step that
    // follows outlasts the 3 s wait, so a wait that survived its panel would fire inside this
    // test.
    frames(1);
    WorldEvents::SystemMsg("nobody");
    step(3.5f);
}

TEST_F(SystemMessagesTest, AModalMessageStaysUntilClosedAndALaterOneReplacesItsText) {
    // With no panel to hear it, this message must be dropped and not replayed: the panel is still
    // hidden after its Init().
    WorldEvents::BigSystemMsg("before any panel");
    eng::GameObject* modal = place("prefabs/ui/PanelBigSystemMsg");
    ASSERT_NE(modal, nullptr);
    modal->GetComponent<PanelBigSystemMsg>()->Init();
    EXPECT_FALSE(modal->activeSelf());

    WorldEvents::BigSystemMsg("The save could not be written.");
    ASSERT_TRUE(modal->activeSelf());
    const std::string text = modal->path() + "/Window/Text";
    EXPECT_EQ(test::readText(text), "The save could not be written.");
    // Far longer than the toast's 3 s, to show that the modal does not close by itself in that
    // time.
    step(10.0f);
    EXPECT_TRUE(modal->activeSelf());
    WorldEvents::BigSystemMsg("The video did not load.");
    EXPECT_EQ(test::readText(text), "The video did not load.");

    EXPECT_TRUE(test::clickButton(modal->path() + "/Window/BtnClose"));
    EXPECT_FALSE(modal->activeSelf());
}

TEST_F(SystemMessagesTest, TheWaitOverlayHidesWhenTheFlowEndsOnFocusLossOrAfterItsTimeOut) {
    eng::GameObject* overlay = place("prefabs/ui/PanelWaitLoading");
    ASSERT_NE(overlay, nullptr);
    overlay->GetComponent<PanelWaitLoading>()->Init();
    EXPECT_FALSE(overlay->activeSelf());

    WorldEvents::EventStartLoading();
    EXPECT_TRUE(overlay->activeSelf());
    // The overlay is still up from the start; the end must then hide it at once, as no frame runs
    // between the raise and the check.
    step(1.0f);
    WorldEvents::EventEndLoading();
    EXPECT_FALSE(overlay->activeSelf());

    WorldEvents::EventStartLoading();
    engine().notifyFocus(false);
    EXPECT_FALSE(overlay->activeSelf());
    // Focus is handed back so that the time-out below is tested on a focused game.
    engine().notifyFocus(true);

    // A flow that never reports back (a share on the desktop) does not block the game for good,
    // paused or not.
    MApplication::pause(true);
    WorldEvents::EventStartLoading();
    // One second short of the limit the overlay must still block; the next 1.1 s lands 0.1 s past
    // it.
    step(PanelWaitLoading::kFallbackSeconds - 1);
    EXPECT_TRUE(overlay->activeSelf());
    step(1.1f);
    EXPECT_FALSE(overlay->activeSelf());
    MApplication::pause(false);

    // An end after the fallback, and a second start, find it in order.
    WorldEvents::EventEndLoading();
    WorldEvents::EventStartLoading();
    EXPECT_TRUE(overlay->activeSelf());
}

// The menu's overlay goes with the menu, never shown: the island's first purchase must not find it.
TEST_F(SystemMessagesTest, AWaitOverlayGoneWithoutEverShowingHearsNothingMore) {
    eng::GameObject* overlay = place("prefabs/ui/PanelWaitLoading");
    ASSERT_NE(overlay, nullptr);
    overlay->GetComponent<PanelWaitLoading>()->Init();
    eng::Destroy(overlay);
    step(0.1f);
    // Drops what was logged so far, so the check below sees only what the two raises cause.
    log.clear();
    WorldEvents::EventStartLoading();
    WorldEvents::EventEndLoading();
    EXPECT_FALSE(log.contains("destroyed without unregistering"));
}

TEST_F(SystemMessagesTest, TheCanvasSwitcherSwapsTheHudForACanvasAndShowsItsWindowThreeFramesLater) {
    eng::GameObject* hud = uitest::rect(canvas, "Hud");
    eng::GameObject* offers = uitest::rect(nullptr, "OfferCanvas");
    offers->SetActive(false);
    CanvasSwitcher::SetHudRoot(hud);

    int shown = 0;
    CanvasSwitcher::SwitchOnCanvas(offers, [&shown] { ++shown; });
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(offers->activeSelf());
    // Two frames and then one more pin the callback to the third frame, neither earlier nor later.
    frames(2);
    EXPECT_EQ(shown, 0);
    frames(1);
    EXPECT_EQ(shown, 1);
    frames(5);
    EXPECT_EQ(shown, 1) << "once";

    CanvasSwitcher::SwitchOffCanvas(offers);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(offers->activeSelf());

    // Switched off before its show ran: the show still runs (it is not cancelled).
    std::vector<int> quests;
    // This overload carries an argument to the callback, so the 42 must arrive unchanged three
    // frames later.
    CanvasSwitcher::SwitchOnCanvas<int>(
        offers, [&quests](int q) { quests.push_back(q); }, 42);
    CanvasSwitcher::SwitchOffCanvas(offers);
    frames(3);
    EXPECT_EQ(quests, (std::vector<int>{42}));

    // A null canvas is refused with a log line: the HUD stays up and the callback is not run, so
    // the count remains 1.
    CanvasSwitcher::SwitchOnCanvas(nullptr, [&shown] { ++shown; });
    frames(3);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(log.contains("SwitchOnCanvas without a canvas"));
}

TEST_F(SystemMessagesTest, TheControlsPanelShowsAndHides) {
    eng::GameObject* controls = place("prefabs/ui/PanelController");
    ASSERT_NE(controls, nullptr);
    // The template starts hidden without an Init() call.
    EXPECT_FALSE(controls->activeSelf());
    controls->GetComponent<PanelController>()->Show();
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_NE(controls->findChild("JoystickArea"), nullptr);
    controls->GetComponent<PanelController>()->Hide();
    EXPECT_FALSE(controls->activeSelf());
}

}  // namespace
