/*
 * Keeps an on/off state in step with its graphic, its group and its listeners. Clicks and both
 * public setters meet in set, which may refuse a change, has the group turn the other toggles off,
 * updates the graphic and raises the event last. Toggles join the group's list when enabled and
 * leave it when disabled, so the group's rules skip disabled ones.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(Toggle, Selectable)
ENGINE_REGISTER_COMPONENT(ToggleGroup, Component)

void Toggle::reflect(Reflector& r) {
    r.field("isOn", &Toggle::isOn_)
        .field("graphic", &Toggle::graphic)
        .field("group", &Toggle::group_)
        .field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::Awake() {
    Selectable::Awake();
    // Content calls without a target path run on this object; with no owner set they are skipped
    // with a warning.
    onValueChanged.setOwner(gameObject());
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(this);
        if (isOn_) {
            g->NotifyToggleOn(this, false);
        }
    }
    showState();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) {
        g->UnregisterToggle(this);
    }
    Selectable::OnDisable();
}

void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) {
        old->UnregisterToggle(this);
    }
    group_ = group;
    // A disabled toggle only remembers its group; OnEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) {
            group->NotifyToggleOn(this);
        }
    }
}

void Toggle::setIsOn(bool value) {
    set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    set(value, false);
}

void Toggle::set(bool value, bool notify) {
    if (isOn_ == value) {
        return;
    }
    ToggleGroup* g = group_.get();
    // The group's last toggle on stays on unless the group lets all be off.
    if (!value && g && isActiveAndEnabled() && !g->allowSwitchOff) {
        // With A alone on, turning A off finds just A here and is refused without an event. With A
        // and B both on, A may go off.
        const auto on = g->ActiveToggles();
        if (on.size() == 1 && on.front() == this) {
            return;
        }
    }
    // Stored before the group is told: when B replaces A, A's listeners run first and must already
    // find B on.
    isOn_ = value;
    if (value && g && isActiveAndEnabled()) {
        g->NotifyToggleOn(this, notify);
    }
    showState();
    if (notify) {
        onValueChanged.Invoke(isOn_);
    }
}

void Toggle::showState() {
    if (Graphic* g = graphic.get()) {
        g->CrossFadeColor(Color(1, 1, 1, isOn_ ? 1.0f : 0.0f), 0, true, true);
    }
}

void Toggle::OnPointerClick(PointerEventData& event) {
    if (event.button == InputButton::Left && IsActive() && IsInteractable()) {
        setIsOn(!isOn_);
    }
}

void ToggleGroup::reflect(Reflector& r) {
    r.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    // Listed once, a toggle is counted once, which the size test in set relies on.
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) {
        toggles_.emplace_back(toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // A copy: a listener may move toggles between groups.
    const auto toggles = toggles_;
    for (const Ref<Toggle>& t : toggles) {
        if (t && t.get() != toggle && t->isOn_) {
            t->isOn_ = false;
            t->showState();
            if (notify) {
                t->onValueChanged.Invoke(false);
            }
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& t : toggles_) {
        if (t && t->isOn()) {
            on.push_back(t.get());
        }
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    // Lifted for the loop: with A and B on, A would go off, but B, by then the last one on, would
    // be refused by set.
    allowSwitchOff = true;
    const auto toggles = toggles_;
    for (const Ref<Toggle>& t : toggles) {
        if (t) {
            t->set(false, notify);
        }
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    // Destroyed toggles go first, so that front() below is a live one.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_.front()->setIsOn(true);
    }
    const auto on = ActiveToggles();
    // With B and C on, in that order of registration, B stays on and C goes off, raising its
    // event.
    if (on.size() > 1) {
        NotifyToggleOn(on.front());
    }
}

}  // namespace eng
