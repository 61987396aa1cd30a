#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The shipped player template on the shipped island, run forward with the stick: what its tuning and
// its rigid body make of the motor.
class PersonCharacterTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(loadScene("Island_1"));
        frames(2);
        control = UserControlPerson::instance();
        ASSERT_NE(control, nullptr);
        vertical = std::make_shared<eng::VirtualAxis>("Vertical");
        eng::CrossPlatformInputManager::RegisterVirtualAxis(vertical);
        step(0.5f);
    }
    void TearDown() override {
        vertical->Remove();
        HeadlessTest::TearDown();
    }
    // Standing at `at`, facing +z as the camera rig does, running.
    void runFrom(eng::Vector3 at) {
        control->SetPosition(at, eng::Quaternion::identity());
        control->isRunning = true;
        step(0.2f);
        vertical->Update(1);
    }
    float heading() const {
        const float y = control->transform()->eulerAngles().y;
        return y > 180 ? y - 360 : y;
    }

    UserControlPerson* control = nullptr;
    std::shared_ptr<eng::VirtualAxis> vertical;
};

// Knocks on the steps' edges and the bay's slope must not turn the body: the walk follows the
// camera, and a body set spinning curls the walk away from it.
TEST_F(PersonCharacterTest, OverTheStepsAndDownTheBaysSlopeTheRunKeepsItsHeading) {
    runFrom({0, 40, 3});
    step(0.4f);
    control->JumpClick();
    step(0.6f);
    control->JumpClick();
    step(2.5f);
    EXPECT_GT(control->position().z, 18.0f) << "down on the slope";
    EXPECT_NEAR(heading(), 0, 1.0f);
    EXPECT_NEAR(control->position().x, 0, 0.2f);
}

}  // namespace
