/*
 * Keeps each egg's daily count, reset time and milestone claims under preference keys built from
 * the currency name. A claim lives in two places, the save record and a preference; Take writes
 * the record first, and IsTaked accepts either.
 */
#include "game/economy/RouletteDayPrefs.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflection.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveRouletteDay.h"

namespace {

eng::Prefs& prefs() {
    return eng::Engine::instance().prefs();
}

}  // namespace

std::string RouletteDayPrefs::CountKey(Currency currency) {
    return "RouletteCount" + eng::enumName(currency);
}

std::string RouletteDayPrefs::TimeKey(Currency currency) {
    return std::string(kSharedTimeKey) + eng::enumName(currency);
}

// Currency GOLD with a count of 10 gives "RouletteCountDayisTakedGOLD10".
std::string RouletteDayPrefs::TakedKey(Currency currency, int count) {
    return "RouletteCountDayisTaked" + eng::enumName(currency) + std::to_string(count);
}

int RouletteDayPrefs::Count(Currency currency) {
    return prefs().getInt(CountKey(currency), 0);
}

void RouletteDayPrefs::Count(Currency currency, int value) {
    prefs().setInt(CountKey(currency), value);
    prefs().save();
}

std::int64_t RouletteDayPrefs::Time(Currency currency) {
    const std::string own = TimeKey(currency);
    return prefs().hasKey(own) ? prefs().getInt64(own) : prefs().getInt64(kSharedTimeKey);
}

void RouletteDayPrefs::Time(Currency currency, std::int64_t value) {
    prefs().setInt64(TimeKey(currency), value);
    prefs().save();
}

bool RouletteDayPrefs::IsTaked(Currency currency, int count) {
    const std::string key = TakedKey(currency, count);
    // The record is asked with the egg's present due time, the same value Take stores, which ties
    // a claim to its day.
    return prefs().getBool(key) || Veldrin::Save::SaveRouletteDay::instance().Has(key, Time(currency));
}

void RouletteDayPrefs::Take(Currency currency, int count) {
    const std::string key = TakedKey(currency, count);
    Veldrin::Save::SaveRouletteDay::instance().Add(key, Time(currency));
    // The preference waits for the outcome: set earlier, it would mark the milestone as claimed
    // even if the generation failed to commit. The key is captured by value because the callback
    // can outlive this call.
    Veldrin::SaveGeneration::onClose([key](bool committed) {
        if (committed) {
            prefs().setBool(key, true);
            prefs().save();
        }
    });
}

// Both places are cleared, since either one alone would make IsTaked answer true.
void RouletteDayPrefs::ResetTaked(Currency currency, int count) {
    prefs().setBool(TakedKey(currency, count), false);
    prefs().save();
    Veldrin::Save::SaveRouletteDay::instance().Clear(TakedKey(currency, count));
}
