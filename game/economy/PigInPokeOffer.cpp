/*
 * Animates the images under one object while it is enabled, and on request copies the selected
 * offer's reward lines into an information list. The first enable gathers the stars. Each enable
 * then starts three staggered chains: when one star's fade ends, its callback moves the shared
 * cursor on and starts the star found there. The chains and the looping tweens of the shine and
 * glow run on until disabling kills them through their targets.
 */
#include "game/economy/PigInPokeOffer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/OfferChecker.h"
#include "game/economy/PanelRouletteEggInfo.h"

ENGINE_REGISTER_COMPONENT(PigInPokeOffer, eng::Component)

namespace {

constexpr float kStarScale = 2.0f;
constexpr float kTurnSeconds = 10.0f;
constexpr float kPulseSeconds = 1.0f;
constexpr float kGlowScale = 1.12f;

// Replaces the whole colour, so a tint set on the image gives way to white.
void setAlpha(eng::Image& image, float alpha) {
    image.color = eng::Color(1, 1, 1, alpha);
}

}  // namespace

void PigInPokeOffer::reflect(eng::Reflector& r) {
    r.field("RewardInfo", &PigInPokeOffer::RewardInfo)
        .field("GlowEffect", &PigInPokeOffer::GlowEffect)
        .field("CaveShineEffect", &PigInPokeOffer::CaveShineEffect)
        .field("duration", &PigInPokeOffer::duration)
        .method("ShowRewardInfo", &PigInPokeOffer::ShowRewardInfo);
}

// turns_ gets the size of _stars so that one index finds both a star and its turn. _isInit is set
// even when no star was found, so later enables do not search again.
void PigInPokeOffer::collectStars() {
    _stars.clear();
    const std::vector<eng::Image*> images = gameObject()->GetComponentsInChildren<eng::Image>(true);
    for (std::size_t i = 1; i < images.size(); ++i) {
        eng::Image* star = images[i];
        star->gameObject()->SetActive(false);
        setAlpha(*star, 0);
        _stars.emplace_back(star);
    }
    _currentStar = 0;
    turns_.assign(_stars.size(), eng::Tween());
    _isInit = true;
}

void PigInPokeOffer::OnEnable() {
    if (!_isInit) {
        collectStars();
    }
    // Without stars there is nothing to twinkle; the shine and the glow still pulse.
    if (!_stars.empty()) {
        // With the default duration of 0.4 the delays are 0, 0.2 and 0.4 seconds and a twinkle
        // lasts 0.8, so the fades complete at 0.8, 1.0 and 1.2 seconds. The cursor is not reset
        // here: a later enable goes on from where it stood.
        startStar(0);
        advanceStar();
        startStar(duration * 0.5f);
        advanceStar();
        startStar(duration);
    }
    if (eng::Image* shine = CaveShineEffect.get()) {
        // OnDisable does not reset the shine's alpha, so the pulse gets its starting value here.
        setAlpha(*shine, 0);
        eng::UiTweens::Fade(*shine, 1, kPulseSeconds)
            .SetEase(eng::Ease::InOutSine)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetUpdate(eng::TimeKind::Real);
    }
    if (eng::Image* glow = GlowEffect.get()) {
        eng::Tweens::Scale(*glow->transform(), eng::Vector3(kGlowScale, kGlowScale, kGlowScale), kPulseSeconds)
            .SetEase(eng::Ease::InOutSine)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetUpdate(eng::TimeKind::Real);
    }
}

// Fades are killed through the image, scales and turns through the transform. Scales return to one
// so that the next enable does not grow from a half-finished size.
void PigInPokeOffer::OnDisable() {
    for (const eng::Ref<eng::Image>& ref : _stars) {
        if (eng::Image* star = ref.get()) {
            eng::Tweens::Kill(*star);
            eng::Tweens::Kill(*star->transform());
            star->gameObject()->SetActive(false);
            star->transform()->setLocalScale(eng::Vector3::one());
        }
    }
    if (eng::Image* shine = CaveShineEffect.get()) {
        eng::Tweens::Kill(*shine);
    }
    if (eng::Image* glow = GlowEffect.get()) {
        eng::Tweens::Kill(*glow->transform());
        glow->color = eng::Color::white();
        glow->transform()->setLocalScale(eng::Vector3::one());
    }
}

// Needs at least one star, as a remainder by zero is undefined; OnEnable checks for that before
// the first call.
void PigInPokeOffer::advanceStar() {
    _currentStar = (_currentStar + 1) % static_cast<int>(_stars.size());
}

void PigInPokeOffer::startStar(float delay) {
    const auto index = static_cast<std::size_t>(_currentStar);
    eng::Image* star = _stars[index].get();
    if (!star) {
        return;
    }
    eng::Transform& place = *star->transform();
    setAlpha(*star, 0);
    star->gameObject()->SetActive(true);
    const float turn = index % 2 == 0 ? 360.0f : -360.0f;
    // The turn ignores the delay and outlasts the twinkle: at 36 degrees a second, an undelayed
    // star turns about 29 degrees in 0.8 seconds before the callback stops it through this handle.
    turns_[index] = eng::Tweens::LocalRotate(place, eng::Vector3(0, 0, turn), kTurnSeconds, eng::RotateMode::Angles)
                        .SetEase(eng::Ease::Linear)
                        .SetUpdate(eng::TimeKind::Real);
    // Growth spans both legs of the fade, in and out, hence twice the duration.
    eng::Tweens::Scale(place, eng::Vector3(kStarScale, kStarScale, kStarScale), duration * 2)
        .SetDelay(delay)
        .SetEase(eng::Ease::Linear)
        .SetUpdate(eng::TimeKind::Real);
    eng::UiTweens::Fade(*star, 1, duration)
        .SetDelay(delay)
        .SetLoops(2, eng::LoopType::Yoyo)
        .SetUpdate(eng::TimeKind::Real)
        .OnComplete([this, index] {
            turns_[index].Kill();
            eng::Image* done = _stars[index].get();
            advanceStar();
            if (done) {
                // Must come before startStar: with three stars the cursor wraps round to this same
                // star, which has to end up switched on.
                done->gameObject()->SetActive(false);
            }
            startStar(0);
            if (done) {
                done->transform()->setLocalScale(eng::Vector3::one());
                done->transform()->setLocalRotation(eng::Quaternion::identity());
            }
        });
}

void PigInPokeOffer::ShowRewardInfo() {
    using Veldrin::Interface::Game::Offer::OfferChecker;
    PanelRouletteEggInfo* list = RewardInfo.get();
    const OfferChecker* checker = OfferChecker::Instance;
    const auto& offer = checker ? checker->SelectedOffer.value() : nullptr;
    if (!list || !offer) {
        eng::Log::warning("PigInPokeOffer: no information list or no selected offer to show");
        return;
    }
    std::vector<ShopTemplateActionsMoney> moneys;
    std::vector<ShopTemplateActionsItems> items;
    // An offer without valuable rewards still opens the list, with both vectors empty.
    if (const auto& valuable = offer->ValuableRewards) {
        for (const auto& line : valuable->Money) {
            if (line) {
                moneys.push_back(*line);
            }
        }
        for (const auto& line : valuable->Items) {
            if (line) {
                items.push_back(*line);
            }
        }
    }
    list->Show(moneys, items);
}
