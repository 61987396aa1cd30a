#pragma once

#include <string>

#include "platform/services/LocalStoreService.h"

// A product as the store service knows it: its ids, its price in the player's market, and the receipt
// of its last purchase.
class Product {
public:
    struct Definition {
        // The plain id: the name of the shop entry or offer that sells it.
        std::string id;
        // The id in the store the build sells through ("com.x.gold_1").
        std::string storeSpecificId;
        plat::StoreProductType type = plat::StoreProductType::Consumable;
    };

    // What the store tells about a product in the player's market.
    struct Metadata {
        // The price in the local currency, as the store gives it; 0 while the store does not offer it.
        double localizedPrice = 0;
        // ISO 4217, "RUB".
        std::string isoCurrencyCode;
    };

    Definition definition;
    Metadata metadata;
    // The receipt of the purchase being delivered; empty when there is none.
    std::string receipt;

    bool hasReceipt() const { return !receipt.empty(); }
};
