/*
 * Moves tweens and sequences along their clocks. Stepping, rewinding and completing all go through
 * goTo, which works out the loop and the time within it, has render set the value, and fires the
 * callbacks reached. A sequence's render hands the move down through move and place, which call
 * goTo on the children, so nesting is plain recursion. Callbacks may kill a tween midway, so
 * killed is tested again along the way.
 */
#include "engine/fx/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/fx/FxDriver.h"

namespace eng::detail {

namespace {
// Frame times add up in float steps; a tween whose clock is this close to its end has reached it.
constexpr double kReach = 1e-6;
}  // namespace

Quaternion afterLaps(const Quaternion& value, const Quaternion& first, const Quaternion& last,
                     std::int64_t laps) {
    // The turn of one lap, taken `laps` times about its axis.
    Quaternion lap = (last * Quaternion::inverse(first)).normalized();
    // A quaternion and its negative are the same rotation; w >= 0 picks the turn of at most 180
    // degrees.
    if (lap.w < 0) {
        lap = {-lap.x, -lap.y, -lap.z, -lap.w};
    }
    const float half = std::acos(std::clamp(lap.w, -1.0f, 1.0f));
    const float sinHalf = std::sin(half);
    // With hardly any turn there is no usable axis, and the division below would blow up.
    if (sinHalf < 1e-6f) {
        return value;
    }
    const Vector3 axis{lap.x / sinHalf, lap.y / sinHalf, lap.z / sinHalf};
    // Multiplied in double and cut to one turn, so that high lap counts keep their precision: five
    // laps of 90 degrees are 450, applied as 90.
    const double degrees = std::fmod(2.0 * half * 57.29577951308232 * static_cast<double>(laps), 360.0);
    return (Quaternion::angleAxis(static_cast<float>(degrees), axis) * value).normalized();
}

double TweenCore::totalDuration() const {
    if (infinite()) {
        return std::numeric_limits<double>::infinity();
    }
    return delay + loopDuration() * std::max(loops, 1);
}

void TweenCore::fire(const std::function<void()>& callback, const char* what) {
    if (callback) {
        guarded(what, callback);
    }
}

float TweenCore::fraction(std::int64_t loop, double loopTime) const {
    const double d = loopDuration();
    // A tween of no length counts as being at its end, which also avoids dividing by zero.
    double f = d > 0 ? loopTime / d : 1.0;
    if (loopType == LoopType::Yoyo && loop % 2 == 1) {
        f = 1.0 - f;
    }
    return static_cast<float>(f);
}

void TweenCore::goTo(double to) {
    const double from = position_;
    position_ = to;
    if (to < delay) {
        if (started && to < from) {
            render(0, 0);  // moved back before its start by its sequence
            completed = false;
        }
        return;
    }
    const double end = totalDuration();
    if (completed && from + kReach >= end && to + kReach >= end) {
        return;  // finished and staying so: leave the value to whoever sets it now
    }
    if (!started) {
        // Set before startup and OnStart run, so a move made from inside them does not start the
        // tween twice.
        started = true;
        startup();
        fire(onStart, "OnStart");
        if (killed) {
            return;
        }
    }
    const double d = loopDuration();
    if (infinite() && d <= 0) {
        Log::warning("a tween loops for ever over no time at all; it plays once");
        loops = 1;
    }
    const double play = to - delay;
    std::int64_t loop = 0;
    double loopTime = 0;
    bool done = false;
    // With a delay of 1 and three loops of 0.5 s, goTo(2.2) gives play 1.2, loop 2 and loopTime
    // 0.2. goTo(2.5) gives loop 2 with the full 0.5, so the tween rests at the end of its last
    // loop, not at the start of a fourth.
    if (!infinite() && play + kReach >= d * std::max(loops, 1)) {
        loop = std::max(loops, 1) - 1;
        loopTime = d;
        done = true;
    } else if (d > 0) {
        // The cap keeps the conversion to a 64-bit integer in range.
        const double whole = std::min(std::floor(play / d), 1e15);
        loop = static_cast<std::int64_t>(whole);
        loopTime = play - whole * d;
    }
    render(loop, loopTime);
    fire(onUpdate, "OnUpdate");
    // A move back that stays past the delay leaves completed set, so OnComplete can fire again
    // only after a move to before the delay has cleared it.
    if (done && !completed && !killed) {
        completed = true;
        fire(onComplete, "OnComplete");
    }
}

void TweenCore::rewind() {
    goTo(-1.0);
}

void TweenCore::kill(KillMode mode) {
    if (killed) {
        return;
    }
    if (mode == KillMode::Complete && !completed) {
        if (infinite()) {
            // Completing an endless tween ends the loop it is in.
            const double d = loopDuration();
            const double play = std::max(position_ - delay, 0.0);
            // At play 5 with loops of 2 s the third loop is running: floor(2.5) + 1 makes loops 3,
            // and totalDuration becomes finite for goTo.
            loops = d > 0 ? static_cast<int>(std::min(std::floor(play / d), 1e9)) + 1 : 1;
        }
        goTo(totalDuration());
        if (killed) {
            return;  // a callback on the way killed it
        }
    }
    // Set before OnKill fires, so a kill from inside that callback returns at once.
    killed = true;
    fire(onKill, "OnKill");
}

void TweenCore::advance(double seconds) {
    goTo(position_ + seconds);
    if (completed && !killed) {
        killed = true;
        fire(onKill, "OnKill");
    }
}

bool SequenceCore::insert(double at, const std::shared_ptr<TweenCore>& tween, const char*& refusal) {
    if (started) {
        refusal = "the sequence has already started";
    } else if (!tween || tween->killed) {
        refusal = "the tween is no longer active";
    } else if (tween->nested) {
        refusal = "the tween is already in a sequence";
    } else if (tween->started) {
        refusal = "the tween has already started";
    } else if (tween.get() == this || holdsSequence(*tween)) {
        refusal = "a sequence cannot hold itself";
    } else {
        refusal = nullptr;
    }
    if (refusal) {
        return false;
    }
    // An endless child would make duration_ infinite as well.
    if (tween->infinite()) {
        Log::warning("a tween that loops for ever was put in a sequence: it plays once there");
        tween->loops = 1;
    }
    at = std::max(at, 0.0);
    tween->nested = true;
    items_.push_back({tween, {}, at, false});
    lastStart_ = at;
    // A tween of 1 s put at 1.5 in a sequence of 2 s stretches it to 2.5 s; one that ends sooner
    // leaves the length alone.
    duration_ = std::max(duration_, at + tween->totalDuration());
    return true;
}

void SequenceCore::insertCallback(double at, std::function<void()> callback) {
    at = std::max(at, 0.0);
    items_.push_back({nullptr, std::move(callback), at, false});
    duration_ = std::max(duration_, at);
}

void SequenceCore::render(std::int64_t loop, double loopTime) {
    const double d = duration_;
    if (loop < loop_) {
        restartChildren();  // rewound by an outer sequence
        loop_ = loop;
    }
    // Loops are crossed one by one, each played to its end, so that a long step still fires the
    // callbacks in them. A yoyo's next loop sets out from where this one stopped; the other kinds
    // rewind first.
    while (loop_ < loop && !killed) {
        move(forwardLoop(loop_) ? d : 0);
        ++loop_;
        if (loopType != LoopType::Yoyo) {
            restartChildren();
        }
    }
    if (!killed) {
        move(forwardLoop(loop) ? loopTime : d - loopTime);
    }
}

void SequenceCore::restartChildren() {
    // Last added goes first, so that of children sharing a value the earliest has the final word:
    // after moves from 0 to 5 and 5 to 10, rewinding sets 5 and then 0.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (it->tween) {
            it->tween->rewind();
        }
        it->fired = false;
    }
    timeline_ = 0;
}

