/*
 * Runs coroutines owned by components and delayed calls to component methods by name. A routine
 * runs at once up to its first suspension; after that, resume checks its wait condition at each
 * phase of the frame and steps it when ready. Delayed calls sit in a second list that runInvokes
 * works through by due time. Stopping or cancelling only marks an entry, and sweep is the one
 * place that removes entries from either list, so code running in the middle of a pass can start,
 * stop or cancel freely.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

// An empty handle, as start returns for an empty routine, counts as done.
bool RoutineHandle::done() const {
    return !record_ || record_->finished;
}

namespace detail {
// Stores an absolute deadline: a wait of 1.5 seconds begun at game time 10 ends at 11.5.
void waitGameTime(Routine::promise_type& p, float seconds) {
    p.wait = WaitKind::GameTime;
    p.until = Time::timeAsDouble() + seconds;
}
void waitRealTime(Routine::promise_type& p, float seconds) {
    p.wait = WaitKind::RealTime;
    p.until = Time::realtimeAsDouble() + seconds;
}
}  // namespace detail

// Handles given to callers may outlive the scheduler, so each record is also marked finished and
// its coroutine handle cleared.
Scheduler::~Scheduler() {
    for (auto& r : routines_) {
        if (r->handle) {
            r->handle.destroy();
            r->handle = {};
        }
        r->finished = true;
    }
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    if (!routine) {
        return {};
    }
    auto record = std::make_shared<RoutineRecord>();
    // The record takes over the coroutine frame here; from now on finish or the destructor must
    // destroy it.
    record->handle = routine.release();
    record->owner = owner.handle();
    record->ownerComponent = &owner;
    // Listed before the first step, so a stopAll made from inside the routine already finds it.
    routines_.push_back(record);
    step(record);
    return RoutineHandle(record);
}

void Scheduler::finish(RoutineRecord& record) {
    record.finished = true;
    // A coroutine frame must not be destroyed while it is executing. When a routine stops itself,
    // only the flag is set here, and step calls finish again once control has come back.
    if (record.handle && !record.running) {
        record.handle.destroy();
        record.handle = {};
    }
}

void Scheduler::step(const std::shared_ptr<RoutineRecord>& record) {
    if (record->finished || !record->handle) {
        return;
    }
    auto& promise = record->handle.promise();
    // The old wait is cleared so that a suspension which sets no new one counts as None, which
    // resume treats as a wait for the next frame.
    promise.wait = WaitKind::None;
    promise.predicate = nullptr;
    record->running = true;
    record->handle.resume();
    record->running = false;
    record->suspendedFrame = Time::frameCount();
    if (promise.error) {
        // The owner may have been destroyed while the routine ran, so its handle is checked before
        // the raw component pointer is used for the path.
        std::string where = record->ownerComponent && !record->owner.expired() && record->owner.lock()->object
                                ? detail::objectPath(record->ownerComponent->gameObject())
                                : std::string("?");
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::error("routine on " + where + " failed: " + e.what());
        } catch (...) {
            Log::error("routine on " + where + " failed");
        }
        // Comes after the rethrow, because finish destroys the frame that holds the promise and
        // its error.
        finish(*record);
        return;
    }
    // The second test covers a routine that was stopped during its own run.
    if (record->handle.done() || record->finished) {
        finish(*record);
    }
}

void Scheduler::stop(const RoutineHandle& routine) {
    if (routine.record()) {
        finish(*routine.record());
    }
}

void Scheduler::stopAll(const Component& owner) {
    for (auto& r : routines_) {
        if (r->ownerComponent == &owner && !r->finished) {
            finish(*r);
        }
    }
}

// Called once for each phase with the current times. Time and predicate waits are checked only in
// the NextFrame phase; FixedUpdate and EndOfFrame waits only in their own phase.
void Scheduler::resume(WaitKind phase, double gameTime, double realTime) {
    // Routines started during this pass wait for the next one.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the shared pointer, because step may start routines and make the vector
        // reallocate.
        std::shared_ptr<RoutineRecord> r = routines_[i];
        if (r->finished || !r->handle || r->running) {
            continue;
        }
        auto owner = r->owner.lock();
        // A routine ends with its owner: once the component is gone, it is finished without being
        // resumed.
        if (!owner || !owner->object) {
            finish(*r);
            continue;
        }
        const auto& p = r->handle.promise();
        // A routine that waited during this frame (started in Update, or resumed by a fixed step)
        // goes on in the next one, not later in this one.
        const bool laterFrame = phase == WaitKind::NextFrame && Time::frameCount() > r->suspendedFrame;
        bool ready = false;
        switch (p.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                ready = laterFrame;
                break;
            case WaitKind::GameTime:
                ready = laterFrame && gameTime >= p.until;
                break;
            case WaitKind::RealTime:
                ready = laterFrame && realTime >= p.until;
                break;
            case WaitKind::Until:
                // The frame test comes first, so the predicate is not called in other phases or in
                // the frame of the suspension. A missing predicate counts as true.
                ready = laterFrame && (!p.predicate || p.predicate());
                break;
            case WaitKind::EndOfFrame:
                // Without the later-frame test, a routine that begins this wait in Update can go
                // on at the end of the same frame.
                ready = phase == WaitKind::EndOfFrame;
                break;
            case WaitKind::FixedUpdate:
                // A routine waiting on this can advance several times in one frame, once for each
                // fixed-step pass.
                ready = phase == WaitKind::FixedUpdate;
                break;
        }
        if (ready) {
            step(r);
        }
    }
}

// Must not be called from inside resume, whose loop indexes routines_ up to a count taken at its
// start. Running routines are kept, since step still needs their record.
void Scheduler::sweep() {
    std::erase_if(routines_,
                  [](const std::shared_ptr<RoutineRecord>& r) { return r->finished && !r->running; });
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled || e.target.expired(); });
}

std::size_t Scheduler::routineCount() const {
    return std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->finished; });
}

void Scheduler::invoke(Component& target, std::string_view method, double due, float rate) {
    // The due time is absolute game time. The order number is unique, so it serves both as
    // tie-breaker and as the identity of the entry.
    invokes_.push_back({target.handle(), &target, std::string(method), due, rate, invokeOrder_++, false});
}

void Scheduler::cancelInvoke(const Component& target) {
    for (auto& e : invokes_) {
        if (e.targetComponent == &target) {
            e.cancelled = true;
        }
    }
}

void Scheduler::cancelInvoke(const Component& target, std::string_view method) {
    for (auto& e : invokes_) {
        if (e.targetComponent == &target && e.method == method) {
            e.cancelled = true;
        }
    }
}

bool Scheduler::isInvoking(const Component& target) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.targetComponent == &target && !e.target.expired();
    });
}

bool Scheduler::isInvoking(const Component& target, std::string_view method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.targetComponent == &target && e.method == method && !e.target.expired();
    });
}

void Scheduler::runInvokes(double gameTime) {
    // Due calls run in the order of their due time; calls added while they run wait for the next frame.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < invokes_.size(); ++i) {
        if (!invokes_[i].cancelled && invokes_[i].due <= gameTime) {
            due.push_back(i);
        }
    }
    if (due.empty()) {
        return;
    }
    // Copies are run instead of the live entries, because a called method may add invokes and
    // reallocate the vector.
    std::vector<InvokeEntry> batch;
    batch.reserve(due.size());
    for (std::size_t i : due) {
        batch.push_back(invokes_[i]);
    }
    std::stable_sort(batch.begin(), batch.end(), [](const InvokeEntry& a, const InvokeEntry& b) {
        // Due times 2.0, 1.5 and 1.5 with orders 0, 1 and 2 run as 1, 2, 0.
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const InvokeEntry& e : batch) {
        // Find the live entry again: an earlier call may have cancelled it.
        auto it = std::find_if(invokes_.begin(), invokes_.end(),
                               [&](const InvokeEntry& x) { return x.order == e.order; });
        if (it == invokes_.end() || it->cancelled) {
            continue;
        }
        auto owner = it->target.lock();
        if (!owner || !owner->object) {
            it->cancelled = true;
            continue;
        }
        // The entry is updated before the call, so a cancel made by the method itself holds, and a
        // one-shot call no longer counts as invoking while it runs. A repeating call runs at most
        // once in a pass: due at 1.0 with rate 0.5, at game time 2.2 it runs, moves to 1.5 and is
        // due again in the next pass.
        if (it->rate > 0) {
            it->due += it->rate;
        } else {
            it->cancelled = true;
        }
        Component* c = static_cast<Component*>(owner->object);
        std::string method = e.method;
        // Exceptions are caught for each call, so one failing method does not keep the rest of the
        // batch from running.
        try {
            c->callMethod(method);
        } catch (const std::exception& ex) {
            Log::error("Invoke " + method + " on " + detail::objectPath(c->gameObject()) +
                       " failed: " + ex.what());
        } catch (...) {
            Log::error("Invoke " + method + " on " + detail::objectPath(c->gameObject()) + " failed");
        }
    }
}

}  // namespace eng
