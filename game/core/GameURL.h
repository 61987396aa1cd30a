#pragma once

#include <string>

// The outbound links; `inApp` asks for the app-scheme form, else the web form. Markets with one form
// give it for both.
class GameURL {
public:
    static std::string urlMoreApps(bool inApp);
    static std::string urlReview(bool inApp);
    static std::string urlHelp(bool inApp);
    static std::string urlVK(bool inApp);
    static std::string urlFB(bool inApp);
    static std::string urlYoutube(bool inApp);
};
