#pragma once

#include <filesystem>
#include <memory>

#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// The wallet as saved: one file for both world types.
class BalanceDataCollection {
public:
    float Golds = 0;
    float CrystalEggs = 0;  // the sapphire currency
    float Ancillary = 0;

    static constexpr const char* xmlType = "balance";
    static constexpr const char* kPath = "data/balance";

    static void xml(plat::XmlMap<BalanceDataCollection>& m) {
        m.attribute("golds", &BalanceDataCollection::Golds);
        m.attribute("SAPPHIREs", &BalanceDataCollection::CrystalEggs);
        m.attribute("ancillary", &BalanceDataCollection::Ancillary);
    }

    // The first wallet, from the preference entries "BalanceGold", "BalanceCrystalEgg" and
    // "BalanceAncillary" (0 when absent), written to the full file name `path`.
    static void NewTestCollections(const std::filesystem::path& path);
    static std::shared_ptr<BalanceDataCollection> LoadFromPersistentData();
    static void SaveCurrentBalance(const BalanceDataCollection& balance);
    static void DeleteBalance();
};

}  // namespace Veldrin::Save
