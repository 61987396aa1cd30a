/*
 * Drives an on-screen stick through press, drag and release, and checks its own state along with
 * the axes it feeds in the input manager. A press claims the pointer and sets the centre, drags by
 * that pointer set the value and the knob offset, and letting go zeroes both. The axes live in the
 * manager's static state, so a stick adds the ones that are missing and takes those away when it
 * is destroyed.
 */
#include "engine/input/VirtualJoystick.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/input/CrossPlatformInputManager.h"
#include "tests/support/HeadlessFixture.h"

namespace eng {
namespace {

using Manager = CrossPlatformInputManager;

class VirtualJoystickTest : public test::HeadlessTest {};

TEST_F(VirtualJoystickTest, ValuesFromTheCentreThroughTheDeadZoneToTheRadius) {
    VirtualJoystick stick;  // radius 100, dead zone 0.1
    struct Case {
        Vector2 drag;  // from the press
        Vector2 value;
        Vector2 knob;
    };
    // The drag {-6, 8} has length 10, which is 0.1 of the radius, so the edge of the dead zone
    // still reads as zero. {300, 300} is cut to length 100, which leaves 100 / sqrt(2) = 70.711 on
    // each axis.
    const Case cases[] = {
        {{0, 0}, {0, 0}, {0, 0}},
        {{-6, 8}, {0, 0}, {-6, 8}},     // inside the dead zone: the knob moves, the value does not
        {{55, 0}, {0.5f, 0}, {55, 0}},  // (0.55 - 0.1) / 0.9
        {{0, -100}, {0, -1}, {0, -100}},
        {{300, 0}, {1, 0}, {100, 0}},  // clamped at the radius
        {{300, 300}, {0.70711f, 0.70711f}, {70.711f, 70.711f}},
    };
    const Vector2 press{400, 300};
    for (const Case& c : cases) {
        stick.pointerDown(3, press);
        stick.drag(3, press + c.drag);
        EXPECT_NEAR(stick.value().x, c.value.x, 1e-4f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(stick.value().y, c.value.y, 1e-4f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(stick.knobOffset().x, c.knob.x, 1e-3f);
        EXPECT_NEAR(stick.knobOffset().y, c.knob.y, 1e-3f);
        // The raw axes must carry the stick's value unchanged, hence equality and no tolerance.
        EXPECT_EQ(Manager::GetAxisRaw("Horizontal"), stick.value().x);
        EXPECT_EQ(Manager::GetAxisRaw("Vertical"), stick.value().y);
        stick.pointerUp(3);
        EXPECT_FALSE(stick.pressed());
        EXPECT_EQ(stick.value(), Vector2::zero());
        EXPECT_EQ(stick.knobOffset(), Vector2::zero());
        EXPECT_EQ(Manager::GetAxisRaw("Horizontal"), 0);
        EXPECT_EQ(Manager::GetAxisRaw("Vertical"), 0);
    }
}

TEST_F(VirtualJoystickTest, FollowsOnlyThePointerThatPressedAndFloatsToEachPress) {
    // With no dead zone the value is offset over radius, so the later drag of 25 out of 50 reads
    // 0.5.
    VirtualJoystick stick(VirtualJoystick::StickSettings{50, 0, "Horizontal", "Vertical"});
    stick.pointerDown(1, {100, 100});
    stick.pointerDown(2, {500, 500});  // a second finger does not move the centre
    stick.drag(2, {600, 500});
    stick.pointerUp(2);
    EXPECT_TRUE(stick.pressed());
    EXPECT_EQ(stick.centre(), (Vector2{100, 100}));
    EXPECT_EQ(stick.value(), Vector2::zero());
    stick.drag(1, {125, 100});
    EXPECT_NEAR(stick.value().x, 0.5f, 1e-5f);
    // release() takes no pointer id: it lets go whichever pointer holds the stick, and pointer 2
    // can then claim it.
    stick.release();  // focus lost
    EXPECT_EQ(Manager::GetAxisRaw("Horizontal"), 0);
    stick.pointerDown(2, {10, 10});
    EXPECT_EQ(stick.centre(), (Vector2{10, 10}));
}

TEST_F(VirtualJoystickTest, OwnsOnlyTheAxesItRegistered) {
    // Registered before the stick exists, so the stick finds Vertical in place and has to add only
    // Horizontal.
    auto vertical = std::make_shared<VirtualAxis>("Vertical");
    Manager::RegisterVirtualAxis(vertical);
    {
        VirtualJoystick stick;
        EXPECT_TRUE(Manager::AxisExists("Horizontal"));
        stick.pointerDown(0, {0, 0});
        stick.drag(0, {0, 100});
        EXPECT_EQ(vertical->GetValue(), 1);  // it feeds the axis that was there
    }
    EXPECT_FALSE(Manager::AxisExists("Horizontal"));
    EXPECT_EQ(Manager::VirtualAxisReference("Vertical"), vertical);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(VirtualJoystickTest, BadSettingsAreCorrectedWithAWarning) {
    // The rejected dead zone becomes 0, not the default 0.1, so a drag of 50 out of 100 reads 0.5
    // below; with 0.1 it would read 0.444.
    VirtualJoystick stick(VirtualJoystick::StickSettings{0, 1.5f, "StickX", "StickY"});
    EXPECT_EQ(stick.settings().radius, 100);
    EXPECT_EQ(stick.settings().deadZone, 0);
    EXPECT_TRUE(log.contains("radius"));
    EXPECT_TRUE(log.contains("dead zone"));
    stick.pointerDown(0, {0, 0});
    stick.drag(0, {50, 0});
    EXPECT_EQ(Manager::GetAxis("StickX"), 0.5f);
}

}  // namespace
}  // namespace eng
