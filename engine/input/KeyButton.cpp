#include "engine/input/KeyButton.h"

#include "engine/core/Reflection.h"
#include "engine/input/KeyboardMapping.h"
#include "engine/ui/Selectable.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(KeyButton, Component)

bool FieldTraits<KeyCode>::parse(const FieldInput& in, KeyCode& out, const RefResolver&, std::string& error) {
    const auto key = KeyboardMapping::fromName(in.value);
    if (!key || *key == KeyCode::None) {
        error = "\"" + in.value + "\" is not a key name (Escape, Space, A, Alpha1, F11, ...)";
        return false;
    }
    out = *key;
    return true;
}

std::string FieldTraits<KeyCode>::format(KeyCode key) {
    return std::string(KeyboardMapping::nameOf(key));
}

void KeyButton::reflect(Reflector& r) {
    r.field("key", &KeyButton::key);
}

void KeyButton::Update() {
    if (!Input::GetKeyDown(key)) {
        return;
    }
    Button* button = GetComponent<Button>();
    if (button && button->IsActive() && button->IsInteractable()) {
        button->onClick.Invoke();
    }
}

}  // namespace eng
