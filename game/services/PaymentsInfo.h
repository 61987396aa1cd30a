#pragma once

#include <string>
#include <utility>

namespace TRV::IAP::LocalData {

// One row of the receipt ledger: a purchase the store delivered, and whether it has been granted.
class PaymentsInfo {
public:
    PaymentsInfo() = default;
    PaymentsInfo(std::string productName, std::string receipt)
        : productName(std::move(productName)), receipt(std::move(receipt)) {}

    std::string productName;
    std::string receipt;
    // Granted: a listener took the purchase and committed it.
    bool isIssued = false;
    // May be granted; false for a product this game does not sell.
    bool isValid = true;

    bool operator==(const PaymentsInfo&) const = default;
};

}  // namespace TRV::IAP::LocalData
