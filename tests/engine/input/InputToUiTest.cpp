#include "engine/input/InputToUi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/CrossPlatformInputManager.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiBuild.h"
#include "tests/support/UiDriver.h"

namespace {

using eng::Input;
using eng::KeyCode;
using eng::TouchAction;
using eng::Vector2;
using uitest::Placement;

// Counts what the pointer hooks of its object receive.
class HoverCounter : public eng::Component {
    ENGINE_COMPONENT(HoverCounter)
public:
    static void reflect(eng::Reflector&) {}
    int enters = 0;
    int exits = 0;
    void OnPointerEnter(eng::PointerEventData&) override { ++enters; }
    void OnPointerExit(eng::PointerEventData&) override { ++exits; }
};
ENGINE_REGISTER_COMPONENT(HoverCounter, Component)

// A button at x 100..300, y 100..160 of an 800 x 600 screen, fed only through the input layer.
class InputToUiTest : public test::HeadlessTest {
protected:
    // The base class goes first, because the canvas is built from its engine. The last frame runs
    // before any input is fed.
    void SetUp() override {
        HeadlessTest::SetUp();
        canvas = uitest::canvas(engine());
        test::addSyntheticEventSystem();
        // Anchored at the lower left corner, 200 x 60 at (100, 100), so the tests' point (150,
        // 130) is on it and (600, 500) is well off it.
        eng::GameObject* b =
            uitest::imageRect(canvas, "Button", Placement{{0, 0}, {0, 0}, {0, 0}, {200, 60}, {100, 100}});
        button = b->AddComponent<eng::Button>();
        probe = b->AddComponent<HoverCounter>();
        button->onClick.AddListener([this] { ++clicks; });
        frames(1);
    }
    eng::GameObject* canvas = nullptr;
    eng::Button* button = nullptr;
    HoverCounter* probe = nullptr;
    int clicks = 0;
};

TEST_F(InputToUiTest, ATouchFedToTheInputLayerClicksTheButtonUnderIt) {
    Input::feedTouch(3, TouchAction::Down, {150, 130});
    Input::feedTouch(3, TouchAction::Up, {150, 130});  // within the frame: the release shows the next
    frames(1);
    EXPECT_EQ(clicks, 0);
    // The press has arrived under the finger's own id 3, though the click is still to come.
    EXPECT_TRUE(test::eventSystem().IsPointerOverGameObject(3));
    frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->exits, 1) << "a lifted finger leaves";

