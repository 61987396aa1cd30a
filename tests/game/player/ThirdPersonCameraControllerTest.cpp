/*
 * Drives the third-person camera rig without a display, feeding synthetic touches to a look
 * surface and reading back the rig's angles and transforms. The fixture builds HUD, avatar and rig
 * by hand and joins them through the SceneController and SceneIsland singletons, so a fed touch
 * passes through the surface to the rig when a frame is run. Input and events are global state,
 * which is why teardown resets both. On that base the tests check drag scaling, pitch limits,
 * easing behind the avatar, first person, following and the opening move.
 */
#include "game/player/ThirdPersonCameraController.h"

#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Events.h"
#include "game/core/MApplication.h"
#include "game/core/MyGameManager.h"
#include "game/core/SceneController.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelOnPointerEvent.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using eng::Vector2;
using eng::Vector3;

// A 1000 x 500 screen with a HUD canvas of the same size and its look surface over all of it, the
// avatar at the origin facing +z, and the rig with its camera at the default offset.
class CameraRigTest : public test::HeadlessTest {
protected:
    // The base fixture goes first because engine() is used right after it, and the HUD's
    // SceneController must exist before the look surface can be handed to its instance.
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        MyPlayer::NewGame();
        MyPlayer::instance().inMenu(false);
        engine().scenes().CreateScene("Island");
        engine().device().setScreenSize(1000, 500);
        test::addSyntheticEventSystem();

        eng::GameObject* hud = eng::GameObject::Create("HUD");
        hud->AddComponent<eng::RectTransform>();
        hud->AddComponent<eng::Canvas>();
        hud->AddComponent<SceneController>();
        eng::GameObject* look = eng::GameObject::Create("Look");
        look->transform()->SetParent(hud->transform(), false);
        auto* rect = look->AddComponent<eng::RectTransform>();
        // Anchors at the parent's opposite corners with a zero size delta stretch the surface over
        // the whole canvas, so a press at kMiddle lands on it.
        rect->setAnchorMin({0, 0});
        rect->setAnchorMax({1, 1});
        rect->setSizeDelta({0, 0});
        look->AddComponent<eng::Image>()->color = eng::Color(1, 1, 1, 0);
        surface = look->AddComponent<PanelOnPointerEvent>();
        // Drags are measured against this canvas: 100 pixels on its width of 1000 are a share of
        // 0.1.
        surface->toucheInputDeltaMy.mainCanvas =
            eng::Ref<eng::RectTransform>(hud->GetComponent<eng::RectTransform>());
        SceneController::instance->panelOnPointerEvent = eng::Ref<PanelOnPointerEvent>(surface);

        eng::GameObject* body = eng::GameObject::Create("Avatar");
        avatar = body->AddComponent<ThirdPersonCharacter>();
        control = body->AddComponent<UserControlPerson>();
        // The island root stays asleep: it would place a player of its own.
        eng::GameObject* root = eng::GameObject::Create("IslandRoot");
        root->SetActive(false);
        // Assigned by hand, since the component sits on an inactive root and does not wake.
        SceneIsland::instance = root->AddComponent<SceneIsland>();
        SceneIsland::instance->thirdPersonCharacter = eng::Ref<ThirdPersonCharacter>(avatar);

