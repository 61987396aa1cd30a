/*
 * Turns the distance to a creature into a display band and keeps the icons, health bar, scale and
 * height in step with it. SetIndicatorState is the entry point: it picks the band, refreshes the
 * sprites, places the panel and, in the nearest band, passes a health fraction to UpdateHp.
 * Arrange runs when the band differs from the stored _indicatorState, and starts the resize
 * tweens. Nothing here polls, so the caller must keep passing distances even while the panel is
 * hidden, or it will not come back. FindParts has to run before Arrange, which otherwise has no
 * rectangles to resize.
 */
#include "game/animals/PanelAnimalIndicators.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/AnimalsManager.h"
#include "game/player/MyPlayer.h"

ENGINE_REGISTER_COMPONENT(PanelAnimalIndicators, eng::Component)

namespace {

void show(eng::Component* part, bool value) {
    if (part) {
        part->gameObject()->SetActive(value);
    }
}

// The part's rectangle grows or shrinks to `size` over the resize time.
void resize(eng::RectTransform* rect, eng::Vector2 size) {
    if (!rect) {
        return;
    }
    // Bands can change again within the resize time, and two live tweens would then both write
    // sizeDelta of the same rectangle.
    eng::Tweens::Kill(rect);
    eng::Tweens::To<eng::Vector2>(
        rect, [rect] { return rect->sizeDelta(); }, [rect](const eng::Vector2& v) { rect->setSizeDelta(v); },
        size, PanelAnimalIndicators::kResizeSeconds);
}

eng::Vector2 square(float side) {
    return {side, side};
}

// A missing layout element counts as 0, so its part shrinks away.
float preferredWidth(const eng::LayoutElement* e) {
    return e ? e->preferredWidth : 0;
}

float preferredHeight(const eng::LayoutElement* e) {
    return e ? e->preferredHeight : 0;
}

}  // namespace

void PanelAnimalIndicators::reflect(eng::Reflector& r) {
    // The layout and rectangle references are not registered because FindParts looks them up at
    // run time. _hpUpdateing and _isDead are not registered either and start from their header
    // defaults.
    r.field("ModeImage", &PanelAnimalIndicators::ModeImage)
        .field("StateImage", &PanelAnimalIndicators::StateImage)
        .field("HpImage", &PanelAnimalIndicators::HpImage)
        .field("IconStateRunAway", &PanelAnimalIndicators::IconStateRunAway)
        .field("IconStateAttack", &PanelAnimalIndicators::IconStateAttack)
        .field("IconStateRoam", &PanelAnimalIndicators::IconStateRoam)
        .field("IconModeAgressive", &PanelAnimalIndicators::IconModeAgressive)
        .field("IconModeGuard", &PanelAnimalIndicators::IconModeGuard)
        .field("IconModeIndifferent", &PanelAnimalIndicators::IconModeIndifferent)
        .field("IconModeShy", &PanelAnimalIndicators::IconModeShy)
        .field("IconModeRunAway", &PanelAnimalIndicators::IconModeRunAway)
        .field("_indicatorState", &PanelAnimalIndicators::_indicatorState)
        .field("_modeDistance", &PanelAnimalIndicators::_modeDistance)
        .field("_stateDistance", &PanelAnimalIndicators::_stateDistance)
        .field("_hptateDistance", &PanelAnimalIndicators::_hptateDistance)
        .field("_maxYPosition", &PanelAnimalIndicators::_maxYPosition)
        .field("_maxScale", &PanelAnimalIndicators::_maxScale)
        .field("_minScale", &PanelAnimalIndicators::_minScale);
}

void PanelAnimalIndicators::Awake() {
    FindParts();
}

// Repeats the lookup on each enable, so images reassigned while the panel was hidden are picked
// up.
void PanelAnimalIndicators::OnEnable() {
    FindParts();
}

