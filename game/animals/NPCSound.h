#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class MySound;

// A creature's sound slots and its footstep loop at the walking or running interval.
class NPCSound : public eng::Component {
    ENGINE_COMPONENT(NPCSound)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<MySound> attack, stand, death, wings, findTarget, getDamage, step;
    float step_walk = 1;
    float step_run = 0.5f;
    bool isMove = false;
    bool isFly = false;
    bool isRun = false;

    void Attack();
    void Stand();
    void Death();
    void Wings();
    void FindTarget();
    void GetDamage();
    void SetFly(bool flag);
    void SetMove(bool flag);
    void SetRun(bool flag);
    void SetRunMove(bool move, bool run);

    // A footstep loop is running (never more than one).
    bool stepping() const;

private:
    eng::Routine StepLoop();
    void startSteps();
    void stopSteps();

    eng::RoutineHandle stepLoop_;
};
