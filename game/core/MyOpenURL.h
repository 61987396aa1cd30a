#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Opens an outbound link: first its app-scheme form; when the application has not lost focus a second
// later (no app took the link), its web form, posted to the main thread from the timer thread. An app
// form that is refused (only web links leave the game) gives way to the web form at once: no app can
// take it.
class MyOpenURL {
public:
    // true opens the app form, false the web form; answers whether the link was handed over.
    using LinkAction = std::function<bool(bool)>;

    static void OpenUrlReview();
    static void OpenUrlVKontakte();
    static void OpenUrlFacebook();
    static void OpenUrlYoutube();
    static void OpenUrlMoreApps();
    static void OpenUrlHelp();

    // Ignored while an earlier request waits for a focus loss.
    static void OpenUrl(const LinkAction& action);
    // A focus loss ends the wait.
    static void OnApplicationFocus(bool hasFocus);
    static bool IsWaiting();

    static constexpr std::chrono::milliseconds kFallbackDelay{1000};
    static void SetFallbackDelayForTests(std::chrono::milliseconds delay);

    MyOpenURL();
    ~MyOpenURL();
    MyOpenURL(const MyOpenURL&) = delete;
    MyOpenURL& operator=(const MyOpenURL&) = delete;

private:
    static MyOpenURL& instance();
    // One-shot; a new start replaces a timer that has not fired yet.
    void StartTimer(LinkAction fallback, std::chrono::milliseconds delay);
    void TimerLoop();

    LinkAction lastAction;
    // Written on the main thread, read on the timer thread.
    std::atomic<bool> isWaiting{false};

    // aTimer: a worker thread that sleeps until the due time.
    std::thread aTimer;
    std::mutex timerLock;
    std::condition_variable timerWake;
    std::optional<std::chrono::steady_clock::time_point> due;
    LinkAction timerFallback;
    bool stopping = false;
};
