/*
 * Plays out the loading, showing and ending of ads inside the process, with results chosen through
 * setOutcome, setFill and setPresenter. Public calls change the state under lock_ and post tasks
 * to one worker thread, which runs them in order and makes the listener calls. A show goes from
 * show to the shown callback, through the presenter if there is one, and on to finished, which
 * reports the result and loads the next ad. lock_ is not held while a listener runs, so a listener
 * may call show or isLoaded.
 */
#include "platform/services/LocalAdService.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <utility>

#include "engine/core/Log.h"

namespace plat {

// The thread starts during construction, so the members that run uses must be declared ahead of
// worker_.
LocalAdService::LocalAdService() : worker_([this] { run(); }) {}

LocalAdService::~LocalAdService() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        // Tasks still queued are dropped, and the callbacks they would have made do not happen.
        tasks_.clear();
    }
    wake_.notify_all();
    // A presenter that ends its ad on the worker may hold the last reference.
    if (worker_.get_id() == std::this_thread::get_id()) {
        worker_.detach();
    } else {
        worker_.join();
    }
}

// Listener calls are made under listenerLock_, so this waits for one in progress on the worker.
// Once it has returned, the previous listener is not called again and can be destroyed.
void LocalAdService::setInterstitialCallbacks(InterstitialListener* listener) {
    std::lock_guard guard(listenerLock_);
    interstitialListener_ = listener;
}

void LocalAdService::setRewardedVideoCallbacks(RewardedVideoListener* listener) {
    std::lock_guard guard(listenerLock_);
    rewardedListener_ = listener;
}

void LocalAdService::setTesting(bool testing) {
    std::lock_guard guard(lock_);
    testing_ = testing;
}

void LocalAdService::disableNetwork(const std::string& network) {
    std::lock_guard guard(lock_);
    disabled_.push_back(network);
}

