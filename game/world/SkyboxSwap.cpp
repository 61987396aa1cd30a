/*
 * Fades the sky box material between texture sets as the hour of the main sky dome moves through
 * four phases. Update maps the hour to a phase with PhaseOf, and a change of phase makes
 * SetTimeOfDay load the base set and start a blend that later frames carry on. The evening set
 * stays in the second group of slots, so each fade runs either toward it or away from it.
 */
#include "game/world/SkyboxSwap.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/SkyDome.h"

ENGINE_REGISTER_COMPONENT(SkyboxSwap, eng::Component)

namespace {
constexpr std::array<const char*, 6> kFaces = {"_FrontTex", "_BackTex", "_LeftTex",
                                               "_RightTex", "_UpTex",   "_DownTex"};
constexpr const char* kBlend = "_Blend";
}  // namespace

void SkyboxSwap::reflect(eng::Reflector& r) {
    r.field("SkyboxMaterial", &SkyboxSwap::SkyboxMaterial)
        .field("DayTextures", &SkyboxSwap::DayTextures)
        .field("NightTextures", &SkyboxSwap::NightTextures)
        .field("EveningTextures", &SkyboxSwap::EveningTextures)
        .field("_timeOfDay", &SkyboxSwap::_timeOfDay)
        .field("_swapDuration", &SkyboxSwap::_swapDuration)
        .field("_morningStart", &SkyboxSwap::_morningStart)
        .field("_dayStart", &SkyboxSwap::_dayStart)
        .field("_eveningStart", &SkyboxSwap::_eveningStart)
        .field("_nightStart", &SkyboxSwap::_nightStart);
}

SkyboxSwap::TimeOfDay SkyboxSwap::PhaseOf(float h) const {
    if (h > _morningStart && h < _dayStart) {
        return TimeOfDay::Morning;
    }
    if (h > _dayStart && h < _eveningStart) {
        return TimeOfDay::Day;
    }
    if (h > _eveningStart && h < _nightStart) {
        return TimeOfDay::Evening;
    }
    if (h > _nightStart && h < 24) {
        return TimeOfDay::Night;
    }
    if (h <= 0) {
        return TimeOfDay::Day;
    }
    // Hours after midnight lie in none of the windows above, so those before _morningStart are
    // made Night here.
    return h < _morningStart ? TimeOfDay::Night : TimeOfDay::Day;
}

// The caller must have checked SkyboxMaterial. All six slots are written even for a short list, so
// no face keeps the texture name of the previous set.
void SkyboxSwap::setSet(const std::vector<std::string>& textures, const char* suffix) {
    for (std::size_t i = 0; i < kFaces.size(); ++i) {
        SkyboxMaterial->SetTexture(std::string(kFaces[i]) + suffix,
                                   i < textures.size() ? textures[i] : std::string());
    }
}

void SkyboxSwap::SetTimeOfDay(TimeOfDay phase, bool instant) {
    blending_ = false;
    // Recorded even without a material, otherwise Update would see a phase change on every frame.
    _timeOfDay = phase;
    if (!SkyboxMaterial) {
        return;
    }
    // Evening fades from day to the evening set and Morning from night to it, both 0 to 1. Day and
    // Night fade from the evening set to their own, 1 to 0. The base set therefore changes from
    // day to night, or back, while the blend stands at the evening end.
    const bool towardEvening = phase == TimeOfDay::Evening || phase == TimeOfDay::Morning;
    const bool night = phase == TimeOfDay::Night || phase == TimeOfDay::Morning;
    setSet(night ? NightTextures : DayTextures, "");
    blendFrom_ = towardEvening ? 0.0f : 1.0f;
    blendTo_ = 1 - blendFrom_;
    // The division by _swapDuration in Update relies on this test, since a blend starts only with
    // a positive duration.
    if (instant || !(_swapDuration > 0)) {
        SkyboxMaterial->SetFloat(kBlend, blendTo_);
        return;
    }
    SkyboxMaterial->SetFloat(kBlend, blendFrom_);
    blendElapsed_ = 0;
    blending_ = true;
}

void SkyboxSwap::Start() {
    const std::string where = gameObject()->path();
    if (!SkyboxMaterial) {
        eng::Log::warning("SkyboxSwap \"" + where + "\": no sky box material; the sky box stays as it is");
    }
    for (const auto* list : {&DayTextures, &NightTextures, &EveningTextures}) {
        if (list->size() != kFaces.size()) {
            eng::Log::warning("SkyboxSwap \"" + where + "\": a texture set has " +
                              std::to_string(list->size()) + " textures, not 6; the missing faces show none");
        }
    }
    const eng::SkyDome* sky = eng::SkyDome::main();
    // Applied at once so that the scene does not open with a fade. Noon is assumed when there is
    // no sky dome.
    SetTimeOfDay(PhaseOf(sky ? sky->hour : 12), true);
    if (SkyboxMaterial) {
        // SetTimeOfDay writes only the slots without a suffix, so filling the "1" slots once is
        // enough.
        setSet(EveningTextures, "1");
    }
}

void SkyboxSwap::Update() {
    if (const eng::SkyDome* sky = eng::SkyDome::main()) {
        if (const TimeOfDay now = PhaseOf(sky->hour); now != _timeOfDay) {
            SetTimeOfDay(now, false);
        }
    }
    if (!blending_ || !SkyboxMaterial) {
        return;
    }
    blendElapsed_ += eng::Time::deltaTime();
    // Capped at 1 so that a long frame ends exactly on blendTo_ and the blend then stops.
    const float t = std::min(blendElapsed_ / _swapDuration, 1.0f);
    SkyboxMaterial->SetFloat(kBlend, blendFrom_ + (blendTo_ - blendFrom_) * t);
    blending_ = t < 1;
}
