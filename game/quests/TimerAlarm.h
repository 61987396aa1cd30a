#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/ReactiveProperty.h"

namespace eng {
class Image;
class Sprite;
}  // namespace eng

namespace Veldrin::Incendent {

// The light beside a quest's countdown: grey, red, then flashing as the time runs out.
class TimerAlarm : public eng::Component {
    ENGINE_COMPONENT(TimerAlarm)
public:
    enum class AlarmState { Normal = 0, Alarm = 1, FFFUUUUUUUU = 2 };

    static void reflect(eng::Reflector& r);

    eng::ReactiveProperty<AlarmState> State{AlarmState::Normal};
    eng::Ref<eng::Image> AlarmImage;
    std::shared_ptr<eng::Sprite> GraySprite;
    std::shared_ptr<eng::Sprite> RedSprite;
    std::vector<std::shared_ptr<eng::Sprite>> GlowSprites;
    // Seconds between glow frames, real time.
    float _delay = 0.25f;

    // Shows a state; runs on every value of State.
    void AlarmProcess(AlarmState state);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    int glowIndex() const { return _glowIndex; }

private:
    void show(const std::shared_ptr<eng::Sprite>& sprite);
    void startGlow();

    int _glowIndex = 0;
    bool saidNoGlow_ = false;
    eng::Disposable stateSubscription_;
    eng::Disposable glowTimer_;
};

}  // namespace Veldrin::Incendent
