#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"

namespace eng {
class Image;
}
class EventUpdateOxygen;

// The HUD overlay of a submerged avatar: a darkening of the screen, the oxygen bar and a pulse while
// drowning, plus the underwater effect image that the underwater look switches on its own. The fades
// and the pulse run on real time; the hide after a fade-out waits on game time.
class PanelUnderwater : public eng::Component {
    ENGINE_COMPONENT(PanelUnderwater)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kHideDelaySeconds = 1;
    static constexpr float kBarSeconds = 0.5f;
    static constexpr float kPulseSeconds = 0.7f;
    static constexpr float kPulseLow = 0.3f;
    static constexpr float kPulseHigh = 0.7f;

    // The HUD's view, else one in the loaded scenes, shown or hidden; null when none.
    static PanelUnderwater* instance();

    eng::Ref<eng::Image> DarkPanel;
    eng::Ref<eng::Image> UnderwaterEffect;
    eng::Ref<eng::Image> OxygenHungryPanel;
    // The opacity the darkening fades to.
    float UnderwaterDarkAlpha = 0.5f;
    // A filled image.
    eng::Ref<eng::Image> OxygenSlider;

    // Fades the overlay in; nothing while it is shown, so the water check may call it every step.
    void Show();
    // Fades it out and hides it 1 s later; nothing unless it is shown.
    void Hide();
    void SetUnderwaterEffect(bool value);
    // The drowning pulse, until the next Hide; nothing while it runs.
    void DoPulseBack();
    void UpdateOxygenSlider(EventUpdateOxygen& e);

    bool isShown() const { return _isShown; }
    bool isPulse() const { return _isPulse; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void stopFades();
    void updateBar();

    bool _isShown = false;
    bool _isPulse = false;
    // The pending hide timer.
    eng::CompositeDisposable _disposable;
};
