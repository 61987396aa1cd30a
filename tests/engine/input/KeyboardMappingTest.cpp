/*
 * Pins the keyboard tables in both directions, from HID usage and from name to key code and back,
 * then drives the Input layer with fed key events. The table tests call static lookups and need no
 * fixture. The button test runs on the headless fixture: events are fed first, frames() then makes
 * them visible to the queries, and the fixture's log captures the warnings.
 */
#include "engine/input/KeyboardMapping.h"

#include <gtest/gtest.h>

#include "tests/support/HeadlessFixture.h"

namespace eng {
namespace {

TEST(KeyboardMappingTest, UsagesAndNamesOfTheKeysTheGameReads) {
    struct Case {
        int usage;
        KeyCode key;
        std::string_view name;
    };
    // Physical keys by their HID usage: the digit row ends in 0, the arrows are out of name order.
    const Case cases[] = {
        {0x04, KeyCode::A, "A"},
        {0x1A, KeyCode::W, "W"},
        {0x16, KeyCode::S, "S"},
        {0x07, KeyCode::D, "D"},
        {0x1E, KeyCode::Alpha1, "Alpha1"},
        {0x27, KeyCode::Alpha0, "Alpha0"},
        {0x2C, KeyCode::Space, "Space"},
        {0x29, KeyCode::Escape, "Escape"},
        {0x52, KeyCode::UpArrow, "UpArrow"},
        {0x50, KeyCode::LeftArrow, "LeftArrow"},
        {0x44, KeyCode::F11, "F11"},
        {0xE0, KeyCode::LeftControl, "LeftControl"},
        {0xE1, KeyCode::LeftShift, "LeftShift"},
        {0x28, KeyCode::Return, "Return"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyboardMapping::fromUsage(c.usage), c.key) << c.name;
        EXPECT_EQ(KeyboardMapping::usageOf(c.key), c.usage) << c.name;
        EXPECT_EQ(KeyboardMapping::nameOf(c.key), c.name);
        EXPECT_EQ(KeyboardMapping::fromName(c.name), c.key) << c.name;
    }
    // Every key the game has a code for goes there and back.
    for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k) {
        // A code whose usage came back as 0 would fail the first check, because usage 0 maps to
        // None.
        const auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(KeyboardMapping::fromUsage(KeyboardMapping::usageOf(key)), key)
            << KeyboardMapping::nameOf(key);
        EXPECT_EQ(KeyboardMapping::fromName(KeyboardMapping::nameOf(key)), key);
    }
}

TEST(KeyboardMappingTest, UnknownKeysAndNames) {
    // Two usages lead to Return, so the mapping is not one to one: usageOf(Return) still gives
    // 0x28, as the table above expects.
    EXPECT_EQ(KeyboardMapping::fromUsage(0x58), KeyCode::Return);  // the keypad's enter confirms too
    for (int usage : {0, -1, 0x39 /* caps lock */, 0x100, 1 << 30}) {
        EXPECT_EQ(KeyboardMapping::fromUsage(usage), KeyCode::None) << usage;
    }
    EXPECT_EQ(KeyboardMapping::usageOf(KeyCode::None), 0);
    EXPECT_EQ(KeyboardMapping::usageOf(KeyCode::Count), 0);
    // Letter case does not matter here, yet the whole name has to match: "escape" is found and
    // "Esc" is not.
    EXPECT_EQ(KeyboardMapping::fromName("escape"), KeyCode::Escape);
    EXPECT_EQ(KeyboardMapping::fromName("Esc"), std::nullopt);
    EXPECT_EQ(KeyboardMapping::fromName(""), std::nullopt);
    // None is a key code but not a name to look up, so the answer is nullopt and not
    // KeyCode::None.
    EXPECT_EQ(KeyboardMapping::fromName("None"), std::nullopt);
    EXPECT_EQ(KeyboardMapping::buttonKey("Fire1"), std::nullopt);
}

class InputButtonTest : public test::HeadlessTest {};

TEST_F(InputButtonTest, JumpIsSpaceAndTheMenuClosesOnEscape) {
    EXPECT_EQ(KeyboardMapping::kMenuCloseKey, KeyCode::Escape);
    // Press and release both arrive before one frame, so the release has to be held over or the
    // tap would be lost. Escape gets no release and stays held through both frames.
    Input::feedKey(KeyCode::Space, true);
    Input::feedKey(KeyCode::Space, false);
    Input::feedKey(KeyboardMapping::kMenuCloseKey, true);
    frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    frames(1);  // the release of a press inside one frame shows the frame after
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));

    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    // Both Fire1 queries share this one line, and the count also shows that the Jump and Escape
    // queries logged nothing.
    EXPECT_EQ(log.lines().size(), 1u);  // one warning per unknown button
    EXPECT_TRUE(log.contains("no button \"Fire1\""));
}

}  // namespace
}  // namespace eng
