/*
 * Keeps the consent choice and its answer as two integer flags in the engine's preference store,
 * and looks country codes up in a fixed table. The flags are not cached here: reading one asks the
 * store again.
 */
#include "game/services/Settings.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"

namespace TRV::GDPR {

namespace {

// A key that was never written reads as 0, so the flag is off until it is set.
bool readFlag(const char* key) {
    return eng::Engine::instance().prefs().getInt(key, 0) == 1;
}

// Saved at once: the choice must outlive a crash right after the screen closes.
void writeFlag(const char* key, bool value) {
    eng::Prefs& prefs = eng::Engine::instance().prefs();
    prefs.setInt(key, value ? 1 : 0);
    prefs.save();
}

const char* boolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

bool Settings::ConsentIsSelect() {
    return readFlag(kFirstKey);
}

void Settings::ConsentIsSelect(bool value) {
    writeFlag(kFirstKey, value);
}

bool Settings::Consent() {
    return ConsentIsSelect() && readFlag(kConsentKey);
}

// Does not mark the choice as made; Consent() reads true only if ConsentIsSelect(true) was stored
// too.
void Settings::Consent(bool value) {
    writeFlag(kConsentKey, value);
}

bool Settings::Check(const std::string& countryCode) {
    // Keep the size equal to the number of codes: spare entries would be empty views and match an
    // empty country code.
    static constexpr std::array<std::string_view, 32> kCodes = {
        "BE", "EL", "LT", "PT", "BG", "ES", "LU", "RO", "CZ", "FR", "HU", "SI", "DK", "HR", "MT", "SK",
        "DE", "IT", "NL", "FI", "EE", "CY", "AT", "SE", "IE", "LV", "PL", "UK", "CH", "NO", "IS", "LI"};
    return std::find(kCodes.begin(), kCodes.end(), countryCode) != kCodes.end();
}

std::string Settings::GetString() {
    return std::string("InEU: ") + boolText(InEU()) + " ConsentIsSelect: " + boolText(ConsentIsSelect()) +
           " Consent: " + boolText(Consent());
}

}  // namespace TRV::GDPR
