#pragma once

#include <vector>

#include "engine/ui/Selectable.h"

namespace eng {

class ToggleGroup;

// An on/off Selectable; in a group, turning one on turns the others off.
class Toggle : public Selectable {
    ENGINE_COMPONENT(Toggle)
public:
    static void reflect(Reflector& r);

    Ref<Graphic> graphic;  // shown while on
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool value);
    // Without raising onValueChanged.
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& event) override;

private:
    friend class ToggleGroup;
    void set(bool value, bool notify);
    void showState();
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
    ENGINE_COMPONENT(ToggleGroup)
public:
    static void reflect(Reflector& r);

    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // With switching off refused: one on when there are toggles, the first of them if none was.
    void EnsureValidState();

    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace eng