        eng::GameObject* rigObject = eng::GameObject::Create("CameraRig");
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->transform()->SetParent(rigObject->transform(), false);
        rig = rigObject->AddComponent<ThirdPersonCameraController>();
        rig->m_cam = eng::Ref<eng::Transform>(cam->transform());
        // A factor of 1 leaves the turn as the dragged share times the camera sensitivity, which
        // keeps the expected degrees below easy to work out.
        rig->rotationSensitivity = 1;
        rig->yMinLimit = -30;
        rig->yMaxLimit = 60;
        rig->ResetCameraOffset();
        frames(2);
    }
    // Some tests end with the finger still down; clearing the input keeps that touch out of the
    // next test.
    void TearDown() override {
        eng::Input::reset();
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }

    // A finger down in the middle, moved by `by` over one frame per step, kept down.
    void drag(Vector2 by, int stepsOf = 1) {
        eng::Input::feedTouch(0, eng::TouchAction::Down, kMiddle);
        frames(1);
        // Each step feeds an absolute position, not a delta. Four steps of (0, -4000) put the
        // finger 1000, 2000, 3000 and 4000 pixels below the middle, one frame apart. The cast
        // keeps i / stepsOf from being an integer division.
        for (int i = 1; i <= stepsOf; ++i) {
            eng::Input::feedTouch(0, eng::TouchAction::Move,
                                  kMiddle + by * (static_cast<float>(i) / stepsOf));
            frames(1);
        }
    }
    // The finger is released back at the middle, yet this must not turn the rig: a later drag in
    // the same test counts on the angles staying where the last one left them.
    void lift() {
        eng::Input::feedTouch(0, eng::TouchAction::Up, kMiddle);
        frames(1);
    }
    // The rig's own accumulated angles, x for yaw and y for pitch, as opposed to heading(), which
    // reads a transform.
    float yaw() const { return rig->rotationAngle().x; }
    float pitch() const { return rig->rotationAngle().y; }
    // Maps the transform's 0 to 360 degrees onto -180 to 180, so a slight left turn reads as -5
    // and not 355 and can be compared with a small expected value.
    float heading(const eng::Component* c) const {
        float y = c->transform()->eulerAngles().y;
        return y > 180 ? y - 360 : y;
    }

    static constexpr Vector2 kMiddle{500, 250};
    PanelOnPointerEvent* surface = nullptr;
    ThirdPersonCharacter* avatar = nullptr;
    UserControlPerson* control = nullptr;
    ThirdPersonCameraController* rig = nullptr;
};

TEST_F(CameraRigTest, AHundredPixelDragOnAThousandWideCanvasAtSensitivityFiftyTurnsFiveDegrees) {
    // The expected degrees rest on this default: 100 / 1000 * 50 = 5.
    ASSERT_EQ(MyGameManager::cameraSesitivity(), 50);
    drag({100, 0});
    EXPECT_NEAR(yaw(), 5, 1e-4);
    EXPECT_NEAR(heading(rig), 5, 1e-3);
    lift();

    // Up by 100 pixels tilts down by the same share, scaled by the screen's aspect (500 / 1000).
    drag({0, 100});
    // The same 5 degrees times 500 / 1000 give 2.5, negative because an upward drag lowers the
    // pitch.
    EXPECT_NEAR(pitch(), -2.5f, 1e-4);
    lift();

    // A new sensitivity takes effect at once.
    WorldEvents::SetCameraSesitivity(100);
    drag({100, 0});
    // The yaw adds up over drags: 5 from the first, plus 100 / 1000 * 100 = 10 at the new
    // sensitivity.
    EXPECT_NEAR(yaw(), 15, 1e-4);
}

TEST_F(CameraRigTest, PitchStopsAtItsLimitsWhileYawGoesRound) {
    // At 25 degrees per 1000 pixels this asks for 100 degrees, well past the limit of 60; the 8000
    // pixels back ask for 200 the other way, past -30.
    drag({0, -4000}, 4);  // down: pitch rises
    EXPECT_FLOAT_EQ(pitch(), 60);
    lift();
    drag({0, 8000}, 8);
    EXPECT_FLOAT_EQ(pitch(), -30);
    lift();
    drag({9000, 0}, 9);  // 450 degrees right
    // The yaw has no limit, so 450 degrees leave the transform facing 450 - 360 = 90.
    EXPECT_NEAR(heading(rig), 90, 1e-2);
}

