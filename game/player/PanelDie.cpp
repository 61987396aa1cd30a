/*
 * Runs the death window: a death event or a direct call to Show sets the menu state and starts a
 * chain of tweens. The grave falls, its landing starts the dust and slides the side panels in, and
 * the left panel's arrival starts the texts. Init has to run first, because it subscribes to the
 * death event and records the layout the tweens return to. Button taps are passed to callbacks
 * kept in one slot for the whole program, so the tap handlers themselves neither revive the player
 * nor close the window.
 */
#include "game/player/PanelDie.h"

#include <utility>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Events.h"
#include "game/core/SceneSingleton.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Die::PanelDie, eng::Component, "PanelDie")

namespace Veldrin::Interface::Game::Die {

namespace {

// Built on the first call, so it does not depend on the order in which static objects of different
// files are initialised.
DeathAnswers& answers() {
    static DeathAnswers installed;
    return installed;
}

// The comma expression registers the hook during static initialisation; the bool exists only to
// make that happen. A reset then drops both callbacks together with whatever they captured.
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { answers() = DeathAnswers{}; }), true);

const eng::EaseCurve kSlide{eng::Ease::OutElastic, eng::EaseCurve::kDefaultOvershoot, 0.5f, 0.5f};

void setAlpha(eng::Graphic* graphic, float alpha) {
    if (graphic) {
        graphic->color.a = alpha;
    }
}

// Every tween this window may have on a widget: its colour, its transform and its rect.
void killTweens(eng::Component* widget) {
    if (!widget) {
        return;
    }
    eng::Tweens::Kill(widget);
    eng::Tweens::Kill(widget->transform());
    if (auto* rect = widget->GetComponent<eng::RectTransform>()) {
        eng::Tweens::Kill(rect);
    }
}

void callAnswer(const std::function<void()>& answer, const char* button) {
    // Calling an empty std::function throws std::bad_function_call, so this test has to come
    // before the call.
    if (!answer) {
        eng::Log::warning(std::string("death window: no save manager in this region answers ") + button);
        return;
    }
    answer();
}

}  // namespace

void PanelDie::reflect(eng::Reflector& r) {
    r.field("btnResurrect", &PanelDie::btnResurrect)
        .field("btnMoveToPoint", &PanelDie::btnMoveToPoint)
        .field("LeftSideText", &PanelDie::LeftSideText)
        .field("RightSideText", &PanelDie::RightSideText)
        .field("LeftSideTextHardcore", &PanelDie::LeftSideTextHardcore)
        .field("RightSideTextHardcore", &PanelDie::RightSideTextHardcore)
        .field("LeftSide", &PanelDie::LeftSide)
        .field("RightSide", &PanelDie::RightSide)
        .field("GraveImage", &PanelDie::GraveImage)
        .field("BackGraveImage", &PanelDie::BackGraveImage)
        .field("FrontGraveImage", &PanelDie::FrontGraveImage)
        .field("DustImage", &PanelDie::DustImage)
        .field("objHide", &PanelDie::objHide)
        .field("DustSprites", &PanelDie::DustSprites);
    r.method("Init", &PanelDie::Init)
        .method("Show", &PanelDie::Show)
        .method("Hide", &PanelDie::Hide)
        .method("BtnResurrectClick", &PanelDie::BtnResurrectClick)
        .method("BtnMoveToPointClick", &PanelDie::BtnMoveToPointClick);
}

PanelDie* PanelDie::instance() {
    return SceneSingleton<PanelDie>::find();
}

void PanelDie::setDeathAnswers(DeathAnswers given) {
    // Both answers are replaced together, so passing an empty DeathAnswers removes them and no
    // half of an old pair stays behind.
    answers() = std::move(given);
}

void PanelDie::Init() {
    // A repeated Init must not add a second listener. It does record the layout again, so call it
    // only while the widgets stand at their set places: in the middle of a slide it would take a
    // halfway position as the start.
    if (!initialised_) {
        Events::instance().AddListener(this, &PanelDie::OnPlayerDie);
    }
    initialised_ = true;
    // The rect's own position: the panels slide by their anchored x.
    _startPositionLeft = LeftSide ? LeftSide->anchoredPosition() : eng::Vector2{};
    _startPositionRight = RightSide ? RightSide->anchoredPosition() : eng::Vector2{};
    recordLayout();
}

// A missing widget keeps its default from Layout, for example alpha 1 for the background or scale
// one for a grave image.
void PanelDie::recordLayout() {
    if (auto* background = gameObject()->GetComponent<eng::Image>()) {
        layout_.backgroundAlpha = background->color.a;
    }
    if (BackGraveImage) {
        layout_.backGraveScale = BackGraveImage->transform()->localScale();
    }
    if (FrontGraveImage) {
        layout_.frontGraveScale = FrontGraveImage->transform()->localScale();
    }
    if (GraveImage) {
        if (auto* rect = GraveImage->GetComponent<eng::RectTransform>()) {
            layout_.gravePlace = rect->anchoredPosition();
        }
    }
    const std::vector<eng::Text*> all = texts();
    for (std::size_t i = 0; i < all.size(); ++i) {
        auto* rect = all[i] ? all[i]->GetComponent<eng::RectTransform>() : nullptr;
        layout_.textPlaces[i] = rect ? rect->anchoredPosition() : eng::Vector2{};
    }
}

