// The rate-us dialog, the share window and the game-services button over the menu's shipped scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/BuildSettings.h"
#include "game/core/MApplication.h"
#include "game/core/MyGameManager.h"
#include "game/core/PanelOption.h"
#include "game/core/PanelWaitLoading.h"
#include "game/core/SceneOption.h"
#include "game/core/SceneOther.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerStatistic.h"
#include "game/services/GPGSBtn.h"
#include "game/services/PanelRateUs.h"
#include "game/services/PanelShare.h"
#include "tests/support/MenuFixture.h"

namespace {

class RateUsTest : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Installed before the menu starts, so an address opened during start-up would be recorded
        // as well. Returning true reports the page as opened.
        engine().device().setUrlOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        startMenu();
        ASSERT_NE(SceneOther::instance, nullptr);
        rate = SceneOther::instance->panelRateUs.get();
        // A fatal failure in SetUp skips the test body, so the tests can use rate without checking
        // it again.
        ASSERT_NE(rate, nullptr);
    }
    void TearDown() override {
        // The market is a static setting that outlives the fixture. It is put back here because
        // TearDown runs even after a failed assertion.
        BuildSettings::SetMarketForTests(TargetMarket::GOOGLE);
        MenuTest::TearDown();
    }
    // Counts by activeInHierarchy, so a star under an inactive parent is not lit, whatever its own
    // flag says. Empty entries are skipped.
    int litStars() const {
        int lit = 0;
        for (const auto& star : rate->stars) {
            lit += star && star->activeInHierarchy() ? 1 : 0;
        }
        return lit;
    }
    bool thanksShown() const { return rate->ThanksPanel->activeInHierarchy(); }

    PanelRateUs* rate = nullptr;
    std::vector<std::string> opened;
};

TEST_F(RateUsTest, TheMenuButtonOpensTheDialogWithNoStarChosen) {
    menu()->BthRateAppClick();
    EXPECT_TRUE(rate->gameObject()->activeInHierarchy());
    EXPECT_EQ(litStars(), 0);
    EXPECT_FALSE(rate->RateButton->interactable());
    EXPECT_EQ(rate->StarsDescription->text(), "");
}

TEST_F(RateUsTest, StarsLightUpToThePressedOneAndAnIndexOutsideTheFiveIsIgnored) {
    rate->ShowPanel(false);
    struct Press {
        int index;
        int lit;
        const char* caption;
    };
    // The order matters: index 2 lights three stars, 0 takes them back to one, and 5 and -1 must
    // then leave that one star and its caption untouched. Index 4 comes last to show that presses
    // still work after the ignored ones.
    for (const Press& p : {Press{2, 3, "It is fine"}, Press{0, 1, "Not for me"}, Press{5, 1, "Not for me"},
                           Press{-1, 1, "Not for me"}, Press{4, 5, "I love it!"}}) {
        rate->StarButtonClick(p.index);
        EXPECT_EQ(litStars(), p.lit) << p.index;
        EXPECT_EQ(rate->StarsDescription->text(), p.caption) << p.index;
    }
    EXPECT_TRUE(rate->RateButton->interactable());
    // count keeps the zero-based index of the last accepted press, so five lit stars give 4.
    EXPECT_EQ(rate->count, 4);
}

TEST_F(RateUsTest, ARatingIsStoredAndOnlyASatisfiedOneOrAnyOnIOSGoesToTheReviewPage) {
    struct Case {
        TargetMarket market;
        int star;
        bool review;
    };
    // On GOOGLE the line runs between index 2 (three stars, thanks panel) and index 3 (four stars,
    // review page). On IOS even index 0 goes to the review page.
    for (const Case& c : {Case{TargetMarket::GOOGLE, 2, false}, Case{TargetMarket::GOOGLE, 3, true},
                          Case{TargetMarket::GOOGLE, 4, true}, Case{TargetMarket::IOS, 0, true}}) {
        BuildSettings::SetMarketForTests(c.market);
        // Emptied per case so the size check sees one press. What the last case records stays for
        // the check after the loop.
        opened.clear();
        rate->ShowPanel(false);
        EXPECT_EQ(litStars(), 0) << "a reopened dialog starts with no star chosen";
        EXPECT_FALSE(rate->RateButton->interactable());
        rate->StarButtonClick(c.star);
        rate->RateButtonClick();
        // The stored rating is one-based: pressing index 2 stores 3.
        EXPECT_EQ(MyGameManager::rateUs(), c.star + 1);
        EXPECT_EQ(thanksShown(), !c.review) << c.star;
        EXPECT_EQ(rate->gameObject()->activeInHierarchy(), !c.review) << c.star;
        EXPECT_EQ(opened.size(), c.review ? 1u : 0u) << c.star;
        // Without a review the dialog stays open on its thanks, and the thanks button has to close
        // it before the next case.
        if (!c.review) {
            rate->ThanksButtonClick();
            EXPECT_FALSE(rate->gameObject()->activeInHierarchy());
        }
    }
    // Just the IOS case's address is left, which also shows that this market has a page of its
    // own.
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://apps.ios-store.example/ru/app/island/id1000000001"}));
}

