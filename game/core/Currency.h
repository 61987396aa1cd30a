#pragma once

enum class Currency { GOLD = 0, SAPPHIRE = 1, REAL = 2, ADS = 3, ANCILLARY = 4, SNUCK = 5 };
