/*
 * Checks the named axes that on-screen controls write and game code reads. A control registers a
 * shared VirtualAxis under a name, changes it directly or through the manager, and removes it when
 * done, while readers ask by name alone. The tests cover a name before it is registered and after
 * it is removed, two objects claiming one name, and the sum of a stick axis and the keyboard.
 */
#include "engine/input/CrossPlatformInputManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/input/Input.h"
#include "tests/support/HeadlessFixture.h"

namespace eng {
namespace {

using Manager = CrossPlatformInputManager;

class VirtualAxesTest : public test::HeadlessTest {};

TEST_F(VirtualAxesTest, CreateRegisterUpdateUnregister) {
    auto swim = std::make_shared<VirtualAxis>("SwimmingVirtualAxis");
    EXPECT_FALSE(Manager::AxisExists("SwimmingVirtualAxis"));
    EXPECT_EQ(Manager::GetAxis("SwimmingVirtualAxis"), 0);  // a closed panel's axis reads 0, silently
    Manager::RegisterVirtualAxis(swim);
    EXPECT_TRUE(Manager::AxisExists("SwimmingVirtualAxis"));
    EXPECT_EQ(Manager::VirtualAxisReference("SwimmingVirtualAxis"), swim);

    // The manager's call by name and the axis's own Update reach the same value: 1 from here is
    // replaced by -0.5 below.
    Manager::SetAxisPositive("SwimmingVirtualAxis");
    EXPECT_EQ(Manager::GetAxis("SwimmingVirtualAxis"), 1);
    swim->Update(-0.5f);
    EXPECT_EQ(Manager::GetAxisRaw("SwimmingVirtualAxis"), -0.5f);
    // The value was -0.5, so reading 0 shows that NaN counts as 0 and is not just skipped.
    swim->Update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Manager::GetAxis("SwimmingVirtualAxis"), 0);

    swim->Remove();
    EXPECT_FALSE(Manager::AxisExists("SwimmingVirtualAxis"));
    EXPECT_EQ(Manager::VirtualAxisReference("SwimmingVirtualAxis"), nullptr);
    EXPECT_TRUE(log.lines().empty());
    // The reads of the missing name above logged nothing; a write to it is reported.
    Manager::SetAxis("SwimmingVirtualAxis", 1);
    EXPECT_TRUE(log.contains("no virtual axis \"SwimmingVirtualAxis\" to set"));
}

TEST_F(VirtualAxesTest, ANameRegisteredTwiceKeepsTheFirst) {
    auto first = std::make_shared<VirtualAxis>("Horizontal");
    auto second = std::make_shared<VirtualAxis>("Horizontal");
    Manager::RegisterVirtualAxis(first);
    Manager::RegisterVirtualAxis(first);  // the same axis again is no fault
    EXPECT_TRUE(log.lines().empty());
    Manager::RegisterVirtualAxis(second);
    EXPECT_TRUE(log.contains("\"Horizontal\" is already registered; the first stays"));
    EXPECT_EQ(Manager::VirtualAxisReference("Horizontal"), first);

    second->Remove();  // the refused one cannot take the first away
    EXPECT_EQ(Manager::VirtualAxisReference("Horizontal"), first);
    // Unlike Remove on the refused axis, this goes by name and takes out whichever axis holds it.
    Manager::UnRegisterVirtualAxis("Horizontal");
    EXPECT_FALSE(Manager::AxisExists("Horizontal"));
}

TEST_F(VirtualAxesTest, StickAxesAddTheKeyboardWithinOne) {
    auto horizontal = std::make_shared<VirtualAxis>("Horizontal");
    Manager::RegisterVirtualAxis(horizontal);
    horizontal->Update(0.6f);
    Input::feedKey(KeyCode::D, true);
    frames(1);
    EXPECT_EQ(Manager::GetAxisRaw("Horizontal"), 1);  // 0.6 + 1, clamped
    // The smoothed key climbs 3 per second, so one frame of 1/30 s adds 0.1 to the axis's 0.6.
    EXPECT_NEAR(Manager::GetAxis("Horizontal"), 0.7f, 1e-4f);
    Input::feedKey(KeyCode::D, false);
    frames(30);
    // Only the key's part runs back to 0; the 0.6 stays because the axis was not updated again.
    EXPECT_NEAR(Manager::GetAxis("Horizontal"), 0.6f, 1e-4f);
    EXPECT_EQ(Manager::GetAxisRaw("Vertical"), 0);  // keyboard only, nothing held
}

}  // namespace
}  // namespace eng
