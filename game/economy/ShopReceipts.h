#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/xml/XmlSerializer.h"

// The store receipts the shop has granted, saved with the grant itself, so that a receipt delivered
// again after a kill between the grant's commit and the receipt ledger's is never paid twice. Each world
// type keeps its own record beside its reward queue (the grant commits with it), but the store and its
// ledger belong to the installation: IsGranted asks both world types' records.
class ShopReceipts {
public:
    struct Granted {
        std::string receipt;
        static constexpr const char* xmlType = "granted";
        static void xml(plat::XmlMap<Granted>& m) { m.attribute("receipt", &Granted::receipt); }
    };
    std::vector<Granted> Items;

    static constexpr const char* xmlType = "shop_receipts";
    static void xml(plat::XmlMap<ShopReceipts>& m) { m.flatList("granted", &ShopReceipts::Items); }

    // data{P}/shopReceipts of the running world type
    static std::string Path();
    // Whether the receipt was granted in either world type.
    static bool IsGranted(const std::string& receipt);
    // The committed record; an empty one when there is none yet.
    static std::shared_ptr<ShopReceipts> Load();

    bool Has(const std::string& receipt) const;
    // Adds the receipt and saves the record (in the caller's generation when one is open).
    void Add(const std::string& receipt);
};
