#pragma once

enum class SkillsEnum { Fireboll = 0, Heal = 1, Speed = 2, OpenMap = 3 };
