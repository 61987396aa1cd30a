/*
 * Plays the avatar's movement sounds and raises dust under its feet. The static calls look up the
 * component in the scene and either play one clip or change a flag that starts or stops a
 * coroutine; the step, surface and under-water loops all run through SoundLoop, which tests a
 * motor flag before each clip. Dust takes a path of its own: LateUpdate compares each foot's
 * height with the previous one while isMove holds. The loop flags also keep a second loop from
 * starting, so they must agree with what is running.
 */
#include "game/player/PlayerMoveSound.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "game/core/MySound.h"
#include "game/core/SceneSingleton.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/world/PullObjects.h"

ENGINE_REGISTER_COMPONENT(PlayerMoveSound, eng::Component)

namespace {

// A foot that moves more than this in a frame is on its way up or down.
constexpr float kFootTravel = 0.1f;

// One clip of the slot, unless the slot is playing one.
void playUnlessPlaying(const eng::Ref<MySound>& slot, const char* what, ClipChoice choice) {
    // A null slot is not filtered out here but goes on to playSoundSlot, together with the name in
    // `what`.
    if (slot && slot->isPlaying()) {
        return;
    }
    playSoundSlot(slot, what, choice);
}

}  // namespace

void PlayerMoveSound::reflect(eng::Reflector& r) {
    r.field("character", &PlayerMoveSound::character)
        .field("legLeft", &PlayerMoveSound::legLeft)
        .field("legRight", &PlayerMoveSound::legRight)
        .field("sndJump", &PlayerMoveSound::sndJump)
        .field("sndLand", &PlayerMoveSound::sndLand)
        .field("sndInWater", &PlayerMoveSound::sndInWater)
        .field("sndOnWater", &PlayerMoveSound::sndOnWater)
        .field("sndStep", &PlayerMoveSound::sndStep)
        .field("step_walk", &PlayerMoveSound::step_walk)
        .field("step_run", &PlayerMoveSound::step_run);
}

PlayerMoveSound* PlayerMoveSound::instance() {
    return SceneSingleton<PlayerMoveSound>::find();
}

void PlayerMoveSound::PlayIsGrounded(bool grounded) {
    if (PlayerMoveSound* sound = instance()) {
        if (grounded) {
            playUnlessPlaying(sound->sndLand, "PlayerMoveSound.PlayIsGrounded", ClipChoice::Last);
        } else {
            playUnlessPlaying(sound->sndJump, "PlayerMoveSound.PlayIsGrounded", ClipChoice::Last);
        }
    }
}

void PlayerMoveSound::SetIsMove(bool moving) {
    PlayerMoveSound* sound = instance();
    // A repeated value ends here, so a caller may send the same state again and again without
    // stacking step loops.
    if (!sound || sound->isMove == moving) {
        return;
    }
    // Set before the slot is tested, because LateUpdate needs isMove for the dust even when there
    // is no step sound.
    sound->isMove = moving;
    if (!sound->sndStep) {
        return;
    }
    if (moving) {
        sound->stepLoop_ = sound->StartCoroutine(sound->StepLoop());
    } else {
        sound->StopCoroutine(sound->stepLoop_);
    }
}

void PlayerMoveSound::SetIsWalk(bool walking) {
    if (PlayerMoveSound* sound = instance()) {
        // A running step loop reads this when it begins its next wait; the wait already under way
        // keeps its length.
        sound->isWalk = walking;
    }
}

void PlayerMoveSound::SetOnWaterSwim(bool swimming) {
    if (PlayerMoveSound* sound = instance()) {
        sound->switchLoop(swimming, sound->_isSwim, sound->onWaterLoop_, &ThirdPersonCharacter::onWater,
                          &PlayerMoveSound::sndOnWater, sound->_onWaterDelay);
    }
}

void PlayerMoveSound::SetInWaterSwim(bool swimming) {
    if (PlayerMoveSound* sound = instance()) {
        sound->switchLoop(swimming, sound->_isUnderwater, sound->inWaterLoop_, &ThirdPersonCharacter::inWater,
                          &PlayerMoveSound::sndInWater, sound->_inWaterDelay);
    }
}

void PlayerMoveSound::PlayInWater() {
    if (PlayerMoveSound* sound = instance()) {
        playUnlessPlaying(sound->sndInWater, "PlayerMoveSound.PlayInWater", ClipChoice::Random);
    }
}

