#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/fx/Ease.h"
#include "engine/fx/TimeKind.h"
#include "engine/fx/TweenTarget.h"

namespace eng {

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

// The settings and controls every tween and sequence shares. A handle is a weak reference: once its
// tween has been killed (or has finished) every call is a no-op, so a handle can be kept and used
// without checking. Settings take effect if made before the tween starts, i.e. in the frame it is
// made; a tween nested in a sequence is moved by the sequence, and its own pause, kill and clock
// are the sequence's.
template <class Self>
class TweenHandle {
public:
    // By name ("OutElastic"); an unknown name keeps the current curve, with a warning.
    Self& SetEase(Ease ease);
    Self& SetEase(std::string_view name);
    // Elastic curves with their amplitude and period, back curves with their overshoot.
    Self& SetEase(const EaseCurve& curve);
    Self& SetDelay(float seconds);
    // loops < 0: for ever (not inside a sequence).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Game time by default; real time keeps running at time scale 0.
    Self& SetUpdate(TimeKind time);
    Self& SetTarget(const TweenTarget& target);

    Self& OnStart(std::function<void()> callback);
    Self& OnUpdate(std::function<void()> callback);
    Self& OnComplete(std::function<void()> callback);
    Self& OnKill(std::function<void()> callback);

    void Kill(KillMode mode = KillMode::Stop) const;
    void Pause() const;
    void Play() const;

    // Not yet killed or finished.
    bool IsActive() const;
    bool IsPlaying() const;

protected:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    // The tween for a setting; null, with a warning naming `setting`, when it may not be changed now.
    std::shared_ptr<detail::TweenCore> forSetting(const char* setting) const;
    Self& self() { return static_cast<Self&>(*this); }
    Self& setCallback(std::function<void()> detail::TweenCore::*slot, std::function<void()> callback);

    std::weak_ptr<detail::TweenCore> core_;
};

// One tween of a value; made by the functions of Tweens.
class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}
    const std::weak_ptr<detail::TweenCore>& core() const { return core_; }
};

// Tweens and callbacks on one timeline; made by Tweens::NewSequence. Build it before its first frame:
// once it has started it takes nothing more. Its own time runs linearly (SetEase does not bend it);
// the tweens in it keep their eases.
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<detail::SequenceCore>& core);

    // After everything so far.
    Sequence& Append(const Tween& tween);
    // At `seconds` from the start of the sequence.
    Sequence& Insert(float seconds, const Tween& tween);
    // At the start of the tween appended, inserted or joined last.
    Sequence& Join(const Tween& tween);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);
    Sequence& AppendInterval(float seconds);

    // The sequence as a tween, to nest it in another.
    operator Tween() const { return Tween(core_); }

private:
    std::shared_ptr<detail::SequenceCore> sequence(const char* what) const;
    Sequence& insertAt(double seconds, const Tween& tween, const char* what);
};

extern template class TweenHandle<Tween>;
extern template class TweenHandle<Sequence>;

}  // namespace eng