TEST_F(CameraRigTest, APressThatFoundNoNewTouchTurnsNothing) {
    eng::Input::feedTouch(0, eng::TouchAction::Down, kMiddle);
    frames(2);  // the finger is held, no longer new
    surface->toucheInputDeltaMy.TouchEnd();
    // TouchStart looks for a touch that began in the current frame. The finger went down earlier,
    // so the press is bound to no touch and the move below must have no effect.
    surface->toucheInputDeltaMy.TouchStart();  // no touch began in this frame
    eng::Input::feedTouch(0, eng::TouchAction::Move, kMiddle + Vector2{100, 0});
    frames(1);
    EXPECT_EQ(yaw(), 0);
}

TEST_F(CameraRigTest, PausedOrInAMenuTheDragTurnsNothingButTheRigFollows) {
    struct Case {
        const char* name;
        bool pause;
        bool menu;
    };
    // Each flag is tried alone, so either one has to be enough to stop the turning.
    for (const Case c : {Case{"paused", true, false}, Case{"in a menu", false, true}}) {
        SCOPED_TRACE(c.name);
        MApplication::pause(c.pause);
        MyPlayer::instance().inMenu(c.menu);
        avatar->transform()->setPosition({3, 0, 4});
        drag({200, 0});
        EXPECT_EQ(yaw(), 0);
        EXPECT_EQ(heading(rig), 0);
        EXPECT_EQ(rig->transform()->position(), Vector3(3, 0, 4));
        lift();
        // Both flags are cleared so that the next case, and whatever runs afterwards, does not
        // inherit them.
        MApplication::pause(false);
        MyPlayer::instance().inMenu(false);
    }
}

// The name becomes the suffix of the generated test's name, so it may hold only letters, digits
// and underscores.
struct EaseCase {
    const char* name;
    bool moving;
    bool strafing;
    bool dragging;
    bool eases;
    bool openingMove = false;  // the new game's move turns the rig's transform meanwhile
};

class CameraEaseTest : public CameraRigTest, public ::testing::WithParamInterface<EaseCase> {};

