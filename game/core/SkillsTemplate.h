#pragma once

#include <cstdint>

// A skill number with its level.
struct SkillsTemplate {
    SkillsTemplate(std::uint8_t skillId, float skillLevel) : skillId(skillId), skillLevel(skillLevel) {}

    std::uint8_t skillId;
    float skillLevel;
};
