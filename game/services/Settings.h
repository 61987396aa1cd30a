#pragma once

#include <string>

namespace TRV::GDPR {

// The player's consent for the ad service, kept in the preference store. Consent counts only once a
// choice was made, so a stray consent value without the choice reads as none.
class Settings {
public:
    static constexpr const char* kFirstKey = "GDPR_SETTINGS_FIRST";
    static constexpr const char* kConsentKey = "GDPR_SETTINGS_CONSENT";

    // A choice was stored. Setting writes 1 or 0 and saves the store at once.
    static bool ConsentIsSelect();
    static void ConsentIsSelect(bool value);
    static bool Consent();
    static void Consent(bool value);
    static bool InEU() { return true; }

    // The country codes the consent rules cover, compared exactly.
    static bool Check(const std::string& countryCode);
    static std::string GetString();
};

}  // namespace TRV::GDPR
