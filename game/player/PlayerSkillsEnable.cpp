/*
 * Restarts a skill's effect object when an event reports that the skill was unlocked or used.
 * Start subscribes the two handlers and OnDestroy removes them, with isListener keeping the pair
 * in step. Both handlers turn the skill into a list index and end in Play, which shows the effect
 * and counts it.
 */
#include "game/player/PlayerSkillsEnable.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"

ENGINE_REGISTER_COMPONENT(PlayerSkillsEnable, eng::Component)

void PlayerSkillsEnable::reflect(eng::Reflector& r) {
    r.field("charge", &PlayerSkillsEnable::charge);
    r.field("particles", &PlayerSkillsEnable::particles);
}

void PlayerSkillsEnable::Start() {
    if (!isListener) {
        isListener = true;
        Events::instance().AddListener(this, &PlayerSkillsEnable::OnNewSkill);
        Events::instance().AddListener(this, &PlayerSkillsEnable::OnUseSkill);
    }
}

void PlayerSkillsEnable::OnDestroy() {
    if (isListener) {
        isListener = false;
        Events::instance().RemoveListener(this, &PlayerSkillsEnable::OnNewSkill);
        Events::instance().RemoveListener(this, &PlayerSkillsEnable::OnUseSkill);
    }
}

void PlayerSkillsEnable::OnNewSkill(EventNewSkill& record) {
    // OpenMap gets no unlock effect; its use still goes through OnUseSkill.
    if (record.skill == SkillsEnum::OpenMap) {
        return;
    }
    if (MyPlayer::instance().skills.GetSkillActive(record.skill)) {
        Play(charge, chargePlays, static_cast<int>(record.skill), "charge");
    }
}

void PlayerSkillsEnable::OnUseSkill(EventUseSkill& record) {
    const int index = static_cast<int>(record.skill);
    // An index outside the list is dropped without a log line, so for this list Play warns only
    // about an unset slot.
    if (index >= 0 && index < static_cast<int>(particles.size())) {
        Play(particles, particlePlays, index, "particles");
    }
}

void PlayerSkillsEnable::Play(std::vector<eng::Ref<eng::GameObject>>& effects, std::vector<int>& plays,
                              int index, const char* list) {
    if (index >= static_cast<int>(effects.size()) || !effects[index]) {
        eng::Log::warning(std::string("PlayerSkillsEnable: no effect ") + std::to_string(index) + " in " +
                          list);
        return;
    }
    eng::GameObject* effect = effects[index].get();
    // The object may still be on from its last play; going off first makes the next call a real
    // change.
    effect->SetActive(false);
    effect->SetActive(true);
    // Counts grow on demand: a first play of index 4 gives five entries, 0 0 0 0 1 after the
    // increment.
    if (static_cast<int>(plays.size()) <= index) {
        plays.resize(index + 1, 0);
    }
    ++plays[index];
}
