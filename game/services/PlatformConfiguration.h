#pragma once

#include "game/core/TargetMarket.h"
#include "game/services/TargetStore.h"

namespace TRV::IAP {

// What the store purchase flow is started with.
class PlatformConfiguration {
public:
    TargetStore store = TargetStore::playmarket;

    // The App Store on the iOS market, the Play store's flow on the Google and Amazon markets.
    static PlatformConfiguration ForMarket(TargetMarket market) {
        PlatformConfiguration configuration;
        configuration.store = market == TargetMarket::IOS ? TargetStore::appstore : TargetStore::playmarket;
        return configuration;
    }
};

}  // namespace TRV::IAP
