// A held dive on the shipped island ends on the seabed: the avatar stays in the water, where it runs out
// of breath, rather than sinking through the ground and waking at its bed.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "game/player/MyPlayer.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

using SeabedTest = test::PlayerTest;

TEST_F(SeabedTest, AHeldDiveStopsOnTheSeabedAndTheAvatarDrownsThere) {
    ASSERT_TRUE(loadScene("Island_1"));
    for (int i = 0; i < 60 && !engine().scenes().IsLoaded("UI_RewardedChest"); ++i) {
        frames(1);
    }
    frames(2);
    UserControlPerson* control = UserControlPerson::instance();
    ASSERT_NE(control, nullptr);
    ThirdPersonCharacter* motor = control->m_Character.get();
    ASSERT_NE(motor, nullptr);

    // The bay behind the spawn point: its surface is at 35, the ground under it lower.
    const eng::Vector3 spot(0, 33.95f, 45);
    const auto ground = eng::Physics::Raycast({spot.x, 100, spot.z}, eng::Vector3::down(), 200, eng::kAllLayers,
                                              eng::QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(ground.has_value());
    ASSERT_LT(ground->point.y, 33);
    control->SetPosition(spot, eng::Quaternion::identity());
    step(0.2f);

    // Sinking all the way: twenty seconds would carry a free fall far below the fall limit.
    const auto sink = eng::CrossPlatformInputManager::VirtualAxisReference("SwimmingVirtualAxis");
    ASSERT_NE(sink, nullptr);
    sink->Update(-1);
    step(20);
    const eng::Vector3 at = control->transform()->position();
    EXPECT_GE(at.y, ground->point.y - 0.05f);
    EXPECT_LT(at.y, ground->point.y + 1.0f) << "on the seabed";
    EXPECT_NEAR(at.z, spot.z, 2) << "not moved to the bed";
    EXPECT_TRUE(motor->inWater);
    sink->Update(0);

    // Held down there the breath runs out and the health goes after it.
    const PlayerStats& stats = MyPlayer::instance().stats;
    const float hp = stats.GetStatValue(StatEnum::HP);
    step(stats.GetStatValue(StatEnum::OXYGEN) + 5);
    EXPECT_EQ(stats.GetStatValue(StatEnum::OXYGEN), 0);
    EXPECT_LT(stats.GetStatValue(StatEnum::HP), hp);
}

}  // namespace
