/*
 * Translates between key codes, HID keyboard usages and key names through one table indexed by
 * KeyCode. The table is built on first use and never changes afterwards; usageOf and nameOf index
 * it directly, while fromUsage and fromName search it from slot 1, leaving out KeyCode::None.
 * Button names are resolved separately, without the table.
 */
#include "engine/input/KeyboardMapping.h"

#include <array>
#include <string>

#include "engine/core/Utf8.h"

namespace eng {

namespace {

// Count must stay the last enumerator: it sizes the table, slot 0 for None included.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

struct KeyInfo {
    std::string_view name;
    int usage = 0;
};

// Indexed by KeyCode. Usages from the HID usage tables, keyboard page.
const std::array<KeyInfo, kKeyCount>& keyTable() {
    static const std::array<KeyInfo, kKeyCount> table = [] {
        std::array<KeyInfo, kKeyCount> t{};
        auto set = [&t](KeyCode key, std::string_view name, int usage) {
            t[static_cast<std::size_t>(key)] = KeyInfo{name, usage};
        };
        static constexpr std::string_view letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                       "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                       "S", "T", "U", "V", "W", "X", "Y", "Z"};
        // Relies on A to Z being consecutive in KeyCode, as they are in the usages: D is 3 past A,
        // so it gets 0x04 + 3 = 0x07.
        for (int i = 0; i < 26; ++i) {
            set(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), letters[i], 0x04 + i);
        }
        static constexpr std::string_view digits[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                                      "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
        // Alpha1 gets 0x1E and Alpha9 gets 0x26, so Alpha0 at 0x27 follows directly after 9.
        for (int i = 0; i < 10; ++i) {
            // The digit row runs 1 to 9, then 0.
            set(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i), digits[i],
                i == 0 ? 0x27 : 0x1D + i);
        }
        static constexpr std::string_view functionKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                            "F7", "F8", "F9", "F10", "F11", "F12"};
        // F1 to F12 take 0x3A to 0x45. Any key added to the enum needs an entry here, or it keeps
        // an empty name and usage 0.
        for (int i = 0; i < 12; ++i) {
            set(static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i), functionKeys[i], 0x3A + i);
        }
        set(KeyCode::Space, "Space", 0x2C);
        set(KeyCode::Return, "Return", 0x28);
        set(KeyCode::Escape, "Escape", 0x29);
        set(KeyCode::Tab, "Tab", 0x2B);
        set(KeyCode::Backspace, "Backspace", 0x2A);
        set(KeyCode::Delete, "Delete", 0x4C);
        set(KeyCode::LeftShift, "LeftShift", 0xE1);
        set(KeyCode::RightShift, "RightShift", 0xE5);
        set(KeyCode::LeftControl, "LeftControl", 0xE0);
        set(KeyCode::RightControl, "RightControl", 0xE4);
        set(KeyCode::LeftAlt, "LeftAlt", 0xE2);
        set(KeyCode::RightAlt, "RightAlt", 0xE6);
        set(KeyCode::UpArrow, "UpArrow", 0x52);
        set(KeyCode::DownArrow, "DownArrow", 0x51);
        set(KeyCode::LeftArrow, "LeftArrow", 0x50);
        set(KeyCode::RightArrow, "RightArrow", 0x4F);
        set(KeyCode::Home, "Home", 0x4A);
        set(KeyCode::End, "End", 0x4D);
        return t;
    }();
    return table;
}

// Guards the direct table lookups: None, Count and values cast from outside the enum are refused.
bool validKey(KeyCode key) {
    return key > KeyCode::None && key < KeyCode::Count;
}

// Kept out of the table, which holds one usage per key. The mapping is therefore one-way: 0x58
// reads as Return, but usageOf(Return) gives 0x28.
constexpr int kKeypadEnter = 0x58;

}  // namespace

KeyCode KeyboardMapping::fromUsage(int usage) {
    // Zero is the usage of an unset table entry, so it must not reach the search.
    if (usage <= 0) {
        return KeyCode::None;
    }
    if (usage == kKeypadEnter) {
        return KeyCode::Return;  // both enter keys confirm
    }
    const auto& table = keyTable();
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i].usage == usage) {
            return static_cast<KeyCode>(i);
        }
    }
    return KeyCode::None;
}

int KeyboardMapping::usageOf(KeyCode key) {
    return validKey(key) ? keyTable()[static_cast<std::size_t>(key)].usage : 0;
}

// The views point at string literals, so callers may keep them for the life of the program.
std::string_view KeyboardMapping::nameOf(KeyCode key) {
    return validKey(key) ? keyTable()[static_cast<std::size_t>(key)].name : std::string_view("None");
}

// "None" is not found here although nameOf returns it, so a name written from KeyCode::None does
// not read back.
std::optional<KeyCode> KeyboardMapping::fromName(std::string_view name) {
    const auto& table = keyTable();
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (equalsIgnoringCase(table[i].name, name)) {
            return static_cast<KeyCode>(i);
        }
    }
    return std::nullopt;
}

// The match is exact, unlike fromName: "jump" finds nothing.
std::optional<KeyCode> KeyboardMapping::buttonKey(std::string_view button) {
    if (button == "Jump") {
        return KeyCode::Space;
    }
    return std::nullopt;
}

}  // namespace eng
