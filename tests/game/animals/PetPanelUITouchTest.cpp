/*
 * Drives the component that spins the pet window's model under a finger. Each test feeds touches
 * into the input, passes a frame, and calls the pointer handlers by hand where the event system
 * would. The component follows one finger at a time and adds up its sideways travel in an angle
 * that outlives the drag. The model's rotation is set from that angle, so its starting yaw is lost
 * at the first move.
 */
#include "game/animals/PetPanelUITouch.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using eng::TouchAction;
using eng::Vector2;

class PetPanelUITouchTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        pet = eng::GameObject::Create("CurrentNpc")->transform();
        // The window turns a new model to 135 degrees.
        pet->setRotation(eng::Quaternion::euler(0, 135, 0));
        touch = eng::GameObject::Create("ModelArea")->AddComponent<PetPanelUITouch>();
        touch->CurrentPet = pet;
    }

    // A finger event, then the frame that sees it.
    void finger(int id, TouchAction action, Vector2 at) {
        eng::Input::feedTouch(id, action, at);
        frames(1);
    }
    // The event data is left empty, so the component has to find the finger in the input state.
    // The touch must therefore be fed as down before this is called.
    void press() {
        eng::PointerEventData data;
        touch->OnPointerDown(data);
    }
    void lift() {
        eng::PointerEventData data;
        touch->OnPointerUp(data);
    }
    // Compares the whole rotation, not the change since the last move, and allows a hundredth of a
    // degree for rounding.
    bool turnedBy(float degrees) const {
        return eng::Quaternion::angle(pet->rotation(),
                                      eng::Quaternion::angleAxis(degrees, eng::Vector3::down())) < 0.01f;
    }

    eng::Transform* pet = nullptr;
    PetPanelUITouch* touch = nullptr;
};

TEST_F(PetPanelUITouchTest, TheFirstDragReplacesTheStartingYawWithTheDragAngle) {
    finger(0, TouchAction::Down, {400, 300});
    press();
    EXPECT_TRUE(touch->onPointerDown);
    EXPECT_EQ(touch->touchId, 0);
    EXPECT_EQ(touch->lastPosition, (Vector2{400, 300}));
    frames(1);
    EXPECT_TRUE(eng::Quaternion::angle(pet->rotation(), eng::Quaternion::euler(0, 135, 0)) < 0.01f)
        << "a finger held still does not move the model";
    finger(0, TouchAction::Move, {430, 310});
    EXPECT_FLOAT_EQ(touch->rotationAngle.x, 30);
    EXPECT_TRUE(turnedBy(30)) << "absolute: 30 degrees about the downward axis, not 135 + 30";
    // The finger goes back 10, so the angle falls from 30 to 20: each move adds its own difference
    // to the sum.
    finger(0, TouchAction::Move, {420, 310});
    EXPECT_FLOAT_EQ(touch->rotationAngle.x, 20);
    EXPECT_TRUE(turnedBy(20));
}

TEST_F(PetPanelUITouchTest, ASecondFingerDoesNotTakeOverAndLiftingResetsTheDrag) {
    finger(0, TouchAction::Down, {400, 300});
    press();
    finger(0, TouchAction::Move, {410, 300});
    finger(1, TouchAction::Down, {100, 100});
    press();  // ignored while the first finger drags
    EXPECT_EQ(touch->touchId, 0);
    finger(1, TouchAction::Move, {160, 100});
    // That finger moved 60 to the right; had it been followed, the angle would be 70.
    EXPECT_FLOAT_EQ(touch->rotationAngle.x, 10) << "the second finger's move turns nothing";
    finger(0, TouchAction::Move, {415, 300});
    EXPECT_FLOAT_EQ(touch->rotationAngle.x, 15) << "the first finger still drags";

    lift();
    EXPECT_FALSE(touch->onPointerDown);
    EXPECT_EQ(touch->touchId, -1);
    EXPECT_EQ(touch->lastPosition, (Vector2{0, 0}));
    finger(0, TouchAction::Move, {500, 300});
    EXPECT_FLOAT_EQ(touch->rotationAngle.x, 15) << "a lifted drag turns nothing";

    // The next drag goes on from the angle reached, from where its finger comes down.
    finger(0, TouchAction::Up, {500, 300});
    finger(1, TouchAction::Up, {160, 100});
    finger(2, TouchAction::Down, {200, 200});
    press();
    EXPECT_EQ(touch->touchId, 2);
    finger(2, TouchAction::Move, {205, 200});
    // The 15 kept from the first drag plus 5 from 200 to 205. Measured from the old finger's last
    // place the jump would be far larger.
    EXPECT_FLOAT_EQ(touch->rotationAngle.x, 20);
    EXPECT_TRUE(turnedBy(20));
}

TEST_F(PetPanelUITouchTest, TheSensitivityScalesTheDragTwiceAndNoModelMeansNoTurn) {
    touch->rotationSensitivity = 0.5f;
    finger(0, TouchAction::Down, {400, 300});
    press();
    finger(0, TouchAction::Move, {440, 300});
    // A move of 40 is halved twice: 40 * 0.5 * 0.5 = 10.
    EXPECT_FLOAT_EQ(touch->rotationAngle.x, 10);
    touch->CurrentPet.reset();
    // Another 40 would bring the angle to 20, but without a model the angle itself stands still
    // too.
    finger(0, TouchAction::Move, {480, 300});
    EXPECT_FLOAT_EQ(touch->rotationAngle.x, 10);
}

}  // namespace
