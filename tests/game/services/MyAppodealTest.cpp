/*
 * Runs MyAppodeal against a local ad service and checks what each show request reports. A request
 * returns a status, a callback is attached to it afterwards, and the answer travels from the
 * service's worker through the main-thread queue into a recorded list of bools. Tests let the
 * service end ads by a set outcome, or hold them open and end them by hand to control the order.
 * The service is installed statically in MyAppodeal, so a test that swaps it must also reassign
 * the fixture's pointer, which the waiting helper uses.
 */
#include "game/services/MyAppodeal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "game/core/BuildSettings.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/MApplication.h"
#include "game/services/AdsPlacement.h"
#include "game/services/Settings.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using plat::AdOutcome;
using plat::AdType;

// The wrapper over a local service of the test's, with the main-thread queue running.
class MyAppodealTest : public test::HeadlessTest {
protected:
    // The service is installed but not initialised here: some tests need the state before Init, so
    // each calls init() when it is ready. The queue component has to exist before the first
    // settle(), since results are delivered through it.
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Main");
        eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
        service = std::make_shared<plat::LocalAdService>();
        MyAppodeal::SetService(service);
    }
    void init() {
        MyAppodeal::Instance().Init();
        settle();
    }
    // The worker has answered and the main-thread queue has run what it posted.
    void settle() {
        // Waiting comes before stepping, so the worker's answers are already posted when the queue
        // runs. The other way round, an answer could stay queued until the next settle().
        service->waitIdle();
        step(0.15f);
    }
    // Records every result the request's callback hears.
    std::shared_ptr<std::vector<bool>> listen(const std::shared_ptr<AdsStatus>& status) {
        // The callback shares ownership of the list, so it can still write after this method
        // returns. An empty list means no answer so far, and two entries mean the request was
        // answered twice.
        auto heard = std::make_shared<std::vector<bool>>();
        Extention::OnShowAds(status, [heard](bool shown) { heard->push_back(shown); });
        return heard;
    }
    // Holds every shown ad open until the test finishes it.
    void holdAdsOpen() {
        // The finish function is stored instead of called, so the ad stays open until a test calls
        // it with an outcome.
        service->setPresenter([this](AdType, const std::string& placement, std::function<void(AdOutcome)> finish) {
            std::lock_guard guard(heldLock);
            held.push_back({placement, std::move(finish)});
        });
    }
    struct Held {
        std::string placement;
        std::function<void(AdOutcome)> finish;
    };
    // Returns a copy, so a test can call finish without holding the lock.
    std::vector<Held> heldAds() {
        std::lock_guard guard(heldLock);
        return held;
    }

    std::shared_ptr<plat::LocalAdService> service;
    std::mutex heldLock;
    // Entries stay after their ad has ended, so the size counts every ad presented so far and an
    // index keeps meaning the same ad.
    std::vector<Held> held;
};

TEST_F(MyAppodealTest, ARewardedVideoReportsOnceWhetherItWasWatchedToTheEnd) {
    struct Case {
        AdOutcome outcome;
        bool reported;
        const char* logLine;
    };
    const Case cases[] = {
        {AdOutcome::Finished, true, "Video completed - Offer a reward to the player"},
        {AdOutcome::Skipped, false, "Video was skipped - Do NOT reward the player"},
        {AdOutcome::Failed, false, "Video failed to show"},
    };
    init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        log.clear();
        service->setOutcome(AdType::RewardedVideo, c.outcome);
        ASSERT_TRUE(MyAppodeal::StatusRewardedVideo()) << "the service loads again after every show";
        auto status = MyAppodeal::ShowRewardedVideo(AdsPlacement::RESURRECT);
        EXPECT_EQ(status->placementId, "Resurrect");
        auto heard = listen(status);
        EXPECT_TRUE(heard->empty()) << "results come later, on the main thread";
        settle();
        // The second round gives a late close answer time to arrive. If it were reported too, the
        // Finished case would hold two entries instead of {true}.
        settle();
        EXPECT_EQ(*heard, std::vector<bool>{c.reported}) << "a watched video's close answer adds nothing";
        EXPECT_TRUE(log.contains(c.logLine));
    }
}