bool LocalAdService::validAppKey(const std::string& key) {
    // The lambda takes unsigned char because isxdigit is undefined for negative values.
    return key.size() == 48 &&
           std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

void LocalAdService::initialize(const std::string& appKey, int adTypes, bool consent) {
    if (!validAppKey(appKey)) {
        eng::Log::warning("ad service: the app key is not 48 hexadecimal digits (" +
                          std::to_string(appKey.size()) + " characters); ads stay off");
        return;
    }
    {
        std::lock_guard guard(lock_);
        initialized_ = true;
        consent_ = consent;
    }
    for (AdType type : {AdType::Interstitial, AdType::RewardedVideo}) {
        // `adTypes` is a bit mask of AdType values, so one call can start loading both kinds.
        if ((adTypes & static_cast<int>(type)) != 0) {
            load(type);
        }
    }
}

void LocalAdService::load(AdType type) {
    // Loading goes through the queue so that its callback comes from the worker and not from
    // inside the caller's own call.
    post([this, type] { loadOnWorker(type); });
}

bool LocalAdService::isInitialized() const {
    std::lock_guard guard(lock_);
    return initialized_;
}

bool LocalAdService::isLoaded(AdType type) const {
    std::lock_guard guard(lock_);
    return initialized_ && kind(type).loaded;
}

// Each call gets a new id, even one that fails. The worker may report on an id before the caller
// has stored the returned value.
AdShowId LocalAdService::show(AdType type, const std::string& placement) {
    std::unique_lock guard(lock_);
    const AdShowId id = ++nextShow_;
    Kind& k = kind(type);
    // showing_ covers both kinds: while an interstitial is open, a rewarded video fails too.
    if (!initialized_ || !k.loaded || showing_) {
        // post takes lock_ itself, so it has to be released first.
        guard.unlock();
        post([this, type, id] { answer(type, id, AdOutcome::Failed); });
        return id;
    }
    // The ad is claimed under the same lock that checked it, so two threads cannot both show it.
    k.loaded = false;
    showing_ = true;
    // Presenter and outcome are fixed at this point; later changes through the setters affect only
    // later shows.
    Presenter presenter = presenter_;
    const AdOutcome outcome = k.outcome;
    guard.unlock();

    post([this, type, id, placement, presenter = std::move(presenter), outcome] {
        if (type == AdType::Interstitial) {
            std::lock_guard listeners(listenerLock_);
            if (interstitialListener_) interstitialListener_->onInterstitialShown(id);
        } else {
            std::lock_guard listeners(listenerLock_);
            if (rewardedListener_) rewardedListener_->onRewardedVideoShown(id);
        }
        if (!presenter) {
            finished(type, id, outcome);
            return;
        }
        // A presenter may end the ad from its own thread, late, twice, or after the service is gone.
        auto once = std::make_shared<std::atomic<bool>>(false);
        // This needs the service to be owned by a shared_ptr; otherwise the weak pointer is empty
        // and the presenter's result is lost. Until a presenter ends its ad, showing_ stays set
        // and further shows fail.
        std::weak_ptr<LocalAdService> self = weak_from_this();
        presenter(type, placement, [self, once, type, id](AdOutcome result) {
            // exchange returns the old value, so only the first call gets past, even when two
            // threads race.
            if (once->exchange(true)) {
                return;
            }
            if (auto service = self.lock()) {
                // The task holds a raw pointer, since a shared one in the service's own queue
                // would keep the service alive.
                service->post([raw = service.get(), type, id, result] { raw->finished(type, id, result); });
            }
        });
    });
    return id;
}

void LocalAdService::finished(AdType type, AdShowId show, AdOutcome outcome) {
    {
        std::lock_guard guard(lock_);
        // Cleared before the listener is told, so its callback may already show an ad of the other
        // kind. The same kind is loaded again only after the answer.
        showing_ = false;
    }
    answer(type, show, outcome);
    loadOnWorker(type);
}

void LocalAdService::answer(AdType type, AdShowId show, AdOutcome outcome) {
    std::lock_guard listeners(listenerLock_);
    if (type == AdType::Interstitial) {
        if (!interstitialListener_) {
            return;
        }
        if (outcome == AdOutcome::Failed) {
            interstitialListener_->onInterstitialShowFailed(show);
        } else {
            // An interstitial has no reward: closing it early still ends it.
            interstitialListener_->onInterstitialClosed(show);
        }
        return;
    }
    if (!rewardedListener_) {
        return;
    }
    switch (outcome) {
        case AdOutcome::Failed:
            rewardedListener_->onRewardedVideoShowFailed(show);
            break;
        case AdOutcome::Finished:
            // The reward is announced before the close, so a listener already knows of it when the
            // video closes.
            rewardedListener_->onRewardedVideoFinished(show, kRewardAmount, kRewardName);
            rewardedListener_->onRewardedVideoClosed(show, true);
            break;
        case AdOutcome::Skipped:
            rewardedListener_->onRewardedVideoClosed(show, false);
            break;
    }
}

void LocalAdService::loadOnWorker(AdType type) {
    bool filled = false;
    {
        std::lock_guard guard(lock_);
        // A load requested before initialize ends here without a callback.
        if (!initialized_) {
            return;
        }
        Kind& k = kind(type);
        k.loaded = k.fill;
        filled = k.loaded;
    }
    // lock_ is released by now. Listeners call back into methods that take lock_ while
    // listenerLock_ is held, so taking the two in the opposite order here could deadlock.
    std::lock_guard listeners(listenerLock_);
    if (type == AdType::Interstitial && interstitialListener_) {
        filled ? interstitialListener_->onInterstitialLoaded() : interstitialListener_->onInterstitialFailedToLoad();
    } else if (type == AdType::RewardedVideo && rewardedListener_) {
        filled ? rewardedListener_->onRewardedVideoLoaded() : rewardedListener_->onRewardedVideoFailedToLoad();
    }
}

bool LocalAdService::consent() const {
    std::lock_guard guard(lock_);
    return consent_;
}

bool LocalAdService::testing() const {
    std::lock_guard guard(lock_);
    return testing_;
}

std::vector<std::string> LocalAdService::disabledNetworks() const {
    std::lock_guard guard(lock_);
    return disabled_;
}

void LocalAdService::setOutcome(AdType type, AdOutcome outcome) {
    std::lock_guard guard(lock_);
    kind(type).outcome = outcome;
}

// Turning fill off withdraws a loaded ad at once and without a callback; turning it on queues a
// load.
void LocalAdService::setFill(AdType type, bool fill) {
    {
        std::lock_guard guard(lock_);
        Kind& k = kind(type);
        k.fill = fill;
        if (!fill) {
            k.loaded = false;
        }
    }
    if (fill) {
        load(type);
    }
}

void LocalAdService::setPresenter(Presenter presenter) {
    std::lock_guard guard(lock_);
    presenter_ = std::move(presenter);
}

// Must not be called from a task or listener on the worker: busy_ stays set until that task
// returns, so the wait would not end. An ad still open in a presenter does not count as work here.
void LocalAdService::waitIdle() {
    std::unique_lock guard(lock_);
    idle_.wait(guard, [this] { return tasks_.empty() && !busy_; });
}

bool LocalAdService::settled() const {
    std::lock_guard guard(lock_);
    // Unlike waitIdle, this also counts an ad that has not ended yet.
    return tasks_.empty() && !busy_ && !showing_;
}

LocalAdService::Kind& LocalAdService::kind(AdType type) {
    return type == AdType::Interstitial ? interstitial_ : rewarded_;
}

const LocalAdService::Kind& LocalAdService::kind(AdType type) const {
    return type == AdType::Interstitial ? interstitial_ : rewarded_;
}

void LocalAdService::post(std::function<void()> task) {
    {
        std::lock_guard guard(lock_);
        if (stopping_) {
            return;
        }
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void LocalAdService::run() {
    std::unique_lock guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return stopping_ || !tasks_.empty(); });
        // Stopping takes precedence over tasks that are still queued.
        if (stopping_) {
            return;
        }
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        // Set under the same lock as the removal, so waitIdle cannot take an empty queue for idle
        // while the last task is still to run.
        busy_ = true;
        // Tasks take lock_ themselves and may post more tasks, so they run without it.
        guard.unlock();
        task();
        guard.lock();
        busy_ = false;
        if (tasks_.empty()) {
            idle_.notify_all();
        }
    }
}

}  // namespace plat
