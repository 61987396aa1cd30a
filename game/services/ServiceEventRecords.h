#pragma once

#include <memory>
#include <utility>

#include "game/core/WorldEvents.h"
#include "game/services/Product.h"

// Event records of the store, share, rate-us and ad flows.

class EventBuyProduct : public WorldEvents {
public:
    EventBuyProduct() = default;
    explicit EventBuyProduct(std::shared_ptr<Product> prod) : prod(std::move(prod)) {}
    std::shared_ptr<Product> prod;
};

class EventShowShare : public WorldEvents {};

class EventShowRateUs : public WorldEvents {};

// Has a listener, but a failed video is reported through WorldEvents::VideoNotLoad instead.
class EventVideoNotLoad : public WorldEvents {};
