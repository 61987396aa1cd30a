/*
 * Drives sliders, event triggers, scroll views and input fields built in code, and checks what
 * they report against positions worked out by hand. Pointer input goes through the synthetic event
 * system that the UiWidgets fixture adds, either as raw down, move and up phases or through the
 * driver's clicks and taps. Listeners record the events so that tests can compare their order and
 * number. UiInput extends the fixture with a focused-text setup, where typing counts only after a
 * click or an explicit activation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiBuild.h"
#include "tests/support/UiDriver.h"

namespace {

using uitest::Placement;
class UiWidgets : public test::HeadlessTest {
protected:
    // The scene these tests build takes pointers as content with an event system does.
    void SetUp() override {
        HeadlessTest::SetUp();
        test::addSyntheticEventSystem();
    }
};

// A 200-wide slider track at x 100..300; its fill stretches from the left, its handle sits at the value.
TEST_F(UiWidgets, SliderFollowsThePointerInWholeStepsWithinItsRange) {
    // The placements list minimum anchor, maximum anchor, pivot, size and position in that order.
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* track =
        uitest::imageRect(canvas, "Volume", Placement{{0, 0}, {0, 0}, {0, 0}, {200, 20}, {100, 100}});
    auto* slider = track->AddComponent<eng::Slider>();
    slider->fillRect = eng::rectOf(uitest::rect(track, "Fill", uitest::kStretch));
    slider->handleRect =
        eng::rectOf(uitest::rect(track, "Handle", Placement{{0, 0}, {0, 1}, {0.5f, 0.5f}, {10, 0}, {}}));
    slider->setMaxValue(10);
    slider->setWholeNumbers(true);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });
    frames(1);

    eng::EventSystem& es = test::eventSystem();
    // x is 246, which is 73% along the track. On a range of 0 to 10 that is 7.3, and whole numbers
    // make it 7.
    es.processPointer(0, {100 + 0.73f * 200, 110}, eng::PointerPhase::Down);
    EXPECT_EQ(slider->value(), 7);
    // The drag goes on although the pointer has left the track, which ends at 300.
    es.processPointer(0, {500, 110}, eng::PointerPhase::Moved);
    es.processPointer(0, {500, 110}, eng::PointerPhase::Up);
    EXPECT_EQ(slider->value(), 10) << "past the end is the maximum";
    // One entry per change: the release at the same place adds nothing.
    EXPECT_EQ(seen, (std::vector<float>{7, 10}));
    EXPECT_EQ(eng::rectOf(slider->fillRect->gameObject())->anchorMax().x, 1);
    frames(1);
    // The handle hangs on an anchor that moves with the value, so at the maximum its centre lies
    // on the track's right end, 100 + 200.
    EXPECT_NEAR(uitest::worldRect(slider->handleRect->gameObject()).center().x, 300, 1e-3);

    // NaN compares false with both ends of the range, so an ordinary clamp could let it through;
    // the slider must still end up with a usable value.
    slider->setValue(std::nanf(""));
    EXPECT_EQ(slider->value(), 0) << "not a number reads as the minimum";
    slider->setValue(3.4f);
    EXPECT_EQ(slider->value(), 3);
    EXPECT_NEAR(slider->normalizedValue(), 0.3f, 1e-6);
}

// A held control: the press calls on the way down, the release on the way up, a press elsewhere neither.
TEST_F(UiWidgets, AnEventTriggerCallsOnPressAndOnRelease) {
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* pad =
        uitest::imageRect(canvas, "Pad", Placement{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}});
    auto* trigger = pad->AddComponent<eng::EventTrigger>();
    std::vector<std::string> calls;
    trigger->onPointerDown.AddListener([&calls] { calls.emplace_back("down"); });
    trigger->onPointerUp.AddListener([&calls] { calls.emplace_back("up"); });
    frames(1);

    eng::EventSystem& es = test::eventSystem();
    // Inside the pad, which covers 100 to 200 both ways; 400,400 is well outside it.
    es.processPointer(0, {150, 150}, eng::PointerPhase::Down);
    EXPECT_EQ(calls, (std::vector<std::string>{"down"}));
    es.processPointer(0, {400, 400}, eng::PointerPhase::Moved);
    es.processPointer(0, {400, 400}, eng::PointerPhase::Up);  // lifted off it: still its release
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
    // A complete press and release off the pad: the trigger has let go of the pointer, so the
    // count stays at two.
    es.processPointer(0, {400, 400}, eng::PointerPhase::Down);
    es.processPointer(0, {400, 400}, eng::PointerPhase::Up);
    EXPECT_EQ(calls.size(), 2u);
}

// A scroll view three times as tall as its view, with a vertical scrollbar: each follows the other.
TEST_F(UiWidgets, ScrollViewAndScrollbarFollowEachOther) {
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* view =
        uitest::imageRect(canvas, "View", Placement{{0, 0}, {0, 0}, {0, 0}, {200, 300}, {100, 100}});
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    // Anchored and pivoted at the top edge, so the content's y is the distance scrolled down. It
    // runs from 0 to 600, the 900 of the content less the 300 of the view.
    scroll->content =
        eng::rectOf(uitest::rect(view, "Content", Placement{{0, 1}, {1, 1}, {0.5f, 1}, {0, 900}, {}}));
    eng::GameObject* bar =
        uitest::imageRect(canvas, "Bar", Placement{{0, 0}, {0, 0}, {0, 0}, {20, 300}, {300, 100}});
    auto* scrollbar = bar->AddComponent<eng::Scrollbar>();
    scrollbar->direction = eng::SliderDirection::BottomToTop;
    scrollbar->handleRect = eng::rectOf(uitest::imageRect(bar, "Handle", uitest::kStretch));
    // This single assignment ties the two together; no listener is added by the test.
    scroll->verticalScrollbar = scrollbar;
    frames(1);

    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5) << "starts at the top";
    // The handle's share of the bar is the visible share of the content, 300 / 900.
    EXPECT_NEAR(scrollbar->size(), 1.0f / 3, 1e-5);
    EXPECT_NEAR(scrollbar->value(), 1, 1e-5);
    // The bar covers y 100 to 400 and value 1 is its top, so the handle's upper edge is at 400.
    EXPECT_NEAR(uitest::worldRect(scrollbar->handleRect->gameObject()).yMax(), 400, 1e-3);

    // Normalized position counts from the bottom, so y is (1 - position) * 600: 0.5 gives 300, and
    // 0 below gives 600.
    scrollbar->setValue(0.5f);
    EXPECT_NEAR(scroll->content->anchoredPosition().y, 300, 1e-3);
    scroll->setVerticalNormalizedPosition(0);
    EXPECT_NEAR(scroll->content->anchoredPosition().y, 600, 1e-3);
    EXPECT_NEAR(scrollbar->value(), 0, 1e-5);
    // Clamped: nothing scrolls past the end.
    scroll->moveContent({0, 500});
    EXPECT_NEAR(scroll->content->anchoredPosition().y, 600, 1e-3);
}

// An input field with its label, plus a record of each change and each finished edit. The box
// covers x 100 to 300 and y 100 to 140, which the click-elsewhere test relies on.
class UiInput : public UiWidgets {
protected:
    void SetUp() override {
        UiWidgets::SetUp();
        eng::GameObject* canvas = uitest::canvas(engine());
        eng::GameObject* box =
            uitest::imageRect(canvas, "Name", Placement{{0, 0}, {0, 0}, {0, 0}, {200, 40}, {100, 100}});
        field = box->AddComponent<eng::InputField>();
        label = uitest::rect(box, "Text", uitest::kStretch)->AddComponent<eng::Text>();
        // The label stretches over the whole box, so it must not take the pointer hits meant for
        // the field.
        label->raycastTarget = false;
        field->textComponent = label;
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        frames(1);
    }
    eng::InputField* field = nullptr;
    eng::Text* label = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ended;
};

TEST_F(UiInput, TypedTextIsFilteredByContentTypeAndLimitedInCharacters) {
    field->contentType = eng::ContentType::IntegerNumber;
    field->characterLimit = 4;
    field->typeText("5");
    EXPECT_EQ(field->text(), "") << "not focused: typing goes nowhere";

    EXPECT_TRUE(test::clickButton("Canvas/Name"));
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(eng::InputField::focusedField(), field);
    // The minus is accepted only in front, and letters are dropped: -, 1, 2, 3 fill the limit of
    // four, and 4 and 5 find no room. Refused characters do not use up the limit, or the result
    // would be "-12".
    field->typeText("-1a2-3x45");
    EXPECT_EQ(field->text(), "-123");
    EXPECT_EQ(label->text(), "-123");
    field->pressKey(eng::EditKey::Backspace);
    EXPECT_EQ(field->text(), "-12");
    field->pressKey(eng::EditKey::Return);
    EXPECT_FALSE(field->isFocused());
    // Return ends the edit once, with the text as it stood after the backspace.
    EXPECT_EQ(ended, (std::vector<std::string>{"-12"}));
    EXPECT_EQ(changes.back(), "-12");

    // The limit counts characters: three two-byte letters fit a limit of three.
    field->contentType = eng::ContentType::Password;
    field->characterLimit = 3;
    field->setText("");
    // Return took the focus away, so without this the typing below would go nowhere.
    field->ActivateInputField();
    field->typeText("\xC3\xA9\xC3\xA0\xC3\xBC\xC3\xB6");
    EXPECT_EQ(field->text(), "\xC3\xA9\xC3\xA0\xC3\xBC");
    // One star for each character, not for each of the six bytes; the field itself keeps the real
    // text.
    EXPECT_EQ(label->text(), "***");
    // Broken bytes are dropped, not kept.
    field->setText(
        "a\xFF"
        "b");
    // The literal above is in two pieces because a hex escape takes in every hex digit that
    // follows, and b is one. The byte FF never occurs in valid UTF-8.
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(UiInput, AClickElsewhereEndsTheEdit) {
    EXPECT_TRUE(test::clickButton("Canvas/Name"));
    field->typeText("Rex");
    // Outside the box, so the press itself has to end the edit, without a Return.
    test::tapAt({700, 500});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(eng::InputField::focusedField(), nullptr);
    // The typed text is kept and reported once, not thrown away.
    EXPECT_EQ(ended, (std::vector<std::string>{"Rex"}));
}

}  // namespace
