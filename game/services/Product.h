#pragma once

#include <string>

// The store service's product record. Its remaining fields arrive with the store flow.
class Product {
public:
    // What the store tells about a product in the player's market.
    struct Metadata {
        // The price in the local currency, as the store gives it.
        double localizedPrice = 0;
        // ISO 4217, "RUB".
        std::string isoCurrencyCode;
    };

    Metadata metadata;
};
