/*
 * Drives a floating joystick with pointer events and reads the result from the virtual axes, the
 * knob's position and the base's visibility. The events go straight to the event system, so
 * neither the input layer nor its frame timing takes part. A press inside the area places the base
 * and gives the stick to that pointer; moves then set the knob and the axes until the release, a
 * loss of focus or the hiding of the area.
 */
#include "engine/input/FloatingJoystick.h"

#include <gtest/gtest.h>

#include "engine/input/CrossPlatformInputManager.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UiBuild.h"
#include "tests/support/UiDriver.h"

namespace {

using eng::PointerPhase;
using eng::Vector2;
using uitest::Placement;
using Manager = eng::CrossPlatformInputManager;

// The stick's area is the left half of an 800 x 600 screen; the canvas scales by `scale`.
class FloatingJoystickTest : public test::HeadlessTest {
protected:
    // Screen size and canvas factor grow together, so the layout stays 800 x 600 in canvas units
    // while the pointer positions, in pixels, are multiplied by the scale.
    void build(float scale) {
        test::addSyntheticEventSystem();
        eng::GameObject* canvas =
            uitest::canvas(engine(), "Canvas", static_cast<int>(800 * scale), static_cast<int>(600 * scale));
        canvas->GetComponent<eng::Canvas>()->constantScaleFactor = scale;
        // Anchors from 0 to 0.5 across and 0 to 1 up with no size of its own: the area stretches
        // over the left half of the canvas.
        area = uitest::imageRect(canvas, "Stick", Placement{{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {}});
        // The area is fully transparent, and the presses below must still reach it.
        area->GetComponent<eng::Image>()->color.a = 0;
        eng::GameObject* base = uitest::imageRect(
            area, "Base", Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {}});
        eng::GameObject* knob = uitest::imageRect(
            base, "Knob", Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 60}, {}});
        stick = area->AddComponent<eng::FloatingJoystick>();
        // Base and knob are handed over before the first frame runs; the tests then expect the
        // base hidden and the axes registered.
        stick->stickBase = eng::rectOf(base);
        stick->knob = eng::rectOf(knob);
        frames(1);
    }
    eng::GameObject* base() const { return stick->stickBase->gameObject(); }
    // In screen pixels with the canvas factor included: 55 canvas units at scale 2 are 110 here.
    Vector2 knobAt() const { return stick->knob->position(); }
    void pointer(int id, Vector2 at, PointerPhase phase) {
        test::eventSystem().processPointer(id, at, phase);
    }

    eng::GameObject* area = nullptr;
    eng::FloatingJoystick* stick = nullptr;
};

TEST_F(FloatingJoystickTest, ADragInsideItsAreaShowsTheStickAndFeedsTheAxesUntilRelease) {
    // The axis values must come out the same at both scales, as the radius grows with the canvas:
    // 55 of 100 pixels, then 110 of 200.
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        build(scale);
        EXPECT_FALSE(base()->activeSelf()) << "hidden until pressed";
        EXPECT_TRUE(Manager::AxisExists("Horizontal"));

        // x 600 is right of the area's edge at 400, both times the scale.
        pointer(4, Vector2{600, 300} * scale, PointerPhase::Down);
        EXPECT_FALSE(stick->pressed()) << "a press outside its area";
        EXPECT_FALSE(base()->activeSelf());
        pointer(4, Vector2{600, 300} * scale, PointerPhase::Up);

        const Vector2 press = Vector2{150, 200} * scale;
        pointer(1, press, PointerPhase::Down);
        EXPECT_TRUE(base()->activeSelf());
        EXPECT_EQ(stick->stickBase->position(), press) << "the base floats to the finger";
        pointer(1, press + Vector2{0, 55} * scale, PointerPhase::Moved);  // (0.55 - 0.1) / 0.9 of the way
        EXPECT_NEAR(Manager::GetAxisRaw("Horizontal"), 0, 1e-5f);
        // The base is 200 wide, so its radius is 100 and the drag covers 0.55 of it. Taking off
        // the dead zone of 0.1 and stretching the rest over 0.9 gives 0.5.
        EXPECT_NEAR(Manager::GetAxisRaw("Vertical"), 0.5f, 1e-5f);
        // The knob follows the finger's real offset of 55, not the 50 that the axis value would
        // suggest.
        EXPECT_NEAR(knobAt().y, press.y + 55 * scale, 1e-3f);
        // Past its area and its radius: full deflection, the knob at the rim.
        pointer(1, press + Vector2{500, 0} * scale, PointerPhase::Moved);
        EXPECT_NEAR(Manager::GetAxisRaw("Horizontal"), 1, 1e-5f);
        EXPECT_NEAR(Manager::GetAxisRaw("Vertical"), 0, 1e-5f);
        // The offset of 500 is cut to the radius: at scale 1 the knob stops at 150 + 100 = 250.
        EXPECT_NEAR(knobAt().x, press.x + 100 * scale, 1e-3f);
        // This point lies inside the area, so it is turned away because pointer 1 holds the stick,
        // not because of where it is.
        pointer(2, Vector2{100, 100} * scale, PointerPhase::Down);  // a second finger does not take it
        pointer(2, Vector2{100, 100} * scale, PointerPhase::Up);
        EXPECT_TRUE(stick->pressed());

        pointer(1, press + Vector2{500, 0} * scale, PointerPhase::Up);
        EXPECT_FALSE(stick->pressed());
        EXPECT_EQ(Manager::GetAxisRaw("Horizontal"), 0);
        EXPECT_EQ(Manager::GetAxisRaw("Vertical"), 0);
        EXPECT_FALSE(base()->activeSelf());
        // Destroys the canvas with its stick, so that the next pass can register the same axis
        // names; a name still taken would stay with the first axis.
        eng::DestroyImmediate(area->parent());
    }
}

TEST_F(FloatingJoystickTest, HidingTheStickOrLosingFocusLetsGo) {
    build(1);
    pointer(1, {150, 200}, PointerPhase::Down);
    pointer(1, {250, 200}, PointerPhase::Moved);
    // No Up is sent for pointer 1: losing focus alone has to end the drag.
    engine().notifyFocus(false);
    EXPECT_FALSE(stick->pressed());
    EXPECT_EQ(Manager::GetAxisRaw("Horizontal"), 0);
    EXPECT_FALSE(base()->activeSelf());

    pointer(1, {150, 200}, PointerPhase::Down);
    pointer(1, {250, 200}, PointerPhase::Moved);
    // Hidden in the middle of a drag. A reading of 0 alone could also come from a centred axis,
    // hence the check that the axis is gone.
    area->SetActive(false);
    EXPECT_EQ(Manager::GetAxisRaw("Horizontal"), 0);
    EXPECT_FALSE(Manager::AxisExists("Horizontal")) << "a hidden stick's axes read 0 and go away";
}

}  // namespace
