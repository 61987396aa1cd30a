/*
 * Runs the star and glow animation as a chain of real-time timers and tweens. CompleteGlow
 * launches three stars staggered in time, and each star's finished fade calls onStarFaded, which
 * launches the next, so the chain keeps itself going until Stop. All tweens take their game object
 * as target, which is how one Kill per object ends them all.
 */
#include "game/quests/ChestGlow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/Observables.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Quest::ChestGlow, eng::Component, "ChestGlow")

namespace Veldrin::Quest {

namespace {

constexpr float kGlowScale = 1.12f;
constexpr float kTurnSeconds = 10;

void setAlpha(eng::Image& image, float alpha) {
    image.color = eng::Color(image.color.r, image.color.g, image.color.b, alpha);
}

}  // namespace

void ChestGlow::reflect(eng::Reflector& r) {
    r.field("Stars", &ChestGlow::Stars)
        .field("_duration", &ChestGlow::_duration)
        .field("GlowEffect", &ChestGlow::GlowEffect)
        .method("CompleteGlow", &ChestGlow::CompleteGlow)
        .method("Stop", &ChestGlow::Stop);
}

void ChestGlow::Awake() {
    for (const eng::Ref<eng::Image>& s : Stars) {
        if (eng::Image* image = s.get()) {
            image->gameObject()->SetActive(false);
            image->color = eng::Color(1, 1, 1, 0);
        }
    }
}

void ChestGlow::OnDestroy() {
    _disposables.Dispose();
}

eng::Image* ChestGlow::star(int index) const {
    return index >= 0 && index < starCount() ? Stars[static_cast<std::size_t>(index)].get() : nullptr;
}

void ChestGlow::advance() {
    // Wraps to the first star after the last; the test for an empty list avoids a modulo by zero.
    _currentStar = starCount() > 0 ? (_currentStar + 1) % starCount() : 0;
}

void ChestGlow::CompleteGlow() {
    if (_isGlow) {
        return;
    }
    _isGlow = true;
    // Without stars only the glow runs.
    if (starCount() > 0) {
        _currentStar %= starCount();
        // With five stars and _currentStar at 0, stars 0, 1 and 2 start after 0, 0.2 and 0.4
        // seconds. No advance follows the third, so _currentStar stays at 2 and onStarFaded's own
        // advance picks star 3.
        StarsAnimation(0);
        advance();
        StarsAnimation(_duration * 0.5f);
        advance();
        StarsAnimation(_duration);
    }
    if (eng::RectTransform* glow = GlowEffect.get()) {
        // Taken on the first run only, so a size reached by the pulse can never become the new
        // base.
        if (!glowRest_) {
            glowRest_ = glow->transform()->localScale();
        }
        glow->transform()->setLocalScale(*glowRest_);
        glow->gameObject()->SetActive(true);
        const eng::Vector3 to = *glowRest_ * kGlowScale;
        // Swings between the rest size and 1.12 times it, one second each way, without end; Stop
        // has to kill it.
        eng::Tweens::Scale(*glow->transform(), to, 1)
            .SetEase(eng::Ease::InOutSine)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetUpdate(eng::TimeKind::Real)
            .SetTarget(glow->gameObject());
    }
}

void ChestGlow::StarsAnimation(float delay) {
    // The index is fixed now, not when the timer fires, because CompleteGlow moves _currentStar on
    // between its calls.
    const int s = _currentStar;
    eng::Image* image = star(s);
    if (!image) {
        return;
    }
    eng::Ref<eng::Image> handle(image);
    eng::Observables::Timer(delay, eng::TimeKind::Real)
        .Subscribe([this, handle, s](std::int64_t) {
            eng::Image* shown = handle.get();
            // The star may be gone or the glow stopped by the time the delay has passed.
            if (!shown || !_isGlow) {
                return;
            }
            setAlpha(*shown, 0);
            shown->gameObject()->SetActive(true);
            eng::Transform& t = *shown->transform();
            eng::GameObject* target = shown->gameObject();
            // At the default _duration a star lives 0.8 seconds and turns about 29 degrees before
            // onStarFaded kills this tween.
            eng::Tweens::LocalRotate(t, {0, 0, s % 2 == 0 ? 360.0f : -360.0f}, kTurnSeconds,
                                     eng::RotateMode::Angles)
                .SetEase(eng::Ease::Linear)
                .SetUpdate(eng::TimeKind::Real)
                .SetTarget(target);
            // Lasts as long as the fade in and out together, so the star reaches double size just
            // as it vanishes.
            eng::Tweens::Scale(t, t.localScale() * 2.0f, 2 * _duration)
                .SetEase(eng::Ease::Linear)
                .SetUpdate(eng::TimeKind::Real)
                .SetTarget(target);
            eng::UiTweens::Fade(*shown, 1, _duration)
                .SetLoops(2, eng::LoopType::Yoyo)
                .SetUpdate(eng::TimeKind::Real)
                .SetTarget(target)
                .OnComplete([this, s] { onStarFaded(s); });
        })
        .AddTo(this)
        .AddTo(_disposables);
}

void ChestGlow::onStarFaded(int finished) {
    if (eng::Image* done = star(finished)) {
        // The fade is over, but the ten-second turn is still running.
        eng::Tweens::Kill(done->gameObject());
    }
    advance();
    if (eng::Image* next = star(_currentStar)) {
        eng::Tweens::Kill(next->gameObject());
        next->gameObject()->SetActive(false);
        // The scale tween aims at twice the current scale; without this reset a star would grow
        // with every pass: 1, 2, 4.
        next->transform()->setLocalScale(eng::Vector3::one());
        next->transform()->setLocalEulerAngles(eng::Vector3::zero());
    }
    StarsAnimation(0);
}

void ChestGlow::Stop() {
    _isGlow = false;
    for (const eng::Ref<eng::Image>& s : Stars) {
        if (eng::Image* image = s.get()) {
            eng::Tweens::Kill(image->gameObject());
            image->gameObject()->SetActive(false);
            image->transform()->setLocalScale(eng::Vector3::one());
        }
    }
    if (eng::RectTransform* glow = GlowEffect.get()) {
        eng::Tweens::Kill(glow->gameObject());
        if (glowRest_) {
            glow->transform()->setLocalScale(*glowRest_);
        }
        glow->gameObject()->SetActive(false);
    }
    // Cleared here but disposed in OnDestroy, since a later CompleteGlow adds its timers to the
    // same container.
    _disposables.Clear();
}

}  // namespace Veldrin::Quest