TEST_F(MyAppodealTest, WithoutALoadedAdTheCallbackAttachedAfterTheCallHearsFalse) {
    // Set before both halves of the test, so the empty list checked at the end covers the request
    // before init() as well as the one without fill.
    holdAdsOpen();
    // Not initialised: the service has nothing loaded, and is not asked to show.
    auto early = listen(MyAppodeal::ShowRewardedVideo(AdsPlacement::ADD_HP));
    settle();
    EXPECT_EQ(*early, std::vector<bool>{false});

    init();
    service->setFill(AdType::RewardedVideo, false);
    settle();
    EXPECT_FALSE(MyAppodeal::StatusRewardedVideo());
    auto status = MyAppodeal::ShowRewardedVideo(AdsPlacement::ADD_FOOD);
    auto heard = listen(status);
    settle();
    EXPECT_EQ(*heard, std::vector<bool>{false});
    EXPECT_TRUE(heldAds().empty());
}

TEST_F(MyAppodealTest, RequestsRefusedInTheSameFrameEachHearTheirOwnFalse) {
    // Not initialised, so nothing is loaded; the gathering interstitial is behind its gate too.
    auto first = listen(MyAppodeal::ShowRewardedVideo(AdsPlacement::ADD_HP));
    auto second = listen(MyAppodeal::ShowInterstitial(AdsPlacement::REWARD_INTERSTITIONAL));
    // Both refusals are pending before the queue runs. If the requests shared one callback slot,
    // the second would displace the first and leave its list empty.
    settle();
    EXPECT_EQ(*first, std::vector<bool>{false});
    EXPECT_EQ(*second, std::vector<bool>{false});
}

TEST_F(MyAppodealTest, AServiceThatAnswersOneShowTwiceIsHeardOnce) {
    init();
    holdAdsOpen();
    auto heard = listen(MyAppodeal::ShowRewardedVideo(AdsPlacement::RESURRECT));
    settle();
    ASSERT_EQ(heldAds().size(), 1u);
    // The service numbers its shows from 1; answer the open one twice over, from another thread.
    std::thread([] {
        MyAppodeal::Instance().onRewardedVideoFinished(1, 1.0, "reward");
        MyAppodeal::Instance().onRewardedVideoFinished(1, 1.0, "reward");
        // A close that says false, after a finish, must not add a false to the list.
        MyAppodeal::Instance().onRewardedVideoClosed(1, false);
    }).join();
    // The ad's own end arrives last and disagrees with the earlier answers. The expected {true}
    // shows that the first answer stands.
    heldAds()[0].finish(AdOutcome::Skipped);
    settle();
    EXPECT_EQ(*heard, std::vector<bool>{true});
}

TEST_F(MyAppodealTest, EachRequestHearsOnlyItsOwnResultEvenWhenAnEarlierOneEndsLate) {
    init();
    holdAdsOpen();
    auto first = listen(MyAppodeal::ShowRewardedVideo(AdsPlacement::FREE_TEMPLATE));
    settle();
    ASSERT_EQ(heldAds().size(), 1u);

    // The second comes while the first still shows: the service cannot show it.
    auto second = listen(MyAppodeal::ShowRewardedVideo(AdsPlacement::PARACHUTE));
    settle();
    // The second request's refusal must not reach the first, which would then read {false} while
    // its ad is still open.
    EXPECT_TRUE(first->empty());
    EXPECT_EQ(*second, std::vector<bool>{false});

    heldAds()[0].finish(AdOutcome::Finished);
    heldAds()[0].finish(AdOutcome::Skipped);  // a second end of the same ad is ignored
    settle();
    EXPECT_EQ(*first, std::vector<bool>{true});
    EXPECT_EQ(*second, std::vector<bool>{false});

    // A third after the first has ended is shown and hears its own skip.
    auto third = listen(MyAppodeal::ShowRewardedVideo(AdsPlacement::ADD_DINO_HP));
    settle();
    // The refused second request never reached the presenter, so the third one's ad is entry 1,
    // after the finished first ad at entry 0.
    ASSERT_EQ(heldAds().size(), 2u);
    heldAds()[1].finish(AdOutcome::Skipped);
    settle();
    EXPECT_EQ(*third, std::vector<bool>{false});
    EXPECT_EQ(*first, std::vector<bool>{true});
}

TEST_F(MyAppodealTest, AnswersOwedByAReplacedServiceAreDropped) {
    init();
    holdAdsOpen();
    auto first = listen(MyAppodeal::ShowRewardedVideo(AdsPlacement::RESURRECT));
    settle();
    ASSERT_EQ(heldAds().size(), 1u);
    // Copied out so the old show can still be ended after its service has been replaced.
    auto finishOld = heldAds()[0].finish;

    auto replacement = std::make_shared<plat::LocalAdService>();
    MyAppodeal::SetService(replacement);
    service = replacement;
    init();
    auto second = listen(MyAppodeal::ShowRewardedVideo(AdsPlacement::RESURRECT));
    // Each service numbers its shows from 1, so this late answer carries the same number as the
    // new request. It must neither wake the first callback nor add an entry to the second.
    finishOld(AdOutcome::Finished);
    settle();
    EXPECT_TRUE(first->empty());
    EXPECT_EQ(*second, std::vector<bool>{true});
}