// The avatar faces +x while the camera looks along +z: 90 degrees apart.
TEST_P(CameraEaseTest, TheCameraEasesBehindTheMovingAvatarUnlessDraggedOrStrafing) {
    const EaseCase& c = GetParam();
    avatar->transform()->setEulerAngles({0, 90, 0});
    // The finger is held without moving: a press on the surface is already enough to suspend the
    // easing.
    if (c.dragging) {
        eng::Input::feedTouch(0, eng::TouchAction::Down, kMiddle);
        frames(1);
    }
    avatar->isMovig = c.moving;
    avatar->isStrafing = c.strafing;
    if (c.openingMove) {
        // The settings get the rig itself as pivot, so their rotation and the easing act at the
        // same time. The yaw is read from the rig's own angles, which must go on easing
        // regardless.
        rig->settings.cameraPivot = eng::Ref<eng::GameObject>(rig->gameObject());
        rig->settings.time = 10;
        rig->settings.StartRotation({});
    }
    frames(1);
    // Read after the frame, so it is the time step that frame used.
    const float dt = eng::Time::deltaTime();
    // With a 90 degree gap and a frame of, say, 0.02 seconds, the first step is 1.8 degrees. Later
    // frames are not checked one by one, only that the yaw ends within a degree of 90.
    EXPECT_NEAR(yaw(), c.eases ? 90 * dt : 0, 0.05f) << "the first frame closes the frame time's share";
    frames(150);
    EXPECT_NEAR(yaw(), c.eases ? 90 : 0, c.eases ? 1.0f : 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Avatar, CameraEaseTest,
                         ::testing::Values(EaseCase{"Moving", true, false, false, true},
                                           EaseCase{"Standing", false, false, false, false},
                                           EaseCase{"Strafing", true, true, false, false},
                                           EaseCase{"Dragged", true, false, true, false},
                                           EaseCase{"DuringTheOpeningMove", true, false, false, true, true}),
                         [](const ::testing::TestParamInfo<EaseCase>& info) { return info.param.name; });

TEST_F(CameraRigTest, InFirstPersonTheStandingAvatarTurnsWithTheCamera) {
    control->isFirst = true;
    drag({100, 0});
    EXPECT_NEAR(heading(avatar), 5, 1e-3);
    lift();

    avatar->isMovig = true;
    drag({100, 0});
    EXPECT_NEAR(heading(rig), 10, 1e-3);
    // The second drag takes the rig from 5 to 10 degrees while the moving avatar stays at the 5 it
    // got when standing.
    EXPECT_NEAR(heading(avatar), 5, 1e-3) << "walking keeps its own heading";
}

TEST_F(CameraRigTest, TheRigFollowsItsRotationSpaceAndCarriesTheCameraAtTheOffset) {
    EXPECT_EQ(rig->m_cam->localPosition(), Vector3(0, 1.3f, -2.7f));
    avatar->transform()->setPosition({10, 2, -5});
    frames(1);
    EXPECT_EQ(rig->transform()->position(), Vector3(10, 2, -5));

    eng::GameObject* seat = eng::GameObject::Create("Seat");
    seat->transform()->setPosition({1, 7, 1});
    // From here the rig follows the seat instead of the avatar, taking over its position, while
    // the offset applies to the camera as the rig's child.
    rig->SetRotationSpace(seat->transform());
    rig->SetCameraOffset({0, 2, -6});
    frames(1);
    EXPECT_EQ(rig->transform()->position(), Vector3(1, 7, 1));
    EXPECT_EQ(rig->m_cam->localPosition(), Vector3(0, 2, -6));

    // A pivot that goes away hands the rig back to the avatar.
    eng::Destroy(seat);
    frames(2);
    EXPECT_EQ(rig->transform()->position(), Vector3(10, 2, -5));
}

TEST(CameraClampAngle, WrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    for (const Case c : {Case{50, -40, 70, 50}, Case{80, -40, 70, 70}, Case{-50, -40, 70, -40},
                         Case{-370, -40, 70, -10}, Case{370, -40, 70, 10}, Case{730, -400, 400, 370}}) {
        EXPECT_FLOAT_EQ(ThirdPersonCameraController::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle;
    }
}

TEST_F(CameraRigTest, TheOpeningMoveGlidesTheCameraTurnsThePivotAndThenCallsBack) {
    avatar->transform()->setEulerAngles({0, 120, 0});
    eng::GameObject* pivot = eng::GameObject::Create("Pivot");
    eng::GameObject* cam = eng::GameObject::Create("Cam");
    cam->transform()->SetParent(pivot->transform(), false);
    ThirdPersonCameraControllerStartSettings s;
    s.cameraPivot = eng::Ref<eng::GameObject>(pivot);
    s.cameraMain = eng::Ref<eng::GameObject>(cam);
    s.time = 2;
    s.cameraStartRotation = {0, 90, 0};
    s.cameraStartPos = {0, 6, -12};
    s.cameraEndPos = {0, 1.3f, -2.7f};
    s.SetStartPos();
    // The start rotation is added to the avatar's heading: 120 + 90 = 210. The move then turns the
    // pivot back to 120, behind the avatar.
    EXPECT_NEAR(pivot->transform()->localEulerAngles().y, 210, 1e-3);
    EXPECT_EQ(cam->transform()->localPosition(), Vector3(0, 6, -12));

    int done = 0;
    s.StartRotation([&done] { ++done; });
    step(1.0f);
    EXPECT_EQ(done, 0);
    // The steps add up to 2.1 seconds, just past the move's 2, so the callback must have run once
    // by now and not at the halfway check.
    step(1.1f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(pivot->transform()->localEulerAngles().y, 120, 1e-2);
    EXPECT_NEAR((cam->transform()->localPosition() - s.cameraEndPos).magnitude(), 0, 1e-4);
}

}  // namespace
