/*
 * Fixes the numbers of the four skills and pairs each with its text name for the engine's
 * reflection.
 */
#pragma once

#include <utility>

#include "engine/core/Reflection.h"

enum class SkillsEnum { Fireboll = 0, Heal = 1, Speed = 2, OpenMap = 3 };

template <>
struct eng::EnumNames<SkillsEnum> {
    /* Written out by hand, so a new skill needs its pair here too. */
    static constexpr std::pair<const char*, SkillsEnum> entries[] = {{"Fireboll", SkillsEnum::Fireboll},
                                                                     {"Heal", SkillsEnum::Heal},
                                                                     {"Speed", SkillsEnum::Speed},
                                                                     {"OpenMap", SkillsEnum::OpenMap}};
};
