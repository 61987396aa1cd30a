#pragma once

#include <optional>
#include <string_view>

#include "engine/input/Input.h"

namespace eng {

// How the desktop keyboard maps onto the game's keys and buttons, without any window library: keys come
// as USB HID keyboard usages (the physical key, whatever the layout), so WASD stays under the left hand
// on every layout. The named axes ("Horizontal", "Vertical") are read by Input from the keys held.
class KeyboardMapping {
public:
    // The key the in-game menu closes on.
    static constexpr KeyCode kMenuCloseKey = KeyCode::Escape;

    // The key of a USB HID keyboard usage (page 7); KeyCode::None for a key the game has no code for.
    static KeyCode fromUsage(int usage);
    // The usage a key sends; 0 for KeyCode::None and out-of-range codes.
    static int usageOf(KeyCode key);

    // The key's name as the code spells it ("A", "Alpha1", "Space", "Escape", "UpArrow", "F11").
    static std::string_view nameOf(KeyCode key);
    // The key of a name, case-insensitively; nothing for an unknown name.
    static std::optional<KeyCode> fromName(std::string_view name);

    // The key behind an input button ("Jump": Space); nothing for a name that is not a button.
    static std::optional<KeyCode> buttonKey(std::string_view button);
};

}  // namespace eng
