/*
 * Checks the two-step opening of external links: an app form is tried first and a web form follows
 * if it did not work. An app form that is not a web link is refused and the web form opens at
 * once. One that is a web link starts a wait, during which further requests are ignored, and a
 * delayed fallback comes through the main-thread queue. Losing focus ends the wait and cancels the
 * fallback. The opener is replaced with one that records addresses, so the tests compare lists of
 * what was opened.
 */
#include "game/core/MyOpenURL.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/BuildSettings.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/GameURL.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

// Stands in for the real wait of a second, so that a fallback comes due quickly.
constexpr auto kDelay = 20ms;

class MyOpenURLTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        MyOpenURL::SetFallbackDelayForTests(kDelay);
        // Returning true reports the link as opened, which leaves the focus loss as the only sign
        // that an app took it. The lock guards the list at each access.
        engine().device().setUrlOpenerForTests([this](const std::string& url) {
            std::lock_guard guard(lock);
            opened.push_back(url);
            return true;
        });
        engine().scenes().CreateScene("Main");
        eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
        frames(1);
    }
    std::vector<std::string> urls() {
        std::lock_guard guard(lock);
        return opened;
    }
    // Lets a due fallback reach the queue, then runs a drain pass.
    void settle() {
        // The loop ends as soon as something is queued. When nothing is, it gives up just past
        // five delays, at 101 ms with a delay of 20 ms, and so also serves to show that no
        // fallback comes.
        for (auto waited = 0ms; waited < 2000ms && DoOnMainThread::PendingCount() == 0; waited += 1ms) {
            std::this_thread::sleep_for(1ms);
            if (waited > kDelay * 5) {
                break;  // nothing is coming
            }
        }
        step(0.1f);
    }
    // Focus goes and comes back, as when the player visits another app and returns. The loss is
    // the part that ends the wait.
    void loseFocus() {
        engine().notifyFocus(false);
        engine().notifyFocus(true);
    }

    std::mutex lock;
    std::vector<std::string> opened;
};

const std::string kReviewApp = "market://details?id=com.islandstudio.island&hl=";
const std::string kReviewWeb = "https://apps.store.example/details?id=com.islandstudio.island&hl=";

// The app forms are not web links: they never leave the game, and the web form opens at once.
TEST_F(MyOpenURLTest, ARefusedAppFormGivesWayToTheWebFormAtOnce) {
    MyOpenURL::OpenUrlReview();
    EXPECT_THAT(urls(), ElementsAre(kReviewWeb));
    EXPECT_TRUE(log.contains("OpenURL " + kReviewApp + " stays in the game"));
    EXPECT_FALSE(MyOpenURL::IsWaiting());
    // Waiting past the delay shows that the immediate web form did not leave a fallback behind.
    settle();
    EXPECT_THAT(urls(), ElementsAre(kReviewWeb)) << "no second web form";
}

// A web link as the app form (the review page on iOS) waits a second for a focus loss.
TEST_F(MyOpenURLTest, WithoutAFocusLossTheWebFormOpensOnceAndFurtherTapsWaitForTheFocusLoss) {
    // On iOS both forms of the review link are the same web page, which makes the app form
    // openable and so starts the wait.
    BuildSettings::SetMarketForTests(TargetMarket::IOS);
    const std::string page = GameURL::urlReview(false);
    MyOpenURL::OpenUrlReview();
    MyOpenURL::OpenUrlReview();  // a second tap within the second
    settle();
    // The first tap opens the page, the second is ignored, and the fallback opens it again, which
    // makes two. A second tap that got through would add a third.
    EXPECT_THAT(urls(), ElementsAre(page, page));
    // The fallback does not end the wait: requests stay ignored until the application loses focus.
    MyOpenURL::OpenUrlVKontakte();
    settle();
    EXPECT_EQ(urls().size(), 2u);
    EXPECT_TRUE(MyOpenURL::IsWaiting());
    loseFocus();
    // The app form of this link is not a web link, so its web form opens at once and is the last
    // entry.
    MyOpenURL::OpenUrlVKontakte();
    EXPECT_EQ(urls().back(), GameURL::urlVK(false));
}

TEST_F(MyOpenURLTest, AFocusLossEndsTheWaitAndOnlyTheNewRequestFallsBack) {
    BuildSettings::SetMarketForTests(TargetMarket::IOS);
    const std::string page = GameURL::urlReview(false);
    MyOpenURL::OpenUrlReview();
    loseFocus();
    // If the focus loss had not cancelled it, the fallback would come due here and add a second
    // entry.
    settle();
    EXPECT_THAT(urls(), ElementsAre(page)) << "an app took it";
    MyOpenURL::OpenUrlReview();
    settle();
    settle();
    // One entry from the first request, then one from the second and one from its fallback. The
    // extra settle gives a stray fallback time to show itself.
    EXPECT_THAT(urls(), ElementsAre(page, page, page));
}

TEST_F(MyOpenURLTest, EachLinkOpensItsWebForm) {
    struct Case {
        void (*open)();
        std::string app;
        std::string web;
    };
    const Case cases[] = {
        {&MyOpenURL::OpenUrlReview, kReviewApp, kReviewWeb},
        {&MyOpenURL::OpenUrlVKontakte, GameURL::urlVK(true), GameURL::urlVK(false)},
        {&MyOpenURL::OpenUrlFacebook, GameURL::urlFB(true), GameURL::urlFB(false)},
        {&MyOpenURL::OpenUrlYoutube, GameURL::urlYoutube(true), GameURL::urlYoutube(false)},
        {&MyOpenURL::OpenUrlMoreApps, GameURL::urlMoreApps(true), GameURL::urlMoreApps(false)},
        {&MyOpenURL::OpenUrlHelp, GameURL::urlHelp(true), GameURL::urlHelp(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app);
        {
            std::lock_guard guard(lock);
            // Emptied for each case so that the comparison sees this link alone. The inner block
            // releases the lock before the opener needs it, because a std::mutex must not be
            // locked twice by one thread.
            opened.clear();
        }
        c.open();
        EXPECT_FALSE(eng::Device::isWebLink(c.app)) << "the shipped app forms are an app's own scheme";
        EXPECT_THAT(urls(), ElementsAre(c.web));
        // The next case depends on this: a wait left standing would make its request be ignored.
        EXPECT_FALSE(MyOpenURL::IsWaiting());
    }
}

TEST_F(MyOpenURLTest, OnIOSTheReviewLinkHasOneForm) {
    BuildSettings::SetMarketForTests(TargetMarket::IOS);
    MyOpenURL::OpenUrlReview();
    settle();
    const std::string page = GameURL::urlReview(false);
    EXPECT_EQ(page, GameURL::urlReview(true));
    EXPECT_THAT(urls(), ElementsAre(page, page));
}

}  // namespace
