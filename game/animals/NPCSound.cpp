/*
 * Plays a creature's voice clips on request and keeps one footstep loop going while it moves.
 * SetMove() and SetRun() start and stop the loop through startSteps() and stopSteps(), which share
 * the handle stepLoop_; SetFly() only mutes it.
 */
#include "game/animals/NPCSound.h"

#include "engine/core/GameObject.h"
#include "game/animals/CreatureRandom.h"
#include "game/core/MySound.h"

ENGINE_REGISTER_COMPONENT(NPCSound, eng::Component)

void NPCSound::reflect(eng::Reflector& r) {
    r.field("attack", &NPCSound::attack)
        .field("stand", &NPCSound::stand)
        .field("death", &NPCSound::death)
        .field("wings", &NPCSound::wings)
        .field("findTarget", &NPCSound::findTarget)
        .field("getDamage", &NPCSound::getDamage)
        .field("step", &NPCSound::step)
        .field("step_walk", &NPCSound::step_walk)
        .field("step_run", &NPCSound::step_run);
}

namespace {
void playSlot(const eng::Ref<MySound>& slot) {
    // Drawn from the creatures' own source, as MySound.playRandom would from the global one.
    MySound* s = slot.get();
    // An unset slot, a switched-off sound object or an empty clip list stays silent. The last also
    // keeps the draw below from having an empty range.
    if (s && s->gameObject()->activeSelf() && !s->multipleSounds.empty()) {
        s->playArray(creatureRandom().nextInt(0, static_cast<int>(s->multipleSounds.size())));
    }
}
}  // namespace

void NPCSound::Attack() {
    playSlot(attack);
}
void NPCSound::Stand() {
    playSlot(stand);
}
void NPCSound::Death() {
    playSlot(death);
}
void NPCSound::Wings() {
    playSlot(wings);
}
void NPCSound::FindTarget() {
    playSlot(findTarget);
}
void NPCSound::GetDamage() {
    playSlot(getDamage);
}

void NPCSound::SetFly(bool flag) {
    isFly = flag;
}

void NPCSound::SetMove(bool flag) {
    if (flag == isMove) {
        // A gait switch may have started steps while standing; a stop request ends them all the same.
        if (!flag) {
            stopSteps();
        }
        return;
    }
    isMove = flag;
    if (!flag) {
        stopSteps();
    } else if (step && !stepping()) {
        startSteps();
    }
}

void NPCSound::SetRun(bool flag) {
    // Set before the restart, because the loop reads isRun when it picks its wait. The loop starts
    // whether or not isMove is set.
    isRun = flag;
    // Restart the one loop, so the new cadence applies from this step on.
    stopSteps();
    if (step) {
        startSteps();
    }
}

void NPCSound::SetRunMove(bool move, bool run) {
    SetMove(move);
    SetRun(run);
}

bool NPCSound::stepping() const {
    return stepLoop_ && !stepLoop_.done();
}

// A disabled creature starts no loop, so the handle stays empty and stepping() reports false.
void NPCSound::startSteps() {
    if (isActiveAndEnabled()) {
        stepLoop_ = StartCoroutine(StepLoop());
    }
}

void NPCSound::stopSteps() {
    if (stepLoop_) {
        StopCoroutine(stepLoop_);
        stepLoop_ = {};
    }
}

eng::Routine NPCSound::StepLoop() {
    // Has no end of its own; stopSteps() ends it. In flight it keeps its rhythm without sound, so
    // steps are heard again after landing without a restart.
    for (;;) {
        if (!isFly) {
            playSlot(step);
        }
        co_await eng::WaitForSeconds(isRun ? step_run : step_walk);
    }
}