// The order is fixed: 0 and 1 are the plain texts, 2 and 3 the hardcore ones, and
// Layout::textPlaces uses the same indices. Missing texts stay in the list as null so that the
// others do not shift, which is why callers test each entry. A fifth text would also need a larger
// textPlaces.
std::vector<eng::Text*> PanelDie::texts() const {
    return {LeftSideText.get(), RightSideText.get(), LeftSideTextHardcore.get(), RightSideTextHardcore.get()};
}

void PanelDie::OnPlayerDie(EventPlayerDie&) {
    Show();
}

void PanelDie::Show() {
    // Despite the list's name, the objects in objHide are shown on HARD and hidden on any other
    // difficulty. This is decided again at each Show.
    const bool hard = MyPlayer::instance().difficult->difficult == Difficult::HARD;
    for (const auto& object : objHide) {
        if (object) {
            object->SetActive(hard);
        }
    }
    MyPlayer::instance().inMenu(true);
    gameObject()->SetActive(true);
    // The animation resets itself first, so Show on a window that is already open plays it again
    // from the start.
    PlayGraveAnimation();
}

void PanelDie::Hide() {
    MyPlayer::instance().inMenu(false);
    // The chain goes on from completion callbacks, so its tweens are killed before the window is
    // switched off. Otherwise a grave still falling could land later and start the dust and the
    // slides on a closed window.
    KillAnimation();
    gameObject()->SetActive(false);
    eng::Resources::UnloadUnusedAssets();
}

void PanelDie::BtnResurrectClick() {
    callAnswer(answers().BtnResurrectClick, "the revival");
}

void PanelDie::BtnMoveToPointClick() {
    callAnswer(answers().BtnMoveToBedClick, "the move to the bed");
}

void PanelDie::KillAnimation() {
    KillTweens();
    dustFrame_ = -1;
    if (DustImage) {
        DustImage->gameObject()->SetActive(false);
    }
}

// Restarting, hiding and destroying all rely on this list, so a widget that gains a tween must be
// added here. The dust is absent because FixedUpdate steps it without a tween.
void PanelDie::KillTweens() {
    killTweens(gameObject()->GetComponent<eng::Image>());
    for (eng::Component* widget : std::vector<eng::Component*>{GraveImage.get(), BackGraveImage.get(),
                                                                FrontGraveImage.get(), LeftSide.get(),
                                                                RightSide.get()}) {
        killTweens(widget);
    }
    for (eng::Text* text : texts()) {
        killTweens(text);
    }
}

void PanelDie::ResetAnimation() {
    // Old tweens have to stop before the start values are written, or a running one would
    // overwrite them on its next step.
    KillAnimation();
    setAlpha(GraveImage.get(), 0);
    setAlpha(BackGraveImage.get(), 0);
    setAlpha(FrontGraveImage.get(), 0);
    if (LeftSide) {
        LeftSide->setAnchoredPosition(_startPositionLeft);
    }
    if (RightSide) {
        RightSide->setAnchoredPosition(_startPositionRight);
    }
    for (eng::Text* text : texts()) {
        if (text) {
            // This replaces the text's colour with transparent white. PlayTextAnimation later
            // raises only the alpha, so the texts end up white.
            text->color = eng::Color(1, 1, 1, 0);
        }
    }
}

