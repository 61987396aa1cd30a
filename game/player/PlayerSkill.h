#pragma once

// One skill's record. The skills are records only: unlocking shows an effect and hides the altar,
// nothing in play reads power, energy or cooldown yet.
struct PlayerSkill {
    bool active = false;  // unlocked
    bool enabled = false;
    float power = 20;
    float energy = 20;
    float coolDown = 20;  // cooldown length
    float time = 20;      // cooldown timer
};
