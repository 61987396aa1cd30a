#pragma once

#include "engine/core/Component.h"
#include "engine/input/Input.h"

namespace eng {

// A key written in content by the code's name ("Escape", "Space", "Alpha1"), in any case; an unknown
// name is a load error with the file and line.
template <>
struct FieldTraits<KeyCode> {
    static constexpr const char* typeName = "key";
    static bool parse(const FieldInput& in, KeyCode& out, const RefResolver&, std::string& error);
    static std::string format(KeyCode key);
};

// Beside a control: the key presses it as a click at its centre would. It acts only while the control
// is active (and interactable, when it is a Button or other Selectable) and no other raycast target
// covers its centre, so a window over the HUD keeps its keys from the HUD behind it. One press of a
// key reaches one control: Escape on the button that opens a window and on that window's close
// button toggles it.
//
// Clicking (the default) calls the Button's click on the frame the key goes down. Holding delivers
// pointer down to the object's own handlers when the key goes down, and pointer up then a click when
// it comes up, for controls that act while pressed (EventTrigger, AxisTouchButton). While a finger
// or the mouse also holds the control, the two count as one press.
class KeyButton : public Component {
    ENGINE_COMPONENT(KeyButton)
public:
    static void reflect(Reflector& r);

    KeyCode key = KeyCode::Escape;
    bool hold = false;

    // The key holds the control now (hold mode).
    bool isHeld() const { return held_; }

    void Update() override;
    void OnDisable() override;

private:
    bool canPress() const;
    bool pressedByPointer() const;
    void click();
    void send(PointerHook hook);

    bool held_ = false;
    bool pointerHeld_ = false;  // a finger or the mouse held it last frame
};

}  // namespace eng
