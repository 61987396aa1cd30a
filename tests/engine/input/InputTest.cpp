/*
 * Checks how raw touch, key and mouse events become the state that game code polls. The feed calls
 * queue events, and the input point of the next frame folds them into phases, one-frame edges and
 * axis values, so each test feeds first, runs frames and then reads. When a press and its release
 * arrive within one frame, the release is held over to the next, so that both can be seen. The
 * state is reached through static calls and is cleared when the engine restarts.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "tests/support/HeadlessFixture.h"

namespace eng {
namespace {

class InputTest : public test::HeadlessTest {
protected:
    // One engine frame: the input point folds in what was fed.
    void frame() { frames(1); }
    // Reports a count other than 1 but carries on; with no touch at all GetTouch logs and returns
    // one with finger id 0.
    Touch only() {
        EXPECT_EQ(Input::touchCount(), 1);
        return Input::GetTouch(0);
    }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesOverFrames) {
    Input::feedTouch(7, TouchAction::Down, {10, 20});
    EXPECT_EQ(Input::touchCount(), 0);  // nothing until the frame's input point
    frame();
    EXPECT_EQ(only().phase, TouchPhase::Began);
    EXPECT_EQ(only().fingerId, 7);
    frame();
    EXPECT_EQ(only().phase, TouchPhase::Stationary);

    Input::feedTouch(7, TouchAction::Move, {13, 24});
    // Two moves in one frame become one step: the last position counts, and the delta runs from
    // the last frame's position, (15, 30) - (10, 20) = (5, 10).
    Input::feedTouch(7, TouchAction::Move, {15, 30});
    frame();
    EXPECT_EQ(only().phase, TouchPhase::Moved);
    EXPECT_EQ(only().position, (Vector2{15, 30}));
    EXPECT_EQ(only().deltaPosition, (Vector2{5, 10}));
    frame();
    EXPECT_EQ(only().phase, TouchPhase::Stationary);
    // The delta belongs to one frame and does not linger once the finger rests.
    EXPECT_EQ(only().deltaPosition, Vector2::zero());

    Input::feedTouch(7, TouchAction::Up, {15, 30});
    // A lifted touch is still listed for one frame as Ended, so a reader polling once a frame can
    // see the lift.
    frame();
    EXPECT_EQ(only().phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ATapInsideOneFrameShowsBeganThenEnded) {
    Input::feedTouch(1, TouchAction::Down, {5, 5});
    // The Up waits a frame: without that, finger 1 would come and go between two polls. The Cancel
    // of finger 2 is held over in the same way.
    Input::feedTouch(1, TouchAction::Up, {5, 5});
    Input::feedTouch(2, TouchAction::Down, {50, 5});
    Input::feedTouch(2, TouchAction::Cancel, {50, 5});
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // Stray events of a finger that is not down change nothing.
    Input::feedTouch(3, TouchAction::Move, {1, 1});
    Input::feedTouch(3, TouchAction::Up, {1, 1});
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // An index past the end gives a default touch and a log line instead of a failure.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(log.contains("GetTouch(0) with 0 touches"));
}

TEST_F(InputTest, KeysHaveOneFrameEdgesAndAQuickPressIsNotLost) {
    Input::feedKey(KeyCode::Space, true);
    Input::feedKey(KeyCode::Space, true);  // auto-repeat
    frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // The repeat fed above must not show up as a second press here.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    Input::feedKey(KeyCode::Space, false);
    frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));

    // Down and up in one frame are spread over two: the first shows the press, the second the
    // lift.
    Input::feedKey(KeyCode::E, true);
    Input::feedKey(KeyCode::E, false);
    frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::E));
    frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::E));
    EXPECT_FALSE(Input::GetKey(KeyCode::E));

    // Count is the end mark of the key list and not a key, so it is refused with a log line.
    Input::feedKey(KeyCode::Count, true);
    EXPECT_TRUE(log.contains("is not a key"));
}

TEST_F(InputTest, TheLeftMouseButtonIsAlsoATouch) {
    Input::feedMousePosition({100, 200});
    Input::feedMouseButton(0, true);
    frame();
    EXPECT_EQ(Input::mousePosition(), (Vector2{100, 200}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(only().fingerId, Input::kMouseFingerId);
    EXPECT_EQ(only().phase, TouchPhase::Began);
    EXPECT_EQ(only().position, (Vector2{100, 200}));

    Input::feedMousePosition({110, 190});
    frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(only().phase, TouchPhase::Moved);
    // Measured from last frame's mouse position: 110 - 100 and 190 - 200.
    EXPECT_EQ(only().deltaPosition, (Vector2{10, -10}));

    Input::feedMouseButton(0, false);
    frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(only().phase, TouchPhase::Ended);

    // Turns off only the touch made from the mouse; the buttons still read as held.
    Input::setMouseAsTouch(false);
    Input::feedMouseButton(1, true);
    Input::feedMouseButton(0, true);
    frames(2);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(1));
    // Asking for a button that was not fed answers false.
    EXPECT_FALSE(Input::GetMouseButton(5));
}

TEST_F(InputTest, KeyboardAxesRawAndSmoothed) {
    struct Case {
        KeyCode keys[2];
        float horizontal, vertical;
    };
    // One or two keys with the raw values they give. None fills an unused slot, and A with D shows
    // opposite keys cancelling to 0.
    const Case cases[] = {
        {{KeyCode::D, KeyCode::None}, 1, 0}, {{KeyCode::LeftArrow, KeyCode::None}, -1, 0},
        {{KeyCode::W, KeyCode::None}, 0, 1}, {{KeyCode::DownArrow, KeyCode::None}, 0, -1},
        {{KeyCode::A, KeyCode::D}, 0, 0},    {{KeyCode::RightArrow, KeyCode::S}, 1, -1},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.keys) {
            if (k != KeyCode::None) {
                Input::feedKey(k, true);
            }
        }
        frame();
        // Raw values jump to full size on the first frame, with no ramp.
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
        for (KeyCode k : c.keys) {
            if (k != KeyCode::None) {
                Input::feedKey(k, false);
            }
        }
        frames(30);  // a second: the smoothed axes settle back at 0
        // An exact comparison: the return has to stop on 0 and not swing past it. From 1 it takes
        // about ten of the thirty frames.
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    }

    Input::feedKey(KeyCode::D, true);
    frames(3);  // 0.1 s at 3 per second
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-4f);
    frames(30);
    // Thirty more frames at 0.1 each would pass 1, so the climb stops there.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
    Input::feedKey(KeyCode::D, false);
    Input::feedKey(KeyCode::A, true);
    frame();  // a reversal snaps through 0
    // From 1 the value drops to 0 at once and then takes one step of 0.1 the other way; without
    // the snap it would read 0.9.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.1f, 1e-4f);

    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0);
    // Both reads above name the same axis, and the second adds no line of its own.
    EXPECT_EQ(log.lines().size(), 1u);  // one warning for the unknown axis
    EXPECT_TRUE(log.contains("no axis \"Jump\""));
}

TEST_F(InputTest, ANewEngineFoldsInputInToo) {
    Input::feedKey(KeyCode::W, true);
    frame();
    restartEngine();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));  // the restart drops what was held
    // W was not released before the restart. If it still counted as held, this press would be
    // taken for a repeat and give no down edge.
    Input::feedKey(KeyCode::W, true);
    frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
}

}  // namespace
}  // namespace eng
