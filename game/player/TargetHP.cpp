/*
 * Shows the bar on each hit event and hides it again by a timer held in hide_. The object spends
 * most of its life inactive, so the event listener is what wakes it.
 */
#include "game/player/TargetHP.h"

#include "engine/core/GameObject.h"
#include "engine/fx/Ease.h"
#include "engine/fx/Observables.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Events.h"
#include "game/world/WorldEventRecords.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::TargetHP, eng::Component, "TargetHP")

namespace Veldrin::Interface::Game {

void TargetHP::reflect(eng::Reflector& r) {
    r.field("sliderHP", &TargetHP::sliderHP).field("textName", &TargetHP::textName);
}

void TargetHP::Start() {
    Events::instance().AddListener(this, &TargetHP::OnAttackObjectPanel);
    // OnDestroy removes the listener only if Start has added it.
    subscribed_ = true;
    gameObject()->SetActive(false);
}

void TargetHP::OnDestroy() {
    hide_.Dispose();
    if (subscribed_) {
        Events::instance().RemoveListener(this, &TargetHP::OnAttackObjectPanel);
    }
}

void TargetHP::SetText(const std::string& text) {
    if (textName) {
        textName->setText(text);
    }
}

void TargetHP::SetSlider(float cur, float max) {
    eng::Slider* slider = sliderHP.get();
    if (!slider) {
        return;
    }
    // Stops the slide still running from an earlier hit, so two tweens don't drive the same
    // slider. A value of 30 out of 120 then moves to 0.25.
    eng::Tweens::Kill(*slider);
    eng::UiTweens::Value(*slider, max != 0 ? cur / max : 0, 0.3f).SetEase(eng::Ease::OutSine);
}

void TargetHP::OnAttackObjectPanel(EventAttackObjectPanel& e) {
    // Cancels the earlier countdown: hits at 0 s and 2 s hide the bar at 5 s, not at 3 s.
    hide_.Dispose();
    gameObject()->SetActive(true);
    SetText(e.name);
    SetSlider(e.curValue, e.maxValue);
    hide_ = eng::Observables::Timer(SHOW_TIME).Subscribe([self = eng::Ref<TargetHP>(this)](std::int64_t) {
        if (self) {
            self->gameObject()->SetActive(false);
        }
    });
}

}  // namespace Veldrin::Interface::Game
