/*
 * Sends ad requests to the platform's ad service and brings each answer back to the request that
 * asked for it. Show creates an AdsStatus, files it in the shared State under the service's
 * generation and the show id, and returns it; the service's callbacks then pass through
 * HandleShowResult to the main-thread queue, where HandleOnMainThread takes the entry out and
 * calls onShow. A request that cannot be shown skips the table and queues a false answer instead.
 * The same State holds the timer that gates the reward interstitial. Init attaches the listener,
 * so a service given to SetService has to be in place before Init runs.
 */
#include "game/services/MyAppodeal.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/Observables.h"
#include "game/core/BuildSettings.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/MyDebug.h"
#include "game/services/AdsPlacement.h"
#include "game/services/Settings.h"

namespace {

// Which service an answer came from: a replaced service's late answers must not match the new one's ids.
using ShowKey = std::pair<std::uint64_t, plat::AdShowId>;

struct State {
    MyAppodeal listener;
    std::shared_ptr<plat::LocalAdService> service;
    // Atomic because HandleShowResult may read it on any thread. It is never set back, not even by
    // reset, so a key made for an earlier service cannot match a later one.
    std::atomic<std::uint64_t> generation{0};
    // Kept apart from the string, because an empty key is a valid answer and must not cause
    // another read.
    bool appKeyRead = false;
    std::string appKey;
    std::shared_ptr<AdsStatus> status = std::make_shared<AdsStatus>();
    eng::Disposable timerRewarInterstitional;
    bool isTimeToShowRewardInterstitional = false;
    // Requests the service is showing, by show: each is answered once and then forgotten.
    std::map<ShowKey, std::shared_ptr<AdsStatus>> showing;

    ~State() { detach(); }
    // The service is given the address of listener and, being shared, may outlive this State;
    // clearing both callbacks keeps it from calling a destroyed object.
    void detach() {
        if (service) {
            service->setInterstitialCallbacks(nullptr);
            service->setRewardedVideoCallbacks(nullptr);
        }
    }
    void reset() {
        detach();
        service.reset();
        ++generation;
        appKeyRead = false;
        appKey.clear();
        status = std::make_shared<AdsStatus>();
        timerRewarInterstitional.Dispose();
        isTimeToShowRewardInterstitional = false;
        showing.clear();
    }
};

State& state() {
    static State instance;
    return instance;
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { state().reset(); }), true);

void Report(const std::shared_ptr<AdsStatus>& status, bool shown) {
    if (status && status->onShow) {
        status->onShow(shown);
    }
}

// Queued, so that it reaches the callback the caller attaches after the request returns.
void ReportFalse(std::shared_ptr<AdsStatus> status) {
    DoOnMainThread::AddAction([status = std::move(status)] { Report(status, false); });
}

void HandleOnMainThread(ShowKey key, ShowResult result) {
    auto found = state().showing.find(key);
    if (found == state().showing.end()) {
        return;  // answered already, or from a service that was replaced
    }
    // The entry leaves the table before onShow runs, so a callback may start another ad at once,
    // and a second answer for this show finds nothing.
    std::shared_ptr<AdsStatus> status = std::move(found->second);
    state().showing.erase(found);
    eng::Resources::UnloadUnusedAssets();
    switch (result) {
        case ShowResult::Failed:
            Report(status, false);
            eng::Log::error("Video failed to show");
            break;
        case ShowResult::Skipped:
            Report(status, false);
            eng::Log::warning("Video was skipped - Do NOT reward the player");
            break;
        case ShowResult::Finished:
            // Restarted before the caller hears of success, so its callback already sees the gate
            // closed. Both kinds of ad come through here: a finished rewarded video also puts off
            // the next reward interstitial.
            MyAppodeal::StartRewarInterstitionalTimer();
            Report(status, true);
            eng::Log::info("Video completed - Offer a reward to the player");
            break;
    }
}

}  // namespace

MyAppodeal& MyAppodeal::Instance() {
    return state().listener;
}

void MyAppodeal::SetService(std::shared_ptr<plat::LocalAdService> service) {
    State& s = state();
    // Must come before the assignment, while the old service can still be reached. Requests still
    // in the table are forgotten without a call to onShow.
    s.detach();
    s.service = std::move(service);
    ++s.generation;
    s.showing.clear();
}

plat::LocalAdService& MyAppodeal::Service() {
    State& s = state();
    if (!s.service) {
        s.service = std::make_shared<plat::LocalAdService>();
        // This can change the generation, so Show calls Service() before it reads the number for
        // its key.
        ++s.generation;
    }
    return *s.service;
}

const std::string& MyAppodeal::appKey() {
    State& s = state();
    if (!s.appKeyRead) {
        s.appKey = BuildSettings::AppodealAppKey();
        s.appKeyRead = true;
    }
    return s.appKey;
}

void MyAppodeal::Init() {
    if (BuildSettings::isFree() && !appKey().empty()) {
        MyDebug::Log("MyAppodeal Init");
        plat::LocalAdService& service = Service();
        service.setTesting(false);
        // Listeners and network choices are set before initialize, so an answer given during that
        // call already has someone to hear it.
        service.setInterstitialCallbacks(this);
        service.setRewardedVideoCallbacks(this);
        if (BuildSettings::Market() == TargetMarket::GOOGLE) {
            for (const char* network : {"chartboost", "mailru", "startapp", "inmobi", "ogury"}) {
                service.disableNetwork(network);
            }
        }
        service.initialize(appKey(), plat::LocalAdService::kAdTypeMask, TRV::GDPR::Settings::Consent());
    }
    StartRewarInterstitionalTimer();
}

