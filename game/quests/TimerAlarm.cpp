#include "game/quests/TimerAlarm.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/Observables.h"
#include "engine/ui/Graphic.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::TimerAlarm, eng::Component, "TimerAlarm")

namespace Veldrin::Incendent {

namespace {

// Below this the glow timer would owe many frames' worth of ticks each frame: it steps once a frame.
constexpr float kShortestGlowDelay = 1.0f / 60.0f;

}  // namespace

void TimerAlarm::reflect(eng::Reflector& r) {
    r.field("AlarmImage", &TimerAlarm::AlarmImage)
        .field("GraySprite", &TimerAlarm::GraySprite)
        .field("RedSprite", &TimerAlarm::RedSprite)
        .field("GlowSprites", &TimerAlarm::GlowSprites)
        .field("_delay", &TimerAlarm::_delay);
}

void TimerAlarm::Awake() {
    stateSubscription_ =
        State.Subscribe([this](const AlarmState& state) { AlarmProcess(state); }).AddTo(this);
}

void TimerAlarm::show(const std::shared_ptr<eng::Sprite>& sprite) {
    if (eng::Image* image = AlarmImage.get()) {
        image->setSprite(sprite);
    }
}

void TimerAlarm::AlarmProcess(AlarmState state) {
    glowTimer_.Dispose();
    switch (state) {
        case AlarmState::Normal:
            show(GraySprite);
            break;
        case AlarmState::Alarm:
            show(RedSprite);
            break;
        case AlarmState::FFFUUUUUUUU:
            startGlow();
            break;
    }
}

void TimerAlarm::startGlow() {
    if (GlowSprites.empty()) {
        // Without frames the light stays red rather than flashing nothing.
        if (!saidNoGlow_) {
            saidNoGlow_ = true;
            eng::Log::warning((gameObject() ? gameObject()->path() : std::string("a timer alarm")) +
                              ": no glow sprites; the alarm shows red");
        }
        show(RedSprite);
        return;
    }
    _glowIndex = 0;
    show(GlowSprites[0]);
    const float delay = std::isfinite(_delay) && _delay >= kShortestGlowDelay ? _delay : 0.0f;
    // A period of 0 ticks once a frame.
    glowTimer_ = eng::Observables::Interval(delay, eng::TimeKind::Real)
                     .Subscribe([this](std::int64_t) {
                         _glowIndex = (_glowIndex + 1) % static_cast<int>(GlowSprites.size());
                         show(GlowSprites[static_cast<std::size_t>(_glowIndex)]);
                     })
                     .AddTo(this);
}

void TimerAlarm::OnDisable() {
    glowTimer_.Dispose();
}

void TimerAlarm::OnEnable() {
    // A light switched off while flashing flashes again when it comes back.
    if (State.value() == AlarmState::FFFUUUUUUUU && glowTimer_.IsDisposed()) {
        startGlow();
    }
}

void TimerAlarm::OnDestroy() {
    glowTimer_.Dispose();
    stateSubscription_.Dispose();
}

}  // namespace Veldrin::Incendent
