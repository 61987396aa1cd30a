#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class Transform;
}
class MySound;
class ThirdPersonCharacter;

// The avatar's movement sounds: footsteps at a walking or running cadence while it moves, sounding
// only while it is on the ground; swimming strokes at the surface and under water; the jump and the
// landing; and a puff of dust where a foot comes down. The loops wait on game time, so they halt
// with the game. The motor drives it through the static operations, which do nothing without the
// component in the loaded scenes.
class PlayerMoveSound : public eng::Component {
    ENGINE_COMPONENT(PlayerMoveSound)
public:
    static void reflect(eng::Reflector& r);

    // The component in the loaded scenes; null when none.
    static PlayerMoveSound* instance();

    // True: the avatar has just landed; false: it jumps. A clip still playing is not restarted.
    static void PlayIsGrounded(bool grounded);
    // Turns the step loop on or off; the first step sounds at once.
    static void SetIsMove(bool moving);
    // Walking rather than running: the cadence from the next step on.
    static void SetIsWalk(bool walking);
    // The surface and the under-water stroke loops.
    static void SetOnWaterSwim(bool swimming);
    static void SetInWaterSwim(bool swimming);
    // One stroke, unless one is still playing.
    static void PlayInWater();
    static void PlayOnWater();

    eng::Ref<ThirdPersonCharacter> character;
    eng::Ref<eng::Transform> legLeft;
    eng::Ref<eng::Transform> legRight;
    eng::Ref<MySound> sndJump;
    eng::Ref<MySound> sndLand;
    eng::Ref<MySound> sndInWater;
    eng::Ref<MySound> sndOnWater;
    eng::Ref<MySound> sndStep;
    // Seconds between steps.
    float step_walk = 1;
    float step_run = 0.5f;

    bool isMove = false;
    bool isWalk = true;
    bool _isSwim = false;
    bool _isUnderwater = false;
    float _onWaterDelay = 0.5f;
    float _inWaterDelay = 1.35f;
    // Each foot's height in the previous frame, and whether it moved more than 0.1 then.
    float oldLeftY = 0;
    float oldRightY = 0;
    bool leftChange = false;
    bool rightChange = false;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // Forever: a clip of the slot while the motor's flag holds, then a wait of `interval` seconds.
    eng::Routine SoundLoop(bool ThirdPersonCharacter::*when, eng::Ref<MySound> PlayerMoveSound::*slot,
                           std::function<float()> interval);
    eng::Routine StepLoop();
    // Turns a stroke loop on or off once its flag changes.
    void switchLoop(bool on, bool& flag, eng::RoutineHandle& handle, bool ThirdPersonCharacter::*when,
                    eng::Ref<MySound> PlayerMoveSound::*slot, const float& interval);
    // A foot's dust; false when the pool has none to give.
    bool footDust(eng::Transform& foot, float& oldY, bool& changed);

    eng::RoutineHandle stepLoop_;
    eng::RoutineHandle onWaterLoop_;
    eng::RoutineHandle inWaterLoop_;
};