// The group is found through the bar's parent, so moving HpImage in the hierarchy changes what
// gets hidden and resized. Null when the bar or its parent is missing.
eng::GameObject* PanelAnimalIndicators::hpGroup() const {
    const eng::Image* bar = HpImage.get();
    eng::Transform* parent = bar ? bar->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

// An image that is not set leaves its two references as they were; resize and the preferred size
// helpers accept empty ones.
void PanelAnimalIndicators::FindParts() {
    if (const eng::Image* mode = ModeImage.get()) {
        _modeLayoutElement = mode->gameObject()->GetComponent<eng::LayoutElement>();
        _modeRectTransform = mode->gameObject()->GetComponent<eng::RectTransform>();
    }
    if (const eng::Image* state = StateImage.get()) {
        _stateLayoutElement = state->gameObject()->GetComponent<eng::LayoutElement>();
        _stateRectTransform = state->gameObject()->GetComponent<eng::RectTransform>();
    }
    if (const eng::GameObject* group = hpGroup()) {
        _hpLayoutElement = group->GetComponent<eng::LayoutElement>();
        _hpRectTransform = group->GetComponent<eng::RectTransform>();
    }
}

void PanelAnimalIndicators::SetIndicatorState(float distance, AnimalController::AnimalState state,
                                              NPCAIEnum mode, AnimalObject* animal, int maxHp) {
    // Set when a health tween towards a fraction below 0 has finished. From then on this return
    // comes before UpdateHp, so further calls here cannot clear the flag.
    if (_isDead) {
        gameObject()->SetActive(false);
        return;
    }
    // The nearest band wins, which relies on _hptateDistance <= _stateDistance <= _modeDistance.
    // With the defaults 6.9 gives Hp, 7 gives State, 20 gives Mode and 35 gives None, as the
    // comparisons are strict.
    const AnimalIndicatorState band = distance < _hptateDistance  ? AnimalIndicatorState::Hp
                                      : distance < _stateDistance ? AnimalIndicatorState::State
                                      : distance < _modeDistance  ? AnimalIndicatorState::Mode
                                                                  : AnimalIndicatorState::None;
    if (eng::Image* image = ModeImage.get()) {
        image->setSprite(ModeIcon(mode));
    }
    if (eng::Image* image = StateImage.get()) {
        image->setSprite(StateIcon(state, mode));
    }
    // Up to distance 3 the panel stays at its smallest and lowest. With the defaults, distance 20
    // gives t = 17 / 35, about 0.49, so a scale of about 1.23 and a height of about 0.97.
    // _modeDistance is a divisor and must stay above 0.
    const float t = std::clamp((distance - 3) / _modeDistance, 0.0f, 1.0f);
    const float scale = _minScale + (_maxScale - _minScale) * t;
    transform()->setLocalScale({scale, scale, scale});
    transform()->setLocalPosition({0, _maxYPosition * t, 0});
    if (band == AnimalIndicatorState::Hp) {
        // Hit points come from the player's record, looked up by id and type, not from the object
        // itself: 50 of 200 gives 0.25. A missing record gives 0, which empties the bar but does
        // not count as dead.
        const std::shared_ptr<AttackAnimal> record =
            animal ? MyPlayer::instance().animals.GetAnimal(animal->uniqueId, animal->typeId) : nullptr;
        // No full hit points to measure against reads as an empty bar, never as a division by 0.
        UpdateHp(record && maxHp != 0 ? static_cast<float>(record->hp) / static_cast<float>(maxHp) : 0.0f);
    }
    // Arranging on every call would restart the resize tweens each time. The initial Default is
    // never a computed band, so the first call that gets here always arranges.
    if (band != _indicatorState) {
        _indicatorState = band;
        Arrange(band);
    }
}

void PanelAnimalIndicators::UpdateHp(float fraction) {
    eng::Image* bar = HpImage.get();
    // A value that arrives during a running tween is dropped, not queued; the bar catches up on
    // the first call after the tween ends.
    if (_hpUpdateing || !bar) {
        return;
    }
    _hpUpdateing = true;
    // The callback holds a Ref and checks it, because the panel may be gone by the time the tween
    // completes.
    eng::UiTweens::FillAmount(*bar, fraction, kHpSeconds)
        .SetEase(eng::Ease::OutExpo)
        .OnComplete([self = eng::Ref<PanelAnimalIndicators>(this), fraction] {
            if (PanelAnimalIndicators* panel = self.get()) {
                panel->_isDead = fraction < 0;
                panel->_hpUpdateing = false;
            }
        });
}

void PanelAnimalIndicators::Arrange(AnimalIndicatorState band) {
    eng::GameObject* group = hpGroup();
    switch (band) {
        case AnimalIndicatorState::Mode:
            show(ModeImage.get(), true);
            resize(_modeRectTransform.get(), square(preferredHeight(_modeLayoutElement.get())));
            // The state icon is shrunk to nothing here but not switched off, so it can grow from
            // there when the creature comes nearer.
            resize(_stateRectTransform.get(), square(0));
            resize(_hpRectTransform.get(), square(0));
            if (group) {
                group->SetActive(false);
            }
            gameObject()->SetActive(true);
            break;
        case AnimalIndicatorState::State:
            if (group) {
                group->SetActive(false);
            }
            show(ModeImage.get(), true);
            resize(_modeRectTransform.get(), square(preferredHeight(_modeLayoutElement.get())));
            show(StateImage.get(), true);
            resize(_stateRectTransform.get(), square(preferredWidth(_stateLayoutElement.get())));
            gameObject()->SetActive(true);
            break;
        case AnimalIndicatorState::Hp:
            if (group) {
                group->SetActive(true);
            }
            resize(_hpRectTransform.get(),
                   {preferredWidth(_hpLayoutElement.get()), preferredHeight(_hpLayoutElement.get())});
            show(ModeImage.get(), true);
            // The icons swap the side they are measured by: with both layouts preferring 40 by 30,
            // the mode icon goes from 30 in the State band to 40 here, and the state icon from 40
            // to 30.
            resize(_modeRectTransform.get(), square(preferredWidth(_modeLayoutElement.get())));
            show(StateImage.get(), true);
            resize(_stateRectTransform.get(), square(preferredHeight(_stateLayoutElement.get())));
            gameObject()->SetActive(true);
            break;
        // The parts are switched off along with the panel, so each later band must switch on what
        // it needs; Mode leaves the state icon off after this.
        case AnimalIndicatorState::None:
        case AnimalIndicatorState::Default:
            gameObject()->SetActive(false);
            if (group) {
                group->SetActive(false);
            }
            show(ModeImage.get(), false);
            show(StateImage.get(), false);
            break;
    }
}

std::shared_ptr<eng::Sprite> PanelAnimalIndicators::ModeIcon(NPCAIEnum mode) const {
    switch (mode) {
        case NPCAIEnum::AGGRESSIVE:
            return IconModeAgressive;
        case NPCAIEnum::INDIFFERENT:
            return IconModeIndifferent;
        case NPCAIEnum::SHY:
            return IconModeShy;
        case NPCAIEnum::GUARD:
            return IconModeGuard;
        case NPCAIEnum::RUNAWAY:
            return IconModeRunAway;
    }
    // Reached only by a value outside the listed kinds, which then gets the aggressive icon.
    return IconModeAgressive;
}

std::shared_ptr<eng::Sprite> PanelAnimalIndicators::StateIcon(AnimalController::AnimalState state,
                                                              NPCAIEnum mode) const {
    using S = AnimalController::AnimalState;
    // The behaviour kind matters only while walking: a RUNAWAY creature shows the flight icon, a
    // SHY one the roaming icon. Searching for a target already shows the attack icon, before any
    // bite.
    if (state == S::WALK) {
        return mode == NPCAIEnum::RUNAWAY ? IconStateRunAway : IconStateRoam;
    }
    if (state == S::FIND_TARGET || state == S::ATTACK_TARGET) {
        return IconStateAttack;
    }
    return IconStateRoam;
}
