/*
 * Drives LocalAdService through loading, showing and closing ads and compares the listener calls,
 * in order, with the expected text. The service answers from a worker, so each step is followed by
 * waitIdle before anything is checked. An ad on show stays open until the callback given to the
 * presenter is called; the tests store that callback and so decide when and how the ad ends. Idle
 * does not mean settled: waitIdle returns while an ad is still open, and settled is false until it
 * ends.
 */
#include "platform/services/LocalAdService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace {

using plat::AdOutcome;
using plat::AdType;

TEST(LocalAdServiceTest, AMalformedKeyLeavesTheServiceOffAndNothingLoads) {
    // A valid key is 48 hexadecimal digits, in capitals too, as the last check shows. Among these,
    // g lies just past f, one key has 48 characters but ends in a space, and one is a digit too
    // long.
    const std::vector<std::string> keys = {"", "abc", std::string(48, 'g'), std::string(47, 'a') + " ",
                                           std::string(49, 'a')};
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        eng::Log::Capture log;
        auto service = std::make_shared<plat::LocalAdService>();
        service->initialize(key, plat::LocalAdService::kAdTypeMask, true);
        service->waitIdle();
        EXPECT_FALSE(service->isInitialized());
        EXPECT_FALSE(service->isLoaded(AdType::RewardedVideo));
        EXPECT_TRUE(log.contains("ads stay off"));
    }
    EXPECT_TRUE(plat::LocalAdService::validAppKey(std::string(24, 'A') + std::string(24, '0')));
}

// Writes down every answer, with the show it names, as it comes from the worker.
struct Recorder : plat::InterstitialListener, plat::RewardedVideoListener {
    // Called on the worker while the test's thread may be in take, hence the lock in both.
    void note(std::string what) {
        std::lock_guard guard(lock);
        heard.push_back(std::move(what));
    }
    // Empties the list as it returns it, so each comparison covers only what was heard since the
    // one before.
    std::vector<std::string> take() {
        std::lock_guard guard(lock);
        return std::exchange(heard, {});
    }
    void onInterstitialLoaded() override { note("i loaded"); }
    void onInterstitialFailedToLoad() override { note("i not loaded"); }
    void onInterstitialShowFailed(plat::AdShowId id) override { note("i failed " + std::to_string(id)); }
    void onInterstitialShown(plat::AdShowId id) override { note("i shown " + std::to_string(id)); }
    void onInterstitialClosed(plat::AdShowId id) override { note("i closed " + std::to_string(id)); }
    void onInterstitialClicked(plat::AdShowId) override {}
    void onInterstitialExpired() override {}
    void onRewardedVideoLoaded() override { note("v loaded"); }
    void onRewardedVideoFailedToLoad() override { note("v not loaded"); }
    void onRewardedVideoShowFailed(plat::AdShowId id) override { note("v failed " + std::to_string(id)); }
    void onRewardedVideoShown(plat::AdShowId id) override { note("v shown " + std::to_string(id)); }
    void onRewardedVideoFinished(plat::AdShowId id, double, const std::string&) override {
        note("v finished " + std::to_string(id));
    }
    // The flag is kept in the text because a rewarded video closed early must be told from one
    // that was watched.
    void onRewardedVideoClosed(plat::AdShowId id, bool finished) override {
        note("v closed " + std::to_string(id) + (finished ? " watched" : " early"));
    }
    void onRewardedVideoExpired() override {}
    void onRewardedVideoClicked(plat::AdShowId) override {}

    std::mutex lock;
    std::vector<std::string> heard;
};

