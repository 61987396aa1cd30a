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

// Beside a Button: the key clicks it, as a press would, while the button is active and interactable
// (the window's Escape closes the panel whose close button carries one).
class KeyButton : public Component {
    ENGINE_COMPONENT(KeyButton)
public:
    static void reflect(Reflector& r);

    KeyCode key = KeyCode::Escape;

    void Update() override;
};

}  // namespace eng
