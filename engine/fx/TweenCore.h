#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/fx/Ease.h"
#include "engine/fx/TimeKind.h"
#include "engine/fx/TweenTarget.h"
#include "engine/math/Quaternion.h"

namespace eng::detail {

// The state of one tween or sequence, shared by the driver (or the sequence it is nested in) and the
// handles given out. Its clock is a position in seconds since it was made, delay included; every
// step, rewind and completion is a move of that position.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    float delay = 0;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    TimeKind time = TimeKind::Game;
    EaseCurve ease;
    TweenTarget target;
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    bool paused = false;
    bool killed = false;
    bool nested = false;     // owned by a sequence, which moves it
    bool started = false;    // its delay has passed once and its start values are read
    bool completed = false;  // reached its end (since its parent last rewound it)

    // One loop, in seconds.
    virtual double loopDuration() const = 0;
    // Delay and every loop; infinite for a tween that loops for ever.
    double totalDuration() const;
    bool infinite() const { return loops < 0; }
    double position() const { return position_; }

    // Moves to `position`: reads the start values the first time it passes its delay, sets the
    // value, and fires the start, update and completion callbacks that the move reaches.
    void goTo(double position);
    // Back before its start, values included, so that a restarting sequence plays it again.
    void rewind();
    // Ends it for good; with KillMode::Complete it first jumps to its end. Fires onKill.
    void kill(KillMode mode);
    // The driver's step: `seconds` more of its own clock; a finished tween is killed.
    void advance(double seconds);

protected:
    // Reads the start values; called once, when the delay first passes.
    virtual void startup() {}
    // Sets the values for `loopTime` seconds into loop `loop`.
    virtual void render(std::int64_t loop, double loopTime) = 0;
    // The fraction of the way to the end for that moment, the yoyo's backward loops mirrored.
    float fraction(std::int64_t loop, double loopTime) const;
    void fire(const std::function<void()>& callback, const char* what);

private:
    double position_ = 0;
};

// Where lap `laps` of an incremental loop puts `value`: moved on by that many times the way one lap
// goes from `first` to `last`.
template <class T>
T afterLaps(const T& value, const T& first, const T& last, std::int64_t laps) {
    return value + (last - first) * static_cast<float>(laps);
}
Quaternion afterLaps(const Quaternion& value, const Quaternion& first, const Quaternion& last,
                     std::int64_t laps);

// A tween of one value through a getter and a setter: `shape` gives the value for the eased fraction
// from the value read at the start.
template <class T>
class ValueTweenCore final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    using Shape = std::function<T(const T& start, float eased)>;

    ValueTweenCore(Getter get, Setter set, Shape shape, double duration)
        : get_(std::move(get)), set_(std::move(set)), shape_(std::move(shape)), duration_(duration) {}

    double loopDuration() const override { return duration_; }

protected:
    void startup() override { start_ = get_(); }
    void render(std::int64_t loop, double loopTime) override {
        T value = shape_(start_, ease.evaluate(fraction(loop, loopTime)));
        if (loopType == LoopType::Incremental && loop > 0) {
            value = afterLaps(value, shape_(start_, 0), shape_(start_, 1), loop);
        }
        set_(value);
    }

private:
    Getter get_;
    Setter set_;
    Shape shape_;
    double duration_;
    T start_{};
};

// Tweens and callbacks placed on one timeline. Children are moved in the order they were added, and
// a move is cut at every start, end and callback it passes, so that their callbacks come in time order.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease.ease = Ease::Linear; }

    struct Item {
        std::shared_ptr<TweenCore> tween;  // or a callback
        std::function<void()> callback;
        double at = 0;
        bool fired = false;  // the callback, in the current loop
    };

    // False, with the reason, when it cannot take the tween.
    bool insert(double at, const std::shared_ptr<TweenCore>& tween, const char*& refusal);
    void insertCallback(double at, std::function<void()> callback);
    void appendInterval(double seconds) { duration_ += std::max(seconds, 0.0); }

    double loopDuration() const override { return duration_; }
    double lastStart() const { return lastStart_; }
    // True when `tween` is in this sequence or in one nested in it.
    bool holds(const TweenCore* tween) const;

protected:
    void render(std::int64_t loop, double loopTime) override;

private:
    bool forwardLoop(std::int64_t loop) const { return loopType != LoopType::Yoyo || loop % 2 == 0; }
    // Moves the timeline of the current loop from timeline_ to `to`.
    void move(double to);
    void place(double at, bool forward);
    void restartChildren();
    // True when `tween` is a sequence that holds this one.
    bool holdsSequence(const TweenCore& tween) const;

    std::vector<Item> items_;
    double duration_ = 0;
    double lastStart_ = 0;
    std::int64_t loop_ = 0;
    double timeline_ = 0;
};

}  // namespace eng::detail
