/*
 * Keeps the skill records and guards access to them by skill code. The accessors that take a code
 * go through Find, which logs a code without a record and returns null; a read then falls back to
 * a constant default and a write is dropped. GetSkill has to return a reference that can be
 * written to, so it falls back to scratch_ instead.
 */
#include "game/player/PlayerSkills.h"

#include <string>

#include "engine/core/Log.h"

namespace {

const PlayerSkill kDefault{};

void reportNoRecord(SkillsEnum skill) {
    eng::Log::warning("PlayerSkills: skill code " + std::to_string(static_cast<int>(skill)) +
                      " has no record");
}

}  // namespace

// Indexes without a range check, so these codes must stay below SKILL_COUNT. Whatever is not set
// here keeps its PlayerSkill default: Speed and Heal have power 20.
PlayerSkills::PlayerSkills() {
    skills[static_cast<int>(SkillsEnum::Speed)].energy = 50;
    skills[static_cast<int>(SkillsEnum::Heal)].energy = 100;
    skills[static_cast<int>(SkillsEnum::Fireboll)].energy = 150;
    skills[static_cast<int>(SkillsEnum::Fireboll)].power = 100;
}

const PlayerSkill* PlayerSkills::Find(SkillsEnum skill) const {
    if (!HasRecord(skill)) {
        reportNoRecord(skill);
        return nullptr;
    }
    return &skills[static_cast<int>(skill)];
}

PlayerSkill* PlayerSkills::Find(SkillsEnum skill) {
    // The const overload does the check and the logging; the cast only gives back the write access
    // this non-const object already allows.
    return const_cast<PlayerSkill*>(static_cast<const PlayerSkills*>(this)->Find(skill));
}

PlayerSkill& PlayerSkills::GetSkill(SkillsEnum skill) {
    if (PlayerSkill* found = Find(skill)) {
        return *found;
    }
    // Clears what was written through an earlier fallback reference: after a power of 5 was stored
    // there, the next miss shows 20 again. Both references name the same object.
    scratch_ = PlayerSkill{};
    return scratch_;
}

// The private templates can be defined here because only the members below use them.
template <class F>
F PlayerSkills::get(SkillsEnum skill, F PlayerSkill::*field) const {
    const PlayerSkill* found = Find(skill);
    return (found ? *found : kDefault).*field;
}

template <class F>
void PlayerSkills::set(SkillsEnum skill, F PlayerSkill::*field, F value) {
    if (PlayerSkill* found = Find(skill)) {
        found->*field = value;
    }
}

bool PlayerSkills::GetSkillActive(SkillsEnum skill) const {
    return get(skill, &PlayerSkill::active);
}

void PlayerSkills::SetSkillActive(SkillsEnum skill, bool value) {
    set(skill, &PlayerSkill::active, value);
}

bool PlayerSkills::GetSkillEnabled(SkillsEnum skill) const {
    return get(skill, &PlayerSkill::enabled);
}

void PlayerSkills::SetSkillEnabled(SkillsEnum skill, bool value) {
    set(skill, &PlayerSkill::enabled, value);
}

float PlayerSkills::GetSkillPower(SkillsEnum skill) const {
    return get(skill, &PlayerSkill::power);
}

void PlayerSkills::SetSkillPower(SkillsEnum skill, float value) {
    set(skill, &PlayerSkill::power, value);
}

float PlayerSkills::GetSkillEnergy(SkillsEnum skill) const {
    return get(skill, &PlayerSkill::energy);
}

void PlayerSkills::SetSkillEnergy(SkillsEnum skill, float value) {
    set(skill, &PlayerSkill::energy, value);
}

float PlayerSkills::GetSkillTime(SkillsEnum skill) const {
    return get(skill, &PlayerSkill::time);
}

void PlayerSkills::SetSkillTime(SkillsEnum skill, float value) {
    set(skill, &PlayerSkill::time, value);
}

float PlayerSkills::GetSkillCoolDown(SkillsEnum skill) const {
    return get(skill, &PlayerSkill::coolDown);
}

void PlayerSkills::ResetSkillTime(SkillsEnum skill) {
    if (PlayerSkill* found = Find(skill)) {
        found->time = found->coolDown;
    }
}

int PlayerSkills::GetSkillActive() const {
    int count = 0;
    for (const PlayerSkill& skill : skills) {
        // Counts `active` and ignores `enabled`, so a skill that is unlocked but not enabled still
        // adds 1.
        count += skill.active ? 1 : 0;
    }
    return count;
}