TEST_F(MyAppodealTest, TheGatheringInterstitialWaitsFiveMinutesOfRealTimeAfterEachRestart) {
    init();
    holdAdsOpen();
    auto tooSoon = listen(MyAppodeal::ShowInterstitial(AdsPlacement::REWARD_INTERSTITIONAL));
    settle();
    EXPECT_EQ(*tooSoon, std::vector<bool>{false});
    EXPECT_TRUE(heldAds().empty());

    // The gate's clock runs while the game is paused.
    MApplication::pause(true);
    // The gate opens after 300 seconds. The two settles before add about 0.3, so this reaches
    // roughly 299.3 and the gate is still closed; the next 1.5 seconds take it past 300.
    step(299.0f);
    EXPECT_FALSE(MyAppodeal::isTimeToShowRewardInterstitional());
    step(1.5f);
    MApplication::pause(false);
    ASSERT_TRUE(MyAppodeal::isTimeToShowRewardInterstitional());
    auto shown = listen(MyAppodeal::ShowInterstitial(AdsPlacement::REWARD_INTERSTITIONAL));
    EXPECT_FALSE(MyAppodeal::isTimeToShowRewardInterstitional()) << "letting one through closes the gate";
    settle();
    ASSERT_EQ(heldAds().size(), 1u);
    heldAds()[0].finish(AdOutcome::Finished);
    settle();
    EXPECT_EQ(*shown, std::vector<bool>{true});

    // With the gate open and nothing loaded, the request still closes the gate.
    step(301.0f);
    service->setFill(AdType::Interstitial, false);
    settle();
    auto unloaded = listen(MyAppodeal::ShowInterstitial(AdsPlacement::REWARD_INTERSTITIONAL));
    EXPECT_FALSE(MyAppodeal::isTimeToShowRewardInterstitional());
    settle();
    EXPECT_EQ(*unloaded, std::vector<bool>{false});

    // A rewarded video watched to the end restarts the wait too; other interstitials have no gate.
    step(301.0f);
    ASSERT_TRUE(MyAppodeal::isTimeToShowRewardInterstitional());
    // Without the presenter the service ends the video by itself, so one settle() is enough for it
    // to count as watched.
    service->setPresenter(nullptr);
    MyAppodeal::ShowRewardedVideo(AdsPlacement::PARACHUTE);
    settle();
    EXPECT_FALSE(MyAppodeal::isTimeToShowRewardInterstitional());
    service->setFill(AdType::Interstitial, true);
    settle();
    // The gate was found closed just above, so {true} here shows that this placement does not
    // depend on it.
    auto saveAndExit = listen(MyAppodeal::ShowInterstitial(AdsPlacement::SAVE_AND_EXIT));
    settle();
    EXPECT_EQ(*saveAndExit, std::vector<bool>{true});
}

TEST_F(MyAppodealTest, InitStartsTheServiceWithTheStoredConsentAndTheMarketsNetworksOff) {
    engine().prefs().setInt(TRV::GDPR::Settings::kFirstKey, 1);
    engine().prefs().setInt(TRV::GDPR::Settings::kConsentKey, 1);
    // Turned on beforehand so that the false checked below must come from Init and not from a
    // default.
    service->setTesting(true);
    init();
    ASSERT_TRUE(service->isInitialized());
    EXPECT_TRUE(service->consent());
    EXPECT_FALSE(service->testing());
    EXPECT_EQ(service->disabledNetworks(),
              (std::vector<std::string>{"chartboost", "mailru", "startapp", "inmobi", "ogury"}));
    EXPECT_TRUE(MyAppodeal::StatusInterstitial());
    EXPECT_TRUE(MyAppodeal::StatusRewardedVideo());

    // Another market keeps every network.
    auto other = std::make_shared<plat::LocalAdService>();
    MyAppodeal::SetService(other);
    service = other;
    // Must precede init(), which hands the service its list of disabled networks.
    BuildSettings::SetMarketForTests(TargetMarket::IOS);
    init();
    EXPECT_TRUE(service->isInitialized());
    EXPECT_TRUE(service->disabledNetworks().empty());
    // The market is static state, so it is put back for the tests that follow. The checks above
    // are EXPECTs, which do not leave the test early and skip this line.
    BuildSettings::SetMarketForTests(TargetMarket::GOOGLE);
}

}  // namespace
