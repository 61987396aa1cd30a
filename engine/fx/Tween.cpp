/*
 * Implements the handles through which callers set up and control tweens and sequences. A handle
 * does not keep its core alive: each call locks it first, and a setter whose core is gone does
 * nothing and still returns the handle, so chains keep working. Ease, delay and loops pass through
 * forSetting, which closes once the tween has started, while the clock, target, callbacks and
 * pausing stay open. Sequence's building calls go through sequence(), which applies the same
 * limit.
 */
#include "engine/fx/Tween.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/fx/FxDriver.h"
#include "engine/fx/TweenCore.h"

namespace eng {

// Returns the core only while it may still be set up; null tells the setter to leave things as
// they are. A dead or killed tween is passed over silently, a started one with a warning.
template <class Self>
std::shared_ptr<detail::TweenCore> TweenHandle<Self>::forSetting(const char* setting) const {
    auto core = core_.lock();
    if (!core || core->killed) {
        return nullptr;
    }
    if (core->started) {
        Log::warning(std::string("tween ") + setting + ": the tween has already started; ignored");
        return nullptr;
    }
    return core;
}

template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease) {
    return SetEase(EaseCurve{ease});
}

template <class Self>
Self& TweenHandle<Self>::SetEase(std::string_view name) {
    if (auto ease = easeFromName(name)) {
        return SetEase(*ease);
    }
    Log::warning("tween SetEase: no ease named \"" + std::string(name) + "\"; the curve is kept");
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetEase(const EaseCurve& curve) {
    if (auto core = forSetting("SetEase")) {
        core->ease = curve;
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetDelay(float delay) {
    // A nested tween that has already started comes back null here, so it gets only the warning
    // from forSetting and not the one about sequences.
    auto core = forSetting("SetDelay");
    if (core && core->nested) {
        Log::warning("tween SetDelay: the tween is in a sequence; set it before adding it");
    } else if (core) {
        core->delay = detail::secondsOrZero(delay, "tween SetDelay");
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetLoops(int loops, LoopType type) {
    auto core = forSetting("SetLoops");
    if (core && core->nested) {
        Log::warning("tween SetLoops: the tween is in a sequence; set it before adding it");
        return self();
    }
    if (core) {
        // Negative counts all become -1 and 0 becomes 1: -5 is stored as -1, 0 as 1 and 3 as 3.
        core->loops = loops < 0 ? -1 : std::max(loops, 1);
        core->loopType = type;
    }
    return self();
}

// Does not go through forSetting, so the clock can be changed on a tween that is already running.
template <class Self>
Self& TweenHandle<Self>::SetUpdate(TimeKind time) {
    if (auto core = core_.lock()) {
        core->time = time;
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetTarget(const TweenTarget& target) {
    if (auto core = core_.lock()) {
        core->target = target;
    }
    return self();
}

// The member pointer picks which callback to store, so the four setters below share one body. Each
// slot holds one callback: setting it again replaces the earlier one, and an empty function
// removes it.
template <class Self>
Self& TweenHandle<Self>::setCallback(std::function<void()> detail::TweenCore::*slot,
                                     std::function<void()> callback) {
    if (auto core = core_.lock()) {
        (*core).*slot = std::move(callback);
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnStart(std::function<void()> callback) {
    return setCallback(&detail::TweenCore::onStart, std::move(callback));
}

template <class Self>
Self& TweenHandle<Self>::OnUpdate(std::function<void()> callback) {
    return setCallback(&detail::TweenCore::onUpdate, std::move(callback));
}

template <class Self>
Self& TweenHandle<Self>::OnComplete(std::function<void()> callback) {
    return setCallback(&detail::TweenCore::onComplete, std::move(callback));
}

template <class Self>
Self& TweenHandle<Self>::OnKill(std::function<void()> callback) {
    return setCallback(&detail::TweenCore::onKill, std::move(callback));
}

template <class Self>
void TweenHandle<Self>::Kill(KillMode mode) const {
    auto core = core_.lock();
    if (core && core->nested) {
        Log::warning("tween Kill: the tween is in a sequence; kill the sequence");
    } else if (core) {
        // The locked pointer keeps the core alive until kill returns, even if its other holders
        // let go of it meanwhile.
        core->kill(mode);
    }
}

template <class Self>
void TweenHandle<Self>::Pause() const {
    if (auto core = core_.lock()) {
        core->paused = true;
    }
}

template <class Self>
void TweenHandle<Self>::Play() const {
    if (auto core = core_.lock()) {
        core->paused = false;
    }
}

template <class Self>
bool TweenHandle<Self>::IsActive() const {
    auto core = core_.lock();
    return core && !core->killed;
}

// Does not look at started, so a tween that has yet to start counts as playing unless it is paused
// or killed.
template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
    auto core = core_.lock();
    return core && !core->killed && !core->paused;
}

// The member templates are defined in this source file, so other files can link only to the handle
// types instantiated here. These lines must stay below the definitions, since only members already
// defined are instantiated.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

Sequence::Sequence(const std::shared_ptr<detail::SequenceCore>& core) : TweenHandle(core) {}

// Unlike forSetting, this warns about a dead sequence too. The static cast relies on the
// constructor above, which takes a SequenceCore.
std::shared_ptr<detail::SequenceCore> Sequence::sequence(const char* what) const {
    auto core = core_.lock();
    if (!core || core->killed) {
        Log::warning(std::string("sequence ") + what + ": the sequence is no longer active");
        return nullptr;
    }
    if (core->started) {
        Log::warning(std::string("sequence ") + what + ": the sequence has already started; ignored");
        return nullptr;
    }
    return std::static_pointer_cast<detail::SequenceCore>(core);
}

Sequence& Sequence::insertAt(double at, const Tween& tween, const char* what) {
    auto core = sequence(what);
    auto child = tween.core().lock();
    const char* refusal = nullptr;
    // A tween that is gone gives a null child, which is left to insert to judge. Whenever insert
    // returns false it must have set refusal, since a null pointer cannot be appended to the
    // message.
    if (core && !core->insert(at, child, refusal)) {
        Log::warning(std::string("sequence ") + what + ": " + refusal + "; not added");
    }
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    auto core = sequence("Append");
    // The early return keeps an inactive or started sequence from being warned of twice, as
    // insertAt makes the same check.
    return core ? insertAt(core->loopDuration(), tween, "Append") : *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    return insertAt(detail::secondsOrZero(at, "sequence Insert"), tween, "Insert");
}

Sequence& Sequence::Join(const Tween& tween) {
    auto core = sequence("Join");
    // Join starts at lastStart where Append starts at loopDuration: with those at 2 and 3, Join
    // places the tween at 2 and Append at 3.
    return core ? insertAt(core->lastStart(), tween, "Join") : *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto core = sequence("AppendCallback")) {
        core->insertCallback(core->loopDuration(), std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (auto core = sequence("InsertCallback")) {
        core->insertCallback(detail::secondsOrZero(at, "sequence InsertCallback"), std::move(callback));
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float interval) {
    if (auto core = sequence("AppendInterval")) {
        core->appendInterval(detail::secondsOrZero(interval, "sequence AppendInterval"));
    }
    return *this;
}

}  // namespace eng
