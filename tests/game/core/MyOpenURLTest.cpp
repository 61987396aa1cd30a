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

constexpr auto kDelay = 20ms;

class MyOpenURLTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        MyOpenURL::SetFallbackDelayForTests(kDelay);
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
        for (auto waited = 0ms; waited < 2000ms && DoOnMainThread::PendingCount() == 0; waited += 1ms) {
            std::this_thread::sleep_for(1ms);
            if (waited > kDelay * 5) {
                break;  // nothing is coming
            }
        }
        step(0.1f);
    }
    void loseFocus() {
        engine().notifyFocus(false);
        engine().notifyFocus(true);
    }

    std::mutex lock;
    std::vector<std::string> opened;
};

const std::string kReviewApp = "market://details?id=com.islandstudio.island&hl=";
const std::string kReviewWeb = "https://apps.store.example/details?id=com.islandstudio.island&hl=";

TEST_F(MyOpenURLTest, AppThatTakesTheLinkLeavesNoWebFallback) {
    MyOpenURL::OpenUrlReview();
    EXPECT_THAT(urls(), ElementsAre(kReviewApp));  // at once, on the calling thread
    EXPECT_TRUE(log.contains("OpenURL " + kReviewApp));
    loseFocus();
    EXPECT_FALSE(MyOpenURL::IsWaiting());
    settle();
    EXPECT_THAT(urls(), ElementsAre(kReviewApp));
}

TEST_F(MyOpenURLTest, WithoutAFocusLossTheWebFormOpensOnceAndFurtherTapsWaitForTheFocusLoss) {
    MyOpenURL::OpenUrlReview();
    MyOpenURL::OpenUrlReview();  // a second tap within the second
    settle();
    EXPECT_THAT(urls(), ElementsAre(kReviewApp, kReviewWeb));
    // The fallback does not end the wait: requests stay ignored until the application loses focus.
    MyOpenURL::OpenUrlVKontakte();
    settle();
    EXPECT_EQ(urls().size(), 2u);
    EXPECT_TRUE(MyOpenURL::IsWaiting());
    loseFocus();
    MyOpenURL::OpenUrlVKontakte();
    EXPECT_EQ(urls().back(), GameURL::urlVK(true));
}

TEST_F(MyOpenURLTest, ANewRequestReplacesTheTimerOfTheOneBefore) {
    // Focus lost quickly, then a new tap: only the new request may fall back, and only once.
    MyOpenURL::OpenUrlReview();
    loseFocus();
    MyOpenURL::OpenUrlFacebook();
    settle();
    settle();
    EXPECT_THAT(urls(), ElementsAre(kReviewApp, GameURL::urlFB(true), GameURL::urlFB(false)));
}

TEST_F(MyOpenURLTest, EachLinkOpensItsOwnPair) {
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
            opened.clear();
        }
        c.open();
        settle();
        EXPECT_THAT(urls(), ElementsAre(c.app, c.web));
        loseFocus();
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
