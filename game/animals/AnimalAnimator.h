#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"

namespace eng {
class Animator;
}

// Turns the brain's decisions into the model's animation parameters, smoothing the walk and idle blends
// over eight frames.
class AnimalAnimator : public eng::Component {
    ENGINE_COMPONENT(AnimalAnimator)
public:
    enum class AnimState { IDLE = 0, SLEEP = 1, EAT = 2, WALK = 3, FIND_TARGET = 4, ATTACK = 5, DIE = 6 };

    static void reflect(eng::Reflector& r);

    static constexpr int kBlendFrames = 8;

    bool animIsInit = false;
    bool inDanger = false;
    bool prevInDanger = false;
    float walkAngle = 0;
    AnimState animState = AnimState::IDLE;

    void Awake() override;

    eng::Animator* animator();
    void UpdateAnimator();
    void SetWalk();
    void SetWalking();
    void SetIdle();
    void SetIdle(int variant);
    void SetAttack();
    void SetDie();
    void SetSleep();
    void SetEat();
    void SetFindTarget();
    void SetFly(bool flag);
    void AnimPlaySpeed(float speed);
    // The clip being blended into on the base layer; 0 when none.
    float GetClipLenght();
    void SetWalkAngle(float angle);

private:
    // Writes `parameter` from its current value to `target` over the next kBlendFrames frames.
    eng::Disposable blend(int parameter, float target);
    void walkBlend(float target);

    eng::Ref<eng::Animator> _animator;
    int _stateHash = 0;
    int _randomMoveHash = 0;
    int _walkSpeedHash = 0;
    float _randomMoveStartValue = 0;
    float _walkStartValue = 0;
    eng::CompositeDisposable _disposable;
};
