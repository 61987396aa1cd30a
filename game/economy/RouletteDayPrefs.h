#pragma once

#include <cstdint>
#include <string>

#include "game/core/Currency.h"

// The roulette's daily progress in the preferences: per egg its count of the day, its due time (the
// device-clock second of its next reset) and its milestones' claims. Every write saves the store.
class RouletteDayPrefs {
public:
    RouletteDayPrefs() = delete;

    // The due time all eggs shared; each egg's own due time starts from it.
    static constexpr const char* kSharedTimeKey = "NextRouletteTime";

    static std::string CountKey(Currency currency);
    static std::string TimeKey(Currency currency);
    // "RouletteCountDayisTaked" + currency + milestone count: milestones of one count share a claim.
    static std::string TakedKey(Currency currency, int count);

    static int Count(Currency currency);
    static void Count(Currency currency, int value);
    // The egg's due time; before it has one of its own, the shared one (0 on first use).
    static std::int64_t Time(Currency currency);
    static void Time(Currency currency, std::int64_t value);

    // Claimed in the egg's running day: by the preference, or by the save record that commits with
    // the claim's reward (a kill between the two leaves the record).
    static bool IsTaked(Currency currency, int count);
    // The claim in the record, in the caller's open generation; the preference follows when that
    // generation commits.
    static void Take(Currency currency, int count);
    // All of the egg's claims off (its day was reset).
    static void ResetTaked(Currency currency, int count);
};
