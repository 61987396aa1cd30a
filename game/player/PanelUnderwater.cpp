/*
 * Shows and hides the underwater overlay and keeps its oxygen bar current. Show and Hide are
 * guarded by _isShown and DoPulseBack by _isPulse, so repeated calls do not restart a running
 * effect. Hiding is a chain: the darkening fades out, its completion starts a timer, and the timer
 * deactivates the object; Show has to break that chain wherever it stands. The bar works apart
 * from this, refreshed by oxygen events while the component is enabled.
 */
#include "game/player/PanelUnderwater.h"

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/fx/Observables.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Events.h"
#include "game/core/SceneController.h"
#include "game/core/SceneSingleton.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"

ENGINE_REGISTER_COMPONENT(PanelUnderwater, eng::Component)

namespace {

void setActive(eng::Component* widget, bool active) {
    if (widget) {
        widget->gameObject()->SetActive(active);
    }
}

// A linear fade on real time, so that the pause does not hold it.
eng::Tween fade(eng::Image& image, float alpha, float seconds) {
    return eng::UiTweens::Fade(image, alpha, seconds)
        .SetEase(eng::Ease::Linear)
        .SetUpdate(eng::TimeKind::Real);
}

}  // namespace

void PanelUnderwater::reflect(eng::Reflector& r) {
    r.field("DarkPanel", &PanelUnderwater::DarkPanel)
        .field("UnderwaterEffect", &PanelUnderwater::UnderwaterEffect)
        .field("OxygenHungryPanel", &PanelUnderwater::OxygenHungryPanel)
        .field("UnderwaterDarkAlpha", &PanelUnderwater::UnderwaterDarkAlpha)
        .field("OxygenSlider", &PanelUnderwater::OxygenSlider)
        .method("Show", &PanelUnderwater::Show)
        .method("Hide", &PanelUnderwater::Hide)
        .method("SetUnderwaterEffect", &PanelUnderwater::SetUnderwaterEffect)
        .method("DoPulseBack", &PanelUnderwater::DoPulseBack);
}

PanelUnderwater* PanelUnderwater::instance() {
    // The overlay starts hidden, where a search of the scenes does not see it; the HUD root names it.
    if (const SceneController* hud = SceneController::instance) {
        if (PanelUnderwater* panel = hud->UnderwaterPanel.get()) {
            return panel;
        }
    }
    return SceneSingleton<PanelUnderwater>::find();
}

void PanelUnderwater::OnEnable() {
    Events::instance().AddListener(this, &PanelUnderwater::UpdateOxygenSlider);
    // Oxygen events are not heard while the component is disabled, so the bar catches up here.
    updateBar();
}

void PanelUnderwater::OnDisable() {
    Events::instance().RemoveListener(this, &PanelUnderwater::UpdateOxygenSlider);
}

void PanelUnderwater::UpdateOxygenSlider(EventUpdateOxygen&) {
    updateBar();
}

void PanelUnderwater::updateBar() {
    if (!OxygenSlider) {
        return;
    }
    const PlayerStats& stats = MyPlayer::instance().stats;
    const float max = stats.GetStatValue(StatEnum::MAX_OXYGEN);
    // A maximum of 0 gives an empty bar instead of a division by zero; 30 of 120 gives a fill of
    // 0.25.
    const float share = max > 0 ? stats.GetStatValue(StatEnum::OXYGEN) / max : 0.0f;
    // The previous tween is ended first, or two of them would drive the same fill when events come
    // faster than the 0.5 s animation.
    eng::Tweens::Kill(OxygenSlider.get());
    eng::UiTweens::FillAmount(*OxygenSlider, share, kBarSeconds).SetEase(eng::Ease::OutExpo);
}

void PanelUnderwater::stopFades() {
    eng::Tweens::Kill(DarkPanel.get());
    eng::Tweens::Kill(OxygenHungryPanel.get());
}

void PanelUnderwater::Show() {
    if (_isShown) {
        return;
    }
    // A hide may be under way in either of two stages. Clear drops a timer that is already
    // counting, and stopFades ends a fade-out whose completion would start one; leaving out either
    // could deactivate the overlay just after it was shown.
    _disposable.Clear();
    stopFades();
    _isShown = true;
    if (DarkPanel) {
        // Set to clear before the object is activated, so the darkening starts from 0 and no old
        // opacity flashes up.
        DarkPanel->color = eng::Color(1, 1, 1, 0);
    }
    gameObject()->SetActive(true);
    if (DarkPanel) {
        fade(*DarkPanel, UnderwaterDarkAlpha, kFadeSeconds);
    }
}

void PanelUnderwater::Hide() {
    if (!_isShown) {
        return;
    }
    // Cleared at the start of the fade-out, so isShown() is already false while the overlay is
    // still visible, and a Show in that time is accepted.
    _isShown = false;
    _isPulse = false;
    // This also ends the endless pulse, which would otherwise compete with the fade to 0 for the
    // same image.
    stopFades();
    if (OxygenHungryPanel) {
        fade(*OxygenHungryPanel, 0, kFadeSeconds).OnComplete([pulse = OxygenHungryPanel] {
            setActive(pulse.get(), false);
        });
    }
    // With a dark panel this runs after the 0.5 s fade, so the object goes inactive about 1.5 s
    // after Hide, or later if game time is paused. Both lambdas test self because the panel may be
    // destroyed during the wait, and the outer one must do so before it touches _disposable
    // through this.
    auto hideLater = [this, self = eng::Ref<PanelUnderwater>(this)] {
        if (!self) {
            return;
        }
        eng::Observables::Timer(kHideDelaySeconds)
            .Subscribe([self](std::int64_t) {
                if (self) {
                    self->gameObject()->SetActive(false);
                }
            })
            .AddTo(_disposable);
    };
    if (DarkPanel) {
        fade(*DarkPanel, 0, kFadeSeconds).OnComplete(hideLater);
    } else {
        hideLater();
    }
}

void PanelUnderwater::SetUnderwaterEffect(bool value) {
    setActive(UnderwaterEffect.get(), value);
}

void PanelUnderwater::DoPulseBack() {
    if (_isPulse) {
        return;
    }
    _isPulse = true;
    if (!OxygenHungryPanel) {
        return;
    }
    setActive(OxygenHungryPanel.get(), true);
    OxygenHungryPanel->color = eng::Color(1, 1, 1, kPulseLow);
    // The yoyo loop runs from 0.3 up to 0.7 and back, 1.4 s for a full cycle, and has no end of
    // its own.
    eng::UiTweens::Fade(*OxygenHungryPanel, kPulseHigh, kPulseSeconds)
        .SetEase(eng::Ease::InOutSine)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetUpdate(eng::TimeKind::Real);
}
