#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat {

// The service's codes for the two kinds of ad; initialisation takes a mask of them (131 asks for both).
enum class AdType : int { Interstitial = 3, RewardedVideo = 128 };

// Identifies one show, so that every answer names the request it belongs to.
using AdShowId = std::uint64_t;

// How a shown ad ends: watched to the end, closed early, or never shown.
enum class AdOutcome { Finished, Skipped, Failed };

// Answers about interstitials, on the service's thread.
class InterstitialListener {
public:
    virtual ~InterstitialListener() = default;
    virtual void onInterstitialLoaded() = 0;
    virtual void onInterstitialFailedToLoad() = 0;
    virtual void onInterstitialShowFailed(AdShowId show) = 0;
    virtual void onInterstitialShown(AdShowId show) = 0;
    virtual void onInterstitialClosed(AdShowId show) = 0;
    virtual void onInterstitialClicked(AdShowId show) = 0;
    virtual void onInterstitialExpired() = 0;
};

// Answers about rewarded videos, on the service's thread.
class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void onRewardedVideoLoaded() = 0;
    virtual void onRewardedVideoFailedToLoad() = 0;
    virtual void onRewardedVideoShowFailed(AdShowId show) = 0;
    virtual void onRewardedVideoShown(AdShowId show) = 0;
    virtual void onRewardedVideoFinished(AdShowId show, double amount, const std::string& name) = 0;
    virtual void onRewardedVideoClosed(AdShowId show, bool finished) = 0;
    virtual void onRewardedVideoExpired() = 0;
    virtual void onRewardedVideoClicked(AdShowId show) = 0;
};

// The ad service of our own: loads and shows interstitials and rewarded videos and answers on a worker
// thread of its own, as a mediation service would. What a shown ad looks like is the presenter's: the
// window puts up its full-screen placeholder; headless and in tests the outcome set for the kind is
// answered at once. Loads always fill unless a kind is set to have none. One ad shows at a time; a
// request while one shows fails. Hold it in a shared_ptr: a presenter may finish after it is gone.
class LocalAdService : public std::enable_shared_from_this<LocalAdService> {
public:
    // Calls `finish` once, from any thread, when the ad ends.
    using Presenter =
        std::function<void(AdType type, const std::string& placement, std::function<void(AdOutcome)> finish)>;

    static constexpr int kAdTypeMask = static_cast<int>(AdType::Interstitial) | static_cast<int>(AdType::RewardedVideo);
    // What a rewarded video's finish reports.
    static constexpr double kRewardAmount = 1.0;
    static constexpr const char* kRewardName = "reward";

    LocalAdService();
    ~LocalAdService();
    LocalAdService(const LocalAdService&) = delete;
    LocalAdService& operator=(const LocalAdService&) = delete;

    // Listeners are called on the worker; null stops the calls, and returns only once none runs.
    void setInterstitialCallbacks(InterstitialListener* listener);
    void setRewardedVideoCallbacks(RewardedVideoListener* listener);
    void setTesting(bool testing);
    void disableNetwork(const std::string& network);
    // Starts the service and loads every kind in `adTypes`. A key that is not 48 hexadecimal digits is
    // refused with a warning and the service stays off (nothing loads, every show fails).
    void initialize(const std::string& appKey, int adTypes, bool consent);
    void load(AdType type);
    bool isInitialized() const;
    bool isLoaded(AdType type) const;
    // Shows the loaded ad of that kind; the answers carry the id returned. Without a loaded ad, or while
    // another ad shows, the answer is a show failure.
    AdShowId show(AdType type, const std::string& placement);

    // What the service was started with, for the caller's checks and the tests.
    bool consent() const;
    bool testing() const;
    std::vector<std::string> disabledNetworks() const;

    // The outcome of a shown ad of this kind while no presenter is set (Finished at first).
    void setOutcome(AdType type, AdOutcome outcome);
    // Whether loads of this kind find an ad (true at first). Turning it off drops a loaded ad.
    void setFill(AdType type, bool fill);
    // The window's placeholder, or a test holding the ad open; null goes back to the set outcomes.
    void setPresenter(Presenter presenter);
    // Blocks until the worker has nothing left to do (tests, and a clean stop).
    void waitIdle();
    // Nothing queued, running or being shown: every answer asked for has been given.
    bool settled() const;

    static bool validAppKey(const std::string& key);

private:
    struct Kind {
        bool loaded = false;
        bool fill = true;
        AdOutcome outcome = AdOutcome::Finished;
    };
    Kind& kind(AdType type);
    const Kind& kind(AdType type) const;
    void post(std::function<void()> task);
    void run();
    void loadOnWorker(AdType type);
    void answer(AdType type, AdShowId show, AdOutcome outcome);
    void finished(AdType type, AdShowId show, AdOutcome outcome);

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;
    bool stopping_ = false;

    Kind interstitial_;
    Kind rewarded_;
    bool initialized_ = false;
    bool consent_ = false;
    bool testing_ = false;
    bool showing_ = false;
    AdShowId nextShow_ = 0;
    std::vector<std::string> disabled_;
    Presenter presenter_;

    // Held while a listener runs, so that clearing one waits for the call in progress.
    std::mutex listenerLock_;
    InterstitialListener* interstitialListener_ = nullptr;
    RewardedVideoListener* rewardedListener_ = nullptr;

    std::thread worker_;
};

}  // namespace plat
