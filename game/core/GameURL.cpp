/*
 * Chooses a settings key for each outbound link and returns what BuildSettings holds under it. The
 * store links depend on the market first, and only GOOGLE then looks at inApp; the help and social
 * links depend on inApp alone.
 */
#include "game/core/GameURL.h"

#include "game/core/BuildSettings.h"

namespace {

// Both arguments are key names, not addresses: urlHelp(true) looks up "urlVKHelpApp",
// urlHelp(false) "urlVKHelp".
std::string pick(bool inApp, const char* appForm, const char* webForm) {
    return BuildSettings::Setting(inApp ? appForm : webForm);
}

}  // namespace

std::string GameURL::urlMoreApps(bool inApp) {
    switch (BuildSettings::Market()) {
        case TargetMarket::IOS:
            return BuildSettings::Setting("urlMoreAppsIOS");
        case TargetMarket::AMAZON:
            return BuildSettings::Setting("urlMoreAppsAmazone");
        case TargetMarket::GOOGLE:
            return pick(inApp, "urlMoreAppsGoogleApp", "urlMoreAppsGoogle");
    }
    // A market outside the three cases gets an empty string, so callers need to be ready for no
    // link.
    return {};
}

std::string GameURL::urlReview(bool inApp) {
    switch (BuildSettings::Market()) {
        case TargetMarket::IOS:
            return BuildSettings::Setting("urlReviewIOS");
        case TargetMarket::AMAZON:
            return BuildSettings::Setting("urlReviewAmazone");
        case TargetMarket::GOOGLE:
            return pick(inApp, "urlReviewGoogleApp", "urlReviewGoogle");
    }
    return {};
}

std::string GameURL::urlHelp(bool inApp) {
    return pick(inApp, "urlVKHelpApp", "urlVKHelp");
}

std::string GameURL::urlVK(bool inApp) {
    return pick(inApp, "urlVKGroupApp", "urlVKGroup");
}

std::string GameURL::urlFB(bool inApp) {
    return pick(inApp, "urlFBGroupApp", "urlFBGroup");
}

std::string GameURL::urlYoutube(bool inApp) {
    return pick(inApp, "urlYoutubeChannelApp", "urlYoutubeChannel");
}