TEST_F(RateUsTest, AFirstRideAsksOnlyAPlayerWhoNeverRated) {
    WorldEvents::ShowRateUs();
    EXPECT_TRUE(rate->gameObject()->activeInHierarchy());
    // Closed first, so the later check shows what the second event did and not a dialog left open
    // by the first.
    rate->HidePanel();
    MyGameManager::rateUs(2);
    WorldEvents::ShowRateUs();
    EXPECT_FALSE(rate->gameObject()->activeInHierarchy());
}

TEST_F(RateUsTest, TheShareWindowFormsItsPostAndEndsTheWaitWhenShared) {
    PanelShare* share = SceneOther::instance->panelShare.get();
    ASSERT_NE(share, nullptr);
    // The window's caption and its post both take their number from this count.
    MyPlayer::instance().statistic->daysCount = 5;
    WorldEvents::ShowShare();
    EXPECT_FALSE(share->gameObject()->activeInHierarchy())
        << "nothing subscribes the window to the day count";

    share->Show();
    EXPECT_TRUE(MApplication::pause());
    EXPECT_EQ(share->Main->text(), "You have survived 5 days! Tell your friends.");
    EXPECT_EQ(share->PostText(),
              "I have survived 5 days in Island "
              "Survival!\nhttps://apps.store.example/details?id=com.islandstudio.island");
    share->Buttonshare();
    // No frame runs after the button press, so the wait panel, the window and the pause are all
    // settled within that call. activeSelf reads the panel's own flag, so an inactive parent
    // cannot make this pass.
    EXPECT_FALSE(SceneOther::instance->panelWaitLoading->gameObject()->activeSelf())
        << "the wait panel hid again";
    EXPECT_FALSE(share->gameObject()->activeInHierarchy());
    EXPECT_FALSE(MApplication::pause());
}

TEST_F(RateUsTest, ClosingTheShareWindowUnderTheInGameMenuKeepsThePause) {
    PanelShare* share = SceneOther::instance->panelShare.get();
    ASSERT_NE(share, nullptr);
    SceneOption::instance = eng::GameObject::Create("SceneOption")->AddComponent<SceneOption>();
    SceneOption::instance->panelOption = eng::GameObject::Create("PanelOption")->AddComponent<PanelOption>();
    // The option scene closes its menu once it is set up; the player opens it afterwards.
    frames(5);
    SceneOption::instance->panelOption->Show();
    ASSERT_TRUE(PanelOption::IsOpen());
    share->Show();
    share->CloseWindow();
    EXPECT_FALSE(share->gameObject()->activeInHierarchy());
    // In the test above, with no menu open, closing the window lifts the pause. Here the open menu
    // still needs it.
    EXPECT_TRUE(MApplication::pause()) << "the menu is still open";
    // The instance is static, so it is cleared to keep this scene object out of later tests.
    SceneOption::instance = nullptr;
}

TEST_F(RateUsTest, TheGameServicesButtonHidesInTheAmazonMarketOnly) {
    for (TargetMarket market : {TargetMarket::GOOGLE, TargetMarket::AMAZON}) {
        // Set before the button exists, so its component meets the right market from its first
        // frame. A new button is made per market.
        BuildSettings::SetMarketForTests(market);
        eng::GameObject* button = eng::GameObject::Create("BtnGameServices");
        button->AddComponent<GPGSBtn>();
        frames(1);
        EXPECT_EQ(button->activeSelf(), market != TargetMarket::AMAZON);
        eng::Destroy(button);
        frames(1);
    }
}

}  // namespace
