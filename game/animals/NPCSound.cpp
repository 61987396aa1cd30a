#include "game/animals/NPCSound.h"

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

void NPCSound::Attack() {}
void NPCSound::Stand() {}
void NPCSound::Death() {}
void NPCSound::Wings() {}
void NPCSound::FindTarget() {}
void NPCSound::GetDamage() {}
void NPCSound::SetFly(bool flag) { isFly = flag; }
void NPCSound::SetMove(bool flag) { isMove = flag; }
void NPCSound::SetRun(bool flag) { isRun = flag; }
void NPCSound::SetRunMove(bool move, bool run) { SetMove(move); SetRun(run); }
bool NPCSound::stepping() const { return false; }
eng::Routine NPCSound::StepLoop() { co_return; }
