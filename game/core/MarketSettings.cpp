#include "game/core/MarketSettings.h"

#include "game/core/BuildSettings.h"

std::string MarketSettings::ServerURL() {
    return BuildSettings::Setting("ServerURL");
}

std::string MarketSettings::GetMarketPrefix(MarketName market) {
    switch (market) {
        case MarketName::google:
            return BuildSettings::Setting("MarketPrefixs/google");
        case MarketName::ios:
            return BuildSettings::Setting("MarketPrefixs/ios");
        case MarketName::amazon:
            return BuildSettings::Setting("MarketPrefixs/amazon");
    }
    return {};
}