void PanelDie::PlayGraveAnimation() {
    using eng::Ease;
    using eng::TimeKind;
    ResetAnimation();
    if (auto* background = gameObject()->GetComponent<eng::Image>()) {
        setAlpha(background, 0);
        // Real time keeps the fade running even while game time stands still.
        eng::UiTweens::Fade(*background, layout_.backgroundAlpha, 0.2f).SetUpdate(TimeKind::Real);
    }
    const std::pair<eng::Image*, eng::Vector3> graves[] = {{BackGraveImage.get(), layout_.backGraveScale},
                                                           {FrontGraveImage.get(), layout_.frontGraveScale}};
    for (const auto& [image, scale] : graves) {
        if (!image) {
            continue;
        }
        // Both images start growing at 0.2 s, just as the background fade ends, and reach their
        // recorded scale at 1.2 s.
        image->transform()->setLocalScale(eng::Vector3::zero());
        eng::Tweens::Scale(*image->transform(), scale, 1).SetDelay(0.2f).SetEase(Ease::OutExpo).SetUpdate(
            TimeKind::Real);
        eng::UiTweens::ColorTo(*image, eng::Color::white(), 1).SetDelay(0.2f).SetEase(Ease::OutExpo).SetUpdate(
            TimeKind::Real);
    }
    if (!GraveImage) {
        return;
    }
    eng::UiTweens::ColorTo(*GraveImage, eng::Color::white(), 0.3f)
        .SetDelay(0.8f)
        .SetEase(Ease::OutExpo)
        .SetUpdate(TimeKind::Real);
    if (auto* rect = GraveImage->GetComponent<eng::RectTransform>()) {
        // The grave starts two screen heights above its place: with a height of 1080 and a place
        // at y = -40, the fall begins at y = 2120.
        const float height = 2.0f * static_cast<float>(eng::Engine::instance().device().screenHeight());
        rect->setAnchoredPosition({layout_.gravePlace.x, layout_.gravePlace.y + height});
        // The fall starts at 0.7 s and takes 0.5 s, so the grave lands at 1.2 s, together with the
        // end of the growth of the other two images.
        eng::UiTweens::AnchorMove(*rect, layout_.gravePlace, 0.5f)
            .SetDelay(0.7f)
            .SetEase(Ease::InCubic)
            .SetUpdate(TimeKind::Real)
            .OnComplete([this] { OnGraveLanded(); });
    } else {
        // Without a rect there is nothing to move, so the landing happens at once and the rest of
        // the chain still runs.
        OnGraveLanded();
    }
}

void PanelDie::OnGraveLanded() {
    using eng::TimeKind;
    if (DustImage && !DustSprites.empty()) {
        // Setting frame 0 hands the dust over to FixedUpdate, which shows the frames and hides the
        // image afterwards.
        dustFrame_ = 0;
        DustImage->gameObject()->SetActive(true);
    }
    if (LeftSide) {
        // The panels slide to anchored x = 0 and keep their y. Only the left one carries the
        // callback, so the texts start once; the right one has the same delay and length and
        // arrives at the same time, 1 s after the landing.
        eng::UiTweens::AnchorMove(*LeftSide, {0, LeftSide->anchoredPosition().y}, 0.5f)
            .SetDelay(0.5f)
            .SetEase(kSlide)
            .SetUpdate(TimeKind::Real)
            .OnComplete([this] { PlayTextAnimation(); });
    } else {
        PlayTextAnimation();
    }
    if (RightSide) {
        eng::UiTweens::AnchorMove(*RightSide, {0, RightSide->anchoredPosition().y}, 0.5f)
            .SetDelay(0.5f)
            .SetEase(kSlide)
            .SetUpdate(TimeKind::Real);
    }
    if (GraveImage) {
        eng::Tweens::PunchRotation(*GraveImage->transform(), {0, 0, 1.2f}, 0.2f, 8, 8).SetUpdate(TimeKind::Real);
    }
}

// On game time, unlike the rest of the animation.
void PanelDie::PlayTextAnimation() {
    const std::vector<eng::Text*> all = texts();
    for (std::size_t i = 0; i < all.size(); ++i) {
        eng::Text* text = all[i];
        if (!text) {
            continue;
        }
        if (auto* rect = text->GetComponent<eng::RectTransform>()) {
            const eng::Vector2 place = layout_.textPlaces[i];
            // For a place at y = 30, a plain text starts at y = -70 and a hardcore one at y = 130.
            // The target is the recorded place, not the current one, so a restart in the middle of
            // a slide still ends where it should.
            const float from = i < 2 ? -100.0f : 100.0f;  // the plain texts rise, the hardcore ones drop
            rect->setAnchoredPosition({place.x, place.y + from});
            eng::UiTweens::AnchorMove(*rect, place, 0.5f).SetEase(kSlide);
        }
        eng::UiTweens::Fade(*text, 1, 0.3f).SetEase(eng::Ease::OutExpo);
    }
}

// One dust frame per physics step, so the puff lasts the same on every frame rate.
void PanelDie::FixedUpdate() {
    if (dustFrame_ < 0 || !DustImage) {
        return;
    }
    // The last frame stays up for one full step before the image is hidden: with 3 sprites, steps
    // one to three show frames 0 to 2 and the fourth step ends the dust.
    if (dustFrame_ >= static_cast<int>(DustSprites.size())) {
        dustFrame_ = -1;
        DustImage->gameObject()->SetActive(false);
        return;
    }
    DustImage->setSprite(DustSprites[static_cast<std::size_t>(dustFrame_)]);
    ++dustFrame_;
}

void PanelDie::OnDestroy() {
    // The listener is added by Init, so a window that was never initialised has none to remove.
    if (initialised_) {
        Events::instance().RemoveListener(this, &PanelDie::OnPlayerDie);
    }
    // Their callbacks hold this window.
    KillTweens();
}

}  // namespace Veldrin::Interface::Game::Die
