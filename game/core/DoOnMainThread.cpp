#include "game/core/DoOnMainThread.h"

#include <charconv>
#include <deque>
#include <exception>
#include <mutex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/MApplication.h"
#include "game/core/MyDebug.h"
#include "game/core/MyOpenURL.h"

ENGINE_REGISTER_COMPONENT(DoOnMainThread, eng::Component)

namespace {

// The drain holds the lock while actions run, and an action may post again, so the lock must let the
// main thread take it twice.
struct ActionQueue {
    std::recursive_mutex lock;
    std::deque<DoOnMainThread::Action> actions;
};

ActionQueue& ExecuteOnMainThread() {
    static ActionQueue queue;
    return queue;
}

[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { DoOnMainThread::Clear(); }), true);

std::string formatSeconds(float seconds) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace

void DoOnMainThread::AddAction(Action action) {
    if (!action) {
        eng::Log::error("AddAction == null");
    }
    ActionQueue& queue = ExecuteOnMainThread();
    std::lock_guard guard(queue.lock);
    queue.actions.push_back(std::move(action));
}

void DoOnMainThread::Clear() {
    ActionQueue& queue = ExecuteOnMainThread();
    std::lock_guard guard(queue.lock);
    queue.actions.clear();
}

std::size_t DoOnMainThread::PendingCount() {
    ActionQueue& queue = ExecuteOnMainThread();
    std::lock_guard guard(queue.lock);
    return queue.actions.size();
}

void DoOnMainThread::Awake() {
    bool anotherAlive = false;
    for (DoOnMainThread* other : eng::FindObjectsOfType<DoOnMainThread>(true)) {
        anotherAlive = anotherAlive || (other != this && other->awoken() && !other->duplicate_ &&
                                        !other->gameObject()->destroyRequested());
    }
    if (anotherAlive) {
        // A scene that holds the queue was loaded again: the first copy keeps draining.
        duplicate_ = true;
        eng::Destroy(gameObject());
        return;
    }
    eng::DontDestroyOnLoad(gameObject());
}

void DoOnMainThread::OnEnable() {
    // Routines end with a disable, so the drain starts with every enable, not only the first.
    if (!duplicate_) {
        StartCoroutine(Drain());
    }
}

void DoOnMainThread::OnApplicationFocus(bool hasFocus) {
    if (!duplicate_) {
        MyOpenURL::OnApplicationFocus(hasFocus);
    }
}

void DoOnMainThread::OnApplicationQuit() {
    if (duplicate_) {
        return;
    }
    if (MApplication* application = MApplication::instance()) {
        application->OnApplicationQuit();
    }
    eng::Log::info("Application ending after " + formatSeconds(eng::Time::time()) + " seconds");
}

eng::Routine DoOnMainThread::Drain() {
    for (;;) {
        RunPass();
        co_await eng::WaitForSecondsRealtime{kDrainInterval};
    }
}

void DoOnMainThread::RunPass() {
    ActionQueue& queue = ExecuteOnMainThread();
    std::unique_lock guard(queue.lock);
    // Tested anew before each action: what an action posts runs in this same pass.
    while (!queue.actions.empty()) {
        Action action = std::move(queue.actions.front());
        queue.actions.pop_front();
        if (!action) {
            MyDebug::LogError("DoOnMainThread action == null");
            continue;
        }
        try {
            action();
        } catch (const std::exception& e) {
            guard.unlock();
            eng::Log::error(std::string("DoOnMainThread action failed: ") + e.what());
            return;
        } catch (...) {
            guard.unlock();
            eng::Log::error("DoOnMainThread action failed");
            return;
        }
    }
}
