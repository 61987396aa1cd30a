#pragma once

#include <string>

#include "game/core/MarketName.h"

// Store-page prefixes and the content server's folders for cross-promotion.
class MarketSettings {
public:
    static inline const std::string ConfigFolder = "config/";
    static inline const std::string BannersFolder = "banners/";
    static inline const std::string OtherAppFolder = "otherApp/";
    static inline const std::string IconFolder = "icon/";

    // Where the feeds and pictures come from: the content folder's promo/ when the setting is empty (the
    // default), else the server it names, which must be an http or https address.
    static constexpr const char* kContentServer = "promo/";
    static std::string ServerURL();
    static std::string Config() { return ServerURL() + ConfigFolder; }
    static std::string Banners() { return ServerURL() + BannersFolder; }
    static std::string OtherApp() { return ServerURL() + OtherAppFolder; }
    static std::string Icon() { return ServerURL() + IconFolder; }

    // The store-page prefix the bundle id is appended to; empty for a market without one.
    static std::string GetMarketPrefix(MarketName market);
};
