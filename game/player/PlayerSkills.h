#pragma once

#include <array>

#include "game/player/PlayerSkill.h"
#include "game/player/SkillsEnum.h"

// The three skill records, indexed by SkillsEnum. They live with the player model only: neither
// saved nor loaded. OpenMap and other codes have no record: writes to them are ignored and reads give
// a default record.
class PlayerSkills {
public:
    static constexpr int SKILL_COUNT = 3;

    std::array<PlayerSkill, SKILL_COUNT> skills;

    PlayerSkills();

    // For a code without a record, a scratch default record that the next call resets.
    PlayerSkill& GetSkill(SkillsEnum skill);

    bool GetSkillActive(SkillsEnum skill) const;
    void SetSkillActive(SkillsEnum skill, bool value);
    bool GetSkillEnabled(SkillsEnum skill) const;
    void SetSkillEnabled(SkillsEnum skill, bool value);
    float GetSkillPower(SkillsEnum skill) const;
    void SetSkillPower(SkillsEnum skill, float value);
    float GetSkillEnergy(SkillsEnum skill) const;
    void SetSkillEnergy(SkillsEnum skill, float value);
    float GetSkillTime(SkillsEnum skill) const;
    void SetSkillTime(SkillsEnum skill, float value);
    float GetSkillCoolDown(SkillsEnum skill) const;
    // Restarts the cooldown timer at the cooldown length.
    void ResetSkillTime(SkillsEnum skill);

    int GetSkillAll() const { return SKILL_COUNT; }
    // The number of unlocked skills.
    int GetSkillActive() const;

    void Load(const std::array<PlayerSkill, SKILL_COUNT>& loadSkills) { skills = loadSkills; }

    static bool HasRecord(SkillsEnum skill) {
        const int code = static_cast<int>(skill);
        return code >= 0 && code < SKILL_COUNT;
    }

private:
    // The record, or null (logged) for a code without one.
    const PlayerSkill* Find(SkillsEnum skill) const;
    PlayerSkill* Find(SkillsEnum skill);

    // One field of the record; the default record's for a code without one.
    template <class F>
    F get(SkillsEnum skill, F PlayerSkill::*field) const;
    template <class F>
    void set(SkillsEnum skill, F PlayerSkill::*field, F value);

    PlayerSkill scratch_;
};