std::shared_ptr<AdsStatus> MyAppodeal::ShowInterstitial(const std::string& placement) {
    return Show(plat::AdType::Interstitial, placement);
}

std::shared_ptr<AdsStatus> MyAppodeal::ShowRewardedVideo(const std::string& placement) {
    MyDebug::Log("showRewardedVideo " + placement);
    return Show(plat::AdType::RewardedVideo, placement);
}

std::shared_ptr<AdsStatus> MyAppodeal::Show(plat::AdType type, const std::string& placement) {
    State& s = state();
    auto status = std::make_shared<AdsStatus>();
    status->placementId = placement;
    s.status = status;
    if (placement == AdsPlacement::REWARD_INTERSTITIONAL) {
        if (!s.isTimeToShowRewardInterstitional) {
            ReportFalse(status);
            return status;
        }
        // The gate closes before the load check, so a request that finds no ad loaded uses up its
        // turn as well.
        StartRewarInterstitionalTimer();
    }
    plat::LocalAdService& service = Service();
    if (!service.isLoaded(type)) {
        ReportFalse(status);
        return status;
    }
    // The id exists only once show has returned. An answer given inside that call is still
    // matched, because it is queued and looked up later, after the entry has been filed.
    const plat::AdShowId show = service.show(type, placement);
    s.showing[{s.generation.load(), show}] = status;
    return status;
}

bool MyAppodeal::StatusInterstitial() {
    return Service().isLoaded(plat::AdType::Interstitial);
}

bool MyAppodeal::StatusRewardedVideo() {
    return Service().isLoaded(plat::AdType::RewardedVideo);
}

void MyAppodeal::StartRewarInterstitionalTimer() {
    State& s = state();
    s.isTimeToShowRewardInterstitional = false;
    // Without this an earlier timer could open the gate too soon: started at minute 0 and
    // restarted at minute 3, it would open at 5 instead of 8.
    s.timerRewarInterstitional.Dispose();
    // With no engine there is no timer, and the gate stays closed.
    if (!eng::Engine::exists()) {
        return;
    }
    s.timerRewarInterstitional =
        eng::Observables::Timer(static_cast<float>(timeRewardInterstitionalStart * 60.0), eng::TimeKind::Real)
            .Subscribe([](std::int64_t) { state().isTimeToShowRewardInterstitional = true; });
}

bool MyAppodeal::isTimeToShowRewardInterstitional() {
    return state().isTimeToShowRewardInterstitional;
}

void MyAppodeal::HandleShowResult(plat::AdShowId show, ShowResult result) {
    // The generation is read when the answer arrives, not when the queued action runs. If show 7
    // is answered under generation 2 and the service is then replaced, the key {2, 7} cannot match
    // a new request filed as {3, 7}.
    const ShowKey key{state().generation.load(), show};
    DoOnMainThread::AddAction([key, result] { HandleOnMainThread(key, result); });
}

void MyAppodeal::onInterstitialLoaded() {
    MyDebug::Log("Interstitial loaded");
}
// No request waits on a load, so there is nobody to answer; Show itself reports false when nothing
// is loaded.
void MyAppodeal::onInterstitialFailedToLoad() {
    MyDebug::Log("Interstitial failed");
}
void MyAppodeal::onInterstitialShowFailed(plat::AdShowId show) {
    MyDebug::Log("Interstitial show failed");
    HandleShowResult(show, ShowResult::Failed);
}
void MyAppodeal::onInterstitialShown(plat::AdShowId) {
    MyDebug::Log("Interstitial opened");
}
// An interstitial has no separate finished callback, so closing it counts as watched and reports
// true.
void MyAppodeal::onInterstitialClosed(plat::AdShowId show) {
    MyDebug::Log("Interstitial closed");
    HandleShowResult(show, ShowResult::Finished);
}
void MyAppodeal::onInterstitialClicked(plat::AdShowId) {
    MyDebug::Log("Interstitial clicked");
}
void MyAppodeal::onInterstitialExpired() {
    MyDebug::Log("Interstitial expired");
}
void MyAppodeal::onRewardedVideoLoaded() {
    MyDebug::Log("Video loaded");
}
void MyAppodeal::onRewardedVideoFailedToLoad() {
    MyDebug::Log("Video failed");
}
void MyAppodeal::onRewardedVideoShowFailed(plat::AdShowId show) {
    MyDebug::Log("RewardedVideo show failed");
    HandleShowResult(show, ShowResult::Failed);
}
void MyAppodeal::onRewardedVideoShown(plat::AdShowId) {
    MyDebug::Log("Video shown");
}
void MyAppodeal::onRewardedVideoFinished(plat::AdShowId show, double, const std::string&) {
    HandleShowResult(show, ShowResult::Finished);
}
// A finished video has its answer from onRewardedVideoFinished; only an early close reports here,
// as skipped.
void MyAppodeal::onRewardedVideoClosed(plat::AdShowId show, bool finished) {
    MyDebug::Log("Video closed");
    if (!finished) {
        HandleShowResult(show, ShowResult::Skipped);
    }
}
void MyAppodeal::onRewardedVideoExpired() {
    MyDebug::Log("Video expired");
}
void MyAppodeal::onRewardedVideoClicked(plat::AdShowId) {
    MyDebug::Log("Video clicked");
}