TEST(LocalAdServiceTest, OneAdShowsAtATimeAndEachShowIsAnsweredOnceUnderItsOwnId) {
    auto service = std::make_shared<plat::LocalAdService>();
    // Declared after the service and so destroyed before it, while the service holds plain
    // pointers to it. That is why the callbacks are set to null at the end of the test.
    Recorder recorder;
    service->setInterstitialCallbacks(&recorder);
    service->setRewardedVideoCallbacks(&recorder);
    std::vector<std::function<void(AdOutcome)>> open;  // touched on the worker, read after waitIdle
    // Stores finish without calling it, which leaves the ad open until the test ends it.
    service->setPresenter([&open](AdType, const std::string&, std::function<void(AdOutcome)> finish) {
        open.push_back(std::move(finish));
    });
    service->initialize(std::string(48, 'a'), plat::LocalAdService::kAdTypeMask, false);
    service->waitIdle();
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"i loaded", "v loaded"}));

    const plat::AdShowId first = service->show(AdType::RewardedVideo, "Resurrect");
    service->waitIdle();
    // Loaded again while the first still shows: the second still has to wait its turn.
    service->setFill(AdType::RewardedVideo, true);
    service->waitIdle();
    ASSERT_TRUE(service->isLoaded(AdType::RewardedVideo));
    // The second show is not queued behind the first: it is answered with a failure under its own
    // id, and the presenter is not called for it.
    const plat::AdShowId second = service->show(AdType::RewardedVideo, "Parachute");
    service->waitIdle();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_FALSE(service->settled()) << "an ad still shows";
    open[0](AdOutcome::Finished);
    open[0](AdOutcome::Skipped);  // a presenter that ends twice
    service->waitIdle();
    const std::string a = std::to_string(first);
    const std::string b = std::to_string(second);
    // The second finish call leaves no trace here. The last entry comes without a load call from
    // the test: closing an ad leads to the next load.
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"v shown " + a, "v loaded", "v failed " + b,
                                                         "v finished " + a, "v closed " + a + " watched",
                                                         "v loaded"}));

    // An interstitial has no reward: closed early it is still closed, and the next one loads.
    const plat::AdShowId third = service->show(AdType::Interstitial, "Save_And_Exit");
    service->waitIdle();
    ASSERT_EQ(open.size(), 2u);
    // Index 1 is the interstitial, as the refused video never reached the presenter.
    open[1](AdOutcome::Skipped);
    service->waitIdle();
    EXPECT_TRUE(service->settled());
    const std::string c = std::to_string(third);
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"i shown " + c, "i closed " + c, "i loaded"}));
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);

    // With no fill a load finds nothing.
    service->setFill(AdType::RewardedVideo, false);
    // The video loaded after the last close does not survive this: the load reports a failure and
    // isLoaded turns false.
    service->load(AdType::RewardedVideo);
    service->waitIdle();
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"v not loaded"});
    EXPECT_FALSE(service->isLoaded(AdType::RewardedVideo));

    service->setInterstitialCallbacks(nullptr);
    service->setRewardedVideoCallbacks(nullptr);
}

TEST(LocalAdServiceTest, APresenterThatEndsAfterTheServiceIsGoneIsIgnored) {
    // Lives outside the block so that it is still there when the service is not.
    std::function<void(AdOutcome)> finish;
    {
        auto service = std::make_shared<plat::LocalAdService>();
        // Passes one ad type where the other tests pass the whole mask. The presenter may be set
        // after this, as it is first needed by show.
        service->initialize(std::string(48, 'a'), static_cast<int>(AdType::RewardedVideo), false);
        service->setPresenter([&finish](AdType, const std::string&, std::function<void(AdOutcome)> end) {
            finish = std::move(end);
        });
        service->waitIdle();
        ASSERT_TRUE(service->isLoaded(AdType::RewardedVideo));
        EXPECT_FALSE(service->isLoaded(AdType::Interstitial)) << "only the kinds asked for load";
        service->show(AdType::RewardedVideo, "Resurrect");
        service->waitIdle();
        EXPECT_FALSE(service->isLoaded(AdType::RewardedVideo)) << "a shown ad is used up";
    }
    ASSERT_TRUE(finish);
    // Nothing is left to answer, so the test passes if the call simply returns.
    finish(AdOutcome::Finished);
}

}  // namespace
