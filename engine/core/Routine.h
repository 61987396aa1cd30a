/*
 * Defines coroutines that run in steps, and the objects they can co_await. An awaiter does not
 * schedule anything itself: its await_suspend records in the routine's promise what to wait for,
 * and control returns to whoever resumed the routine, who can read the promise to choose the next
 * resume. Routine owns the coroutine frame until release() hands it over, while RoutineHandle
 * refers to a started routine through a shared record.
 */
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

// Until serves both WaitUntil and WaitWhile; the latter stores a negated predicate.
enum class WaitKind { None, NextFrame, GameTime, RealTime, EndOfFrame, FixedUpdate, Until };

// A routine is a coroutine that runs a step per frame (or per wait) on the main thread:
//   Routine Drain() { for (;;) { ...; co_await WaitForSecondsRealtime{0.1f}; } }
//   StartCoroutine(Drain());
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        std::function<bool()> predicate;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Calling a routine function runs none of its body; that starts at the first resume, so
        // anything passed by reference must still be alive then.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Keeps the frame after the body ends, so its end and error can still be read. The frame
        // then has to be destroyed explicitly.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // The exception does not reach the code that resumes the routine; it has to look at error.
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            // The frame held so far is destroyed before the new one is taken; the self-assignment
            // test keeps that from destroying the frame being moved.
            if (handle_) {
                handle_.destroy();
            }
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) {
            handle_.destroy();
        }
    }

    // The caller becomes the owner and must destroy the frame; this object's destructor then does
    // nothing.
    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct RoutineRecord;

// Names a started routine; tells whether it has ended, and can be awaited by another routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineRecord> record) : record_(std::move(record)) {}
    bool done() const;
    // Tells whether a routine is named at all, not whether it is still running.
    explicit operator bool() const { return static_cast<bool>(record_); }
    const std::shared_ptr<RoutineRecord>& record() const { return record_; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.record_ == b.record_; }

private:
    std::shared_ptr<RoutineRecord> record_;
};

namespace detail {
void waitGameTime(Routine::promise_type& p, float seconds);
void waitRealTime(Routine::promise_type& p, float seconds);
}  // namespace detail

struct WaitBase {
    // Never ready, so even a wait of 0 seconds or a predicate that already holds suspends once.
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// Resumes on the next frame, after Update.
struct NextFrame : WaitBase {
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
};

// Game time: stops while the time scale is 0.
struct WaitForSeconds : WaitBase {
    float seconds = 0;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const { detail::waitGameTime(h.promise(), seconds); }
};

// Real time: goes on at time scale 0.
struct WaitForSecondsRealtime : WaitBase {
    float seconds = 0;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const { detail::waitRealTime(h.promise(), seconds); }
};

struct WaitForEndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
};

struct WaitForFixedUpdate : WaitBase {
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::FixedUpdate; }
};

struct WaitUntil : WaitBase {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = WaitKind::Until;
        // Kept in the promise so it can be called without knowing the awaiter's type. Whatever it
        // captures by reference must outlive the wait.
        h.promise().predicate = predicate;
    }
};

struct WaitWhile : WaitBase {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = WaitKind::Until;
        // While p() is true this gives false, so the wait goes on; it ends once p() is false.
        h.promise().predicate = [p = predicate] { return !p(); };
    }
};

// co_await another started routine: resumes once it has ended.
inline WaitUntil operator co_await(RoutineHandle other) {
    // The handle is captured by value, which keeps the other routine's record alive during the
    // wait.
    return WaitUntil([other] { return other.done(); });
}

}  // namespace eng
