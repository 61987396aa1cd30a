/*
 * Opens the game's outside links, trying the app form first and the web form as a fallback. If the
 * app form is refused, the web form opens at once; if it is accepted, a timer starts and the
 * opener waits for the game to lose focus. When the delay ends with no focus loss, the timer
 * thread queues the web form for the main thread. One opener and one timer thread serve all links,
 * and requests made during a wait are dropped.
 */
#include "game/core/MyOpenURL.h"

#include <memory>
#include <string>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/GameURL.h"

namespace {

// Held as a bare count of milliseconds and turned back into a duration when a link starts its
// timer.
std::atomic<std::chrono::milliseconds::rep> fallbackDelayMs{MyOpenURL::kFallbackDelay.count()};

std::unique_ptr<MyOpenURL>& slot() {
    static std::unique_ptr<MyOpenURL> opener;
    return opener;
}

void resetOpener() {
    // Destroying the opener joins its timer thread, so nothing more is posted once the queue is
    // cleared below.
    slot().reset();
    fallbackDelayMs = MyOpenURL::kFallbackDelay.count();
    // The timer may have posted while it was being stopped.
    DoOnMainThread::Clear();
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook(resetOpener), true);

// An app's own scheme is expected of an app form, and no app of this desktop takes it.
bool open(const std::string& url, bool inApp) {
    if (inApp && !eng::Device::isWebLink(url)) {
        eng::Log::info("OpenURL " + url + " stays in the game: it is not a web link");
        // False sends OpenUrl straight on to the web form, without a wait.
        return false;
    }
    eng::Log::info("OpenURL " + url);
    return eng::Engine::instance().device().openURL(url);
}

}  // namespace

MyOpenURL::MyOpenURL() {
    // The timer thread posts into the queue, so the queue must outlive this object at exit.
    DoOnMainThread::PendingCount();
}

MyOpenURL::~MyOpenURL() {
    {
        // Setting the flag under the lock keeps the timer thread from missing it between testing
        // its condition and going to sleep.
        std::lock_guard guard(timerLock);
        stopping = true;
    }
    timerWake.notify_all();
    // The thread exists only after a first timer start, and joining one that never ran would
    // throw.
    if (aTimer.joinable()) {
        aTimer.join();
    }
}

MyOpenURL& MyOpenURL::instance() {
    auto& opener = slot();
    if (!opener) {
        opener = std::make_unique<MyOpenURL>();
    }
    return *opener;
}

void MyOpenURL::SetFallbackDelayForTests(std::chrono::milliseconds delay) {
    fallbackDelayMs = delay.count();
}

bool MyOpenURL::IsWaiting() {
    return instance().isWaiting;
}

void MyOpenURL::OpenUrlReview() {
    // The flag picks the address and also tells open which form it is handling; the link methods
    // below follow the same pattern.
    static const LinkAction action = [](bool inApp) { return open(GameURL::urlReview(inApp), inApp); };
    OpenUrl(action);
}

void MyOpenURL::OpenUrlVKontakte() {
    static const LinkAction action = [](bool inApp) { return open(GameURL::urlVK(inApp), inApp); };
    OpenUrl(action);
}

void MyOpenURL::OpenUrlFacebook() {
    static const LinkAction action = [](bool inApp) { return open(GameURL::urlFB(inApp), inApp); };
    OpenUrl(action);
}

void MyOpenURL::OpenUrlYoutube() {
    static const LinkAction action = [](bool inApp) { return open(GameURL::urlYoutube(inApp), inApp); };
    OpenUrl(action);
}

void MyOpenURL::OpenUrlMoreApps() {
    static const LinkAction action = [](bool inApp) { return open(GameURL::urlMoreApps(inApp), inApp); };
    OpenUrl(action);
}

void MyOpenURL::OpenUrlHelp() {
    static const LinkAction action = [](bool inApp) { return open(GameURL::urlHelp(inApp), inApp); };
    OpenUrl(action);
}

void MyOpenURL::OpenUrl(const LinkAction& action) {
    MyOpenURL& self = instance();
    if (self.isWaiting) {
        return;
    }
    if (!action) {
        eng::Log::error("MyOpenURL.OpenUrl: no link action");
        return;
    }
    self.lastAction = action;
    if (!self.lastAction(true)) {
        self.lastAction(false);
        return;
    }
    // Set before the timer starts, because the timer thread drops the fallback if it finds this
    // false when the delay ends.
    self.isWaiting = true;
    self.StartTimer(self.lastAction, std::chrono::milliseconds(fallbackDelayMs.load()));
}

void MyOpenURL::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        instance().isWaiting = false;
    }
}

void MyOpenURL::StartTimer(LinkAction fallback, std::chrono::milliseconds delay) {
    {
        std::lock_guard guard(timerLock);
        due = std::chrono::steady_clock::now() + delay;
        timerFallback = std::move(fallback);
    }
    // The thread is started once and reused; later calls just replace the due time and the
    // fallback.
    if (!aTimer.joinable()) {
        aTimer = std::thread([this] { TimerLoop(); });
    }
    timerWake.notify_all();
}

void MyOpenURL::TimerLoop() {
    std::unique_lock guard(timerLock);
    for (;;) {
        // The condition also covers a due time set before this thread first got here, when the
        // notification found nobody waiting.
        timerWake.wait(guard, [this] { return stopping || due.has_value(); });
        if (stopping) {
            return;
        }
        // Wakes early for a stop alone; a due time moved later is caught by the check that
        // follows.
        if (timerWake.wait_until(guard, *due, [this] { return stopping; })) {
            return;
        }
        if (!due || std::chrono::steady_clock::now() < *due) {
            continue;  // restarted while waiting
        }
        due.reset();
        LinkAction fallback = std::move(timerFallback);
        timerFallback = nullptr;
        // Released while posting, so that StartTimer and the destructor are not held up by the
        // main-thread queue.
        guard.unlock();
        // The web form opens on the main thread; a focus loss in the meantime means an app took the link.
        if (isWaiting) {
            DoOnMainThread::AddAction([fallback] { fallback(false); });
        }
        guard.lock();
    }
}