void PlayerMoveSound::PlayOnWater() {
    if (PlayerMoveSound* sound = instance()) {
        playUnlessPlaying(sound->sndOnWater, "PlayerMoveSound.PlayOnWater", ClipChoice::Random);
    }
}

void PlayerMoveSound::switchLoop(bool on, bool& flag, eng::RoutineHandle& handle,
                                 bool ThirdPersonCharacter::*when, eng::Ref<MySound> PlayerMoveSound::*slot,
                                 const float& interval) {
    if (on == flag) {
        return;
    }
    flag = on;
    if (on) {
        // The coroutine outlives this call and the lambda holds `interval` by reference, so it
        // must refer to something that lives as long as the component, as _onWaterDelay and
        // _inWaterDelay do. A local or a temporary would dangle. In return, a changed delay counts
        // from the next wait on.
        handle = StartCoroutine(SoundLoop(when, slot, [&interval] { return interval; }));
    } else {
        StopCoroutine(handle);
    }
}

// `interval` is taken by value so that the function object is kept in the coroutine's frame; a
// reference to the caller's temporary would be dead after the first wait.
eng::Routine PlayerMoveSound::SoundLoop(bool ThirdPersonCharacter::*when,
                                        eng::Ref<MySound> PlayerMoveSound::*slot,
                                        std::function<float()> interval) {
    for (;;) {
        // Motor and slot are looked up anew in each round, so without them the loop merely stays
        // silent and picks up again once they are set.
        const ThirdPersonCharacter* motor = character.get();
        if (MySound* sound = (this->*slot).get(); sound && motor && motor->*when) {
            sound->playRandom();
        }
        // The wait runs after a silent round too, so a clip can lag behind the motor's flag by up
        // to one interval, 1.35 seconds under water by default.
        co_await eng::WaitForSeconds(interval());
    }
}

eng::Routine PlayerMoveSound::StepLoop() {
    // Not a coroutine itself: it returns the one SoundLoop makes. The lambda chooses the cadence
    // afresh for each wait, by default 1 second walking and 0.5 running.
    return SoundLoop(&ThirdPersonCharacter::isGrounded, &PlayerMoveSound::sndStep,
                     [this] { return isWalk ? step_walk : step_run; });
}

void PlayerMoveSound::Awake() {
    if (!character) {
        character = eng::Ref<ThirdPersonCharacter>(GetComponent<ThirdPersonCharacter>());
    }
}

void PlayerMoveSound::Start() {
    // Without these starting heights a foot standing at 3 would seem to have travelled 3 in its
    // first checked frame, and would raise dust in the next one while at rest.
    if (legLeft) {
        oldLeftY = legLeft->position().y;
    }
    if (legRight) {
        oldRightY = legRight->position().y;
    }
}

// After the animation has posed the feet.
void PlayerMoveSound::LateUpdate() {
    const ThirdPersonCharacter* motor = character.get();
    if (!isMove || (motor && motor->isDiveRoll)) {
        return;
    }
    // False means that no dust was to be had, so the right foot is not tried in this frame either.
    if (legLeft && !footDust(*legLeft, oldLeftY, leftChange)) {
        return;
    }
    if (legRight) {
        footDust(*legRight, oldRightY, rightChange);
    }
}

bool PlayerMoveSound::footDust(eng::Transform& foot, float& oldY, bool& changed) {
    const eng::Vector3 at = foot.position();
    // With heights 0.30, 0.12 and 0.10, the first travel of 0.18 sets `changed`; the next, 0.02,
    // is within the limit while `changed` still holds, so dust appears at 0.10.
    const float travel = std::abs(oldY - at.y);
    if (travel <= kFootTravel && changed) {
        // The foot moved last frame and rests now: it has come down.
        eng::GameObject* dust = PullObjects::Get("StepDust");
        if (!dust) {
            // Leaves oldY and `changed` as they were, so the landing is still pending in the next
            // frame.
            return false;
        }
        // Placed before it is activated, so that it does not show up at its former position.
        dust->transform()->setPosition(at);
        dust->SetActive(true);
        if (auto* particles = dust->GetComponent<eng::ParticleSystem>()) {
            particles->Play();
        }
    }
    // After a landing this turns false, which limits the dust to one puff until the foot moves
    // again.
    changed = travel > kFootTravel;
    oldY = at.y;
    return true;
}

void PlayerMoveSound::OnDisable() {
    // The loops stop with the component; the next calls start them again.
    isMove = false;
    _isSwim = false;
    _isUnderwater = false;
}