    // Down on the button, slid off and lifted elsewhere: no click.
    Input::feedTouch(3, TouchAction::Down, {150, 130});
    frames(1);
    Input::feedTouch(3, TouchAction::Move, {600, 500});
    frames(1);
    // The lift is at (600, 500), outside the button where the press began, so the count stays at
    // 1.
    Input::feedTouch(3, TouchAction::Up, {600, 500});
    frames(1);
    // A cancelled touch is no click either.
    Input::feedTouch(5, TouchAction::Down, {150, 130});
    frames(1);
    Input::feedTouch(5, TouchAction::Cancel, {150, 130});
    // The second frame gives a late click the chance to show before the count is checked.
    frames(2);
    // One check for both cases: the count still stands at the first tap's click.
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputToUiTest, TheMouseHoversAndClicksOnceAsItsOwnPointer) {
    Input::feedMousePosition({150, 130});
    // Moving is enough for the enter hook; no button is down yet.
    frames(1);
    EXPECT_EQ(probe->enters, 1);
    EXPECT_TRUE(test::eventSystem().IsPointerOverGameObject(eng::detail::kMousePointerId));
    Input::feedMouseButton(0, true);
    frames(1);
    Input::feedMouseButton(0, false);
    frames(1);
    EXPECT_EQ(clicks, 1) << "the mouse's touch is not a second click";
    EXPECT_EQ(probe->exits, 0) << "the mouse still hovers after its release";
    // The touch that the input layer makes from the left button is not passed on, or one press
    // would click twice.
    EXPECT_FALSE(test::eventSystem().IsPointerOverGameObject(Input::kMouseFingerId));
    Input::feedMousePosition({600, 500});
    frames(1);
    // With the earlier check for 0 exits, this shows that moving off ends the hover, not letting
    // go of the button.
    EXPECT_EQ(probe->exits, 1);

    Input::setMouseAsTouch(false);  // the UI sees the mouse all the same
    Input::feedMousePosition({150, 130});
    Input::feedMouseButton(0, true);
    frames(1);
    Input::feedMouseButton(0, false);
    frames(1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputToUiTest, TypedTextAndEditKeysReachTheFocusedFieldInOrder) {
    eng::GameObject* box =
        uitest::imageRect(canvas, "Name", Placement{{0, 0}, {0, 0}, {0, 0}, {200, 40}, {100, 300}});
    auto* field = box->AddComponent<eng::InputField>();
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&ended](const std::string& t) { ended.push_back(t); });
    // Dropped and not kept for later: the field's final text has no trace of it.
    Input::feedText("lost");  // no field has the keyboard yet
    frames(1);
    // The field spans x 100 to 300 and y 300 to 340, so this tap lands on it and gives it the
    // keyboard.
    Input::feedTouch(1, TouchAction::Down, {150, 320});
    frames(1);
    Input::feedTouch(1, TouchAction::Up, {150, 320});
    frames(1);
    // Stops the test here if the tap did not focus the field, as the rest depends on it.
    ASSERT_EQ(eng::InputField::focusedField(), field);

    Input::feedText("Rexx");
    Input::feedKey(KeyCode::Backspace, true);
    // Repeats matter for editing although the polled key state ignores them: \"Rexx\" loses both
    // x's and becomes \"Re\".
    Input::feedKey(KeyCode::Backspace, true);  // a key repeat deletes again
    Input::feedKey(KeyCode::Backspace, false);
    // One letter, é, as its two UTF-8 bytes.
    Input::feedText("\xC3\xA9");
    Input::feedKey(KeyCode::Home, true);
    Input::feedKey(KeyCode::Home, false);
    // Typed at the start, where Home put the caret; handled out of order, the T would land
    // elsewhere.
    Input::feedText("T");
    // All of the typing and editing above is handled in this one frame, in the order it was fed.
    frames(1);
    EXPECT_EQ(field->text(), "TRe\xC3\xA9");
    Input::feedKey(KeyCode::Return, true);
    Input::feedText("after");  // the edit ended first
    frames(1);
    // The end is reported once, with the text as it stood at Return.
    EXPECT_EQ(ended, (std::vector<std::string>{"TRe\xC3\xA9"}));
    EXPECT_EQ(field->text(), "TRe\xC3\xA9");
}

TEST_F(InputToUiTest, AFingerDraggedOnTheStickThroughTheInputLayerMovesTheAxes) {
    // Stretched over x 0 to 400 and y 300 to 600, clear of the button, so the press at (200, 400)
    // goes to the stick.
    eng::GameObject* area =
        uitest::imageRect(canvas, "Stick", Placement{{0, 0.5f}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {}});
    // No base or knob is set here; the stick has to feed its axes without them.
    auto* stick = area->AddComponent<eng::FloatingJoystick>();
    frames(1);
    Input::feedTouch(2, TouchAction::Down, {200, 400});
    frames(1);
    Input::feedTouch(2, TouchAction::Move, {200 - 100, 400});
    frames(1);
    EXPECT_TRUE(stick->pressed());
    // 100 to the left is full deflection. No key is held, so the keyboard adds nothing to the -1.
    EXPECT_NEAR(eng::CrossPlatformInputManager::GetAxis("Horizontal"), -1, 1e-5f);
    Input::feedTouch(2, TouchAction::Up, {200 - 100, 400});
    frames(1);
    EXPECT_EQ(eng::CrossPlatformInputManager::GetAxis("Horizontal"), 0);
}

}  // namespace
