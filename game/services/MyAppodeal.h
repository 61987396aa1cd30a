#pragma once

#include <memory>
#include <string>

#include "game/services/AdsStatus.h"
#include "game/services/ShowResult.h"
#include "platform/services/LocalAdService.h"

// The game's one door to the ad service: interstitials and rewarded videos by placement. A show request
// returns its AdsStatus at once; the caller attaches its callback with Extention::OnShowAds and hears,
// later and on the main thread, whether the ad was watched to the end. Each request hears its own
// result, once: a late answer to an earlier request never reaches a newer one. The interstitial shown
// while the player gathers waits behind a five-minute real-time gate.
class MyAppodeal final : public plat::InterstitialListener, public plat::RewardedVideoListener {
public:
    static MyAppodeal& Instance();

    // The service chosen at start-up or by a test. Without one a local service with its default
    // outcomes is made on first use. Answers still owed by a replaced service are dropped.
    static void SetService(std::shared_ptr<plat::LocalAdService> service);
    static plat::LocalAdService& Service();

    // Starts the service (free builds with a key for the market only) with the stored consent, then
    // starts the gate's timer, which runs either way.
    void Init();

    static std::shared_ptr<AdsStatus> ShowInterstitial(const std::string& placement);
    static std::shared_ptr<AdsStatus> ShowRewardedVideo(const std::string& placement);
    static bool StatusInterstitial();
    static bool StatusRewardedVideo();

    // Closes the gate and opens it again after five minutes of real time (it runs while paused).
    static void StartRewarInterstitionalTimer();
    static bool isTimeToShowRewardInterstitional();
    // Any thread: the result of one show goes to the main-thread queue.
    static void HandleShowResult(plat::AdShowId show, ShowResult result);

    // The key of the build's market, read once; empty where the market has none.
    static const std::string& appKey();

    static constexpr double timeRewardInterstitionalStart = 5.0;  // minutes

    void onInterstitialLoaded() override;
    void onInterstitialFailedToLoad() override;
    void onInterstitialShowFailed(plat::AdShowId show) override;
    void onInterstitialShown(plat::AdShowId show) override;
    void onInterstitialClosed(plat::AdShowId show) override;
    void onInterstitialClicked(plat::AdShowId show) override;
    void onInterstitialExpired() override;
    void onRewardedVideoLoaded() override;
    void onRewardedVideoFailedToLoad() override;
    void onRewardedVideoShowFailed(plat::AdShowId show) override;
    void onRewardedVideoShown(plat::AdShowId show) override;
    void onRewardedVideoFinished(plat::AdShowId show, double amount, const std::string& name) override;
    void onRewardedVideoClosed(plat::AdShowId show, bool finished) override;
    void onRewardedVideoExpired() override;
    void onRewardedVideoClicked(plat::AdShowId show) override;

private:
    static std::shared_ptr<AdsStatus> Show(plat::AdType type, const std::string& placement);
};
