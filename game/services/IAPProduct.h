#pragma once

#include <string>
#include <utility>

#include "platform/services/LocalStoreService.h"

namespace TRV::IAP {

// One product the store flow registers: named after the shop entry or offer that sells it.
class IAPProduct {
public:
    IAPProduct() = default;
    IAPProduct(std::string name, plat::StoreProductType type) : name(std::move(name)), type(type) {}
    IAPProduct(std::string name, plat::StoreProductType type, bool isDebug)
        : isDebug(isDebug), name(std::move(name)), type(type) {}

    // Registered in debug builds only.
    bool isDebug = false;
    std::string name;
    plat::StoreProductType type = plat::StoreProductType::Consumable;
};

}  // namespace TRV::IAP