void SequenceCore::move(double to) {
    const double from = timeline_;
    if (to < from) {
        place(to, false);
        timeline_ = to;
        return;
    }
    // Every start, end and callback strictly inside the move is a stop on the way.
    std::vector<double> stops;
    auto stopAt = [&](double t) {
        if (t > from && t < to) {
            stops.push_back(t);
        }
    };
    for (const Item& item : items_) {
        stopAt(item.at);
        if (item.tween) {
            stopAt(item.at + item.tween->delay);
            stopAt(item.at + item.tween->totalDuration());
        }
    }
    std::sort(stops.begin(), stops.end());
    for (double stop : stops) {
        place(stop, true);
        if (killed) {
            return;
        }
    }
    place(to, true);
    timeline_ = to;
}

void SequenceCore::place(double at, bool forward) {
    auto visit = [&](Item& item) {
        if (!item.tween) {
            if (!forward) {
                // Moving back past a callback re-arms it for the next forward pass.
                item.fired = item.fired && at >= item.at;
            } else if (!item.fired && at + kReach >= item.at) {
                item.fired = true;
                fire(item.callback, "a sequence callback");
            }
            return;
        }
        if (!item.tween->target.gone()) {  // a destroyed object is never touched again
            item.tween->goTo(at - item.at);
        }
    };
    // Callbacks may append to other sequences but not to this one (it has started): indexes hold.
    const std::size_t count = items_.size();
    for (std::size_t k = 0; k < count && !killed; ++k) {
        visit(items_[forward ? k : count - 1 - k]);
    }
}

bool SequenceCore::holds(const TweenCore* tween) const {
    for (const Item& item : items_) {
        if (item.tween.get() == tween) {
            return true;
        }
        const auto* inner = dynamic_cast<const SequenceCore*>(item.tween.get());
        if (inner && inner->holds(tween)) {
            return true;
        }
    }
    return false;
}

// insert refuses such a tween because a cycle would make goTo recurse without end and keep the
// shared pointers alive for ever.
bool SequenceCore::holdsSequence(const TweenCore& tween) const {
    const auto* sequence = dynamic_cast<const SequenceCore*>(&tween);
    return sequence && sequence->holds(this);
}

}  // namespace eng::detail
