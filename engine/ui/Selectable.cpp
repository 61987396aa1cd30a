/*
 * Turns pointer, selection and interactable changes into one visible state on a target graphic.
 * The event handlers change the hovered_, pressed_ and selected_ flags and call applyState, which
 * asks currentSelectionState for the state that wins and then tints the graphic or swaps its
 * sprite. LateUpdate covers changes in the canvas groups, for which no handler is called. Button
 * adds a click event behind the same interactable test.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/MathFields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(Selectable, Component)
ENGINE_REGISTER_COMPONENT(Button, Selectable)

void Selectable::reflect(Reflector& r) {
    r.field("interactable", &Selectable::interactable_)
        .field("transition", &Selectable::transition)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("highlightedColor", &Selectable::highlightedColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("selectedColor", &Selectable::selectedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .field("colorMultiplier", &Selectable::colorMultiplier)
        .field("highlightedSprite", &Selectable::highlightedSprite)
        .field("pressedSprite", &Selectable::pressedSprite)
        .field("selectedSprite", &Selectable::selectedSprite)
        .field("disabledSprite", &Selectable::disabledSprite);
}

void Selectable::Awake() {
    // A graphic chosen beforehand is kept; otherwise the one on this object is used.
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    applyState();
}

void Selectable::OnDisable() {
    // The matching exit or release may not arrive while disabled, and the control would come back
    // looking hovered or pressed. selected_ stays, since it follows OnSelect and OnDeselect.
    hovered_ = pressed_ = false;
    applyState();
}

void Selectable::setInteractable(bool value) {
    if (interactable_ != value) {
        interactable_ = value;
        if (!value) {
            // Otherwise a press interrupted here would show again once the control is
            // interactable.
            pressed_ = false;
        }
        applyState();
    }
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::interactableAt(gameObject());
}

SelectionState Selectable::currentSelectionState() const {
    // The order of these tests is the priority: a control both selected and hovered shows
    // Highlighted, and one that is not interactable shows Disabled whatever else holds.
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (pressed_) {
        return SelectionState::Pressed;
    }
    if (hovered_) {
        return SelectionState::Highlighted;
    }
    return selected_ ? SelectionState::Selected : SelectionState::Normal;
}

namespace {
// The one of five values that goes with a state.
template <class T>
const T& forState(SelectionState state, const T& normal, const T& highlighted, const T& pressed, const T& selected,
                  const T& disabled) {
    switch (state) {
        case SelectionState::Highlighted:
            return highlighted;
        case SelectionState::Pressed:
            return pressed;
        case SelectionState::Selected:
            return selected;
        case SelectionState::Disabled:
            return disabled;
        case SelectionState::Normal:
            break;
    }
    return normal;
}
}  // namespace

void Selectable::LateUpdate() {
    const std::uint64_t groups = UISystem::instance().groupsGeneration();
    // The groups are looked up again only after their generation number has changed, which keeps
    // idle frames cheap.
    if (groups == seenGroups_) {
        return;
    }
    seenGroups_ = groups;
    if (IsInteractable() != shownInteractable_) {
        if (!IsInteractable()) {
            pressed_ = false;
        }
        applyState();
    }
}

void Selectable::applyState() {
    // Recorded before the return for a missing graphic, so that LateUpdate's comparison holds
    // without one.
    shownInteractable_ = IsInteractable();
    Graphic* g = targetGraphic.get();
    if (!g) {
        return;
    }
    const SelectionState state = currentSelectionState();
    if (transition == Transition::ColorTint) {
        const Color& c = forState(state, normalColor, highlightedColor, pressedColor, selectedColor, disabledColor);
        g->CrossFadeColor(c * colorMultiplier, 0.1f, true, true);
    } else if (transition == Transition::SpriteSwap) {
        auto* image = dynamic_cast<Image*>(g);
        if (!image) {
            return;
        }
        // Remembered before the first swap, because afterwards the image may hold the sprite of
        // another state.
        if (!normalSpriteKnown_) {
            normalSprite_ = image->sprite;
            normalSpriteKnown_ = true;
        }
        const std::shared_ptr<Sprite>& s =
            forState(state, normalSprite_, highlightedSprite, pressedSprite, selectedSprite, disabledSprite);
        // A state with no sprite of its own shows the normal one.
        image->setSprite(s ? s : normalSprite_);
    }
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) {
        // selected_ is not set here; it changes when OnSelect is called.
        es->SetSelectedGameObject(gameObject());
    }
}

void Selectable::OnSelect() {
    selected_ = true;
    applyState();
}

void Selectable::OnDeselect() {
    selected_ = false;
    applyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    applyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    applyState();
}

void Selectable::OnPointerDown(PointerEventData& event) {
    if (event.button == InputButton::Left && IsInteractable()) {
        pressed_ = true;
        applyState();
    }
}

void Selectable::OnPointerUp(PointerEventData& event) {
    // Unlike the press, the release does not ask for interactability, so a press can still be
    // cleared after the control was turned off.
    if (event.button == InputButton::Left) {
        pressed_ = false;
        applyState();
    }
}

void Button::reflect(Reflector& r) {
    r.field("onClick", &Button::onClick);
}

void Button::Awake() {
    // The override hides the base version, which fills in targetGraphic.
    Selectable::Awake();
    onClick.setOwner(gameObject());
}

void Button::OnPointerClick(PointerEventData& event) {
    // Tested again at the click, as the control may have been turned off since the press.
    if (event.button == InputButton::Left && IsActive() && IsInteractable()) {
        onClick.Invoke();
    }
}

}  // namespace eng
