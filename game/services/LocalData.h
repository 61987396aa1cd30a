#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/PaymentsInfo.h"

namespace TRV::IAP::LocalData {

// The receipt ledger: every store purchase this installation received, one row per receipt, in the
// order they came, in LocalPaymentsInfoV2.bin in the data folder (not in a save slot: a new game keeps
// it). One receipt is granted once; a row not yet granted is granted by a later pass. Every operation
// reads the file afresh, and every change replaces it whole through a synced temporary, so a kill leaves
// the old ledger or the new one. A file that does not read is set aside beside it and read as empty.
// Main thread only.
class LocalData {
public:
    static constexpr const char* SAVE_PREFIX = "LocalPaymentsInfoV2";

    enum class AddResult {
        Added,
        // A row of this product and receipt is there already.
        Present,
        // No receipt: nothing is kept.
        NoReceipt,
        // The row could not be written: the purchase must not be confirmed.
        NotWritten,
    };

    std::vector<PaymentsInfo> buyList;

    // The first row that holds the receipt, or null.
    const PaymentsInfo* Find(const std::string& receipt) const;
    PaymentsInfo* Find(const std::string& receipt);
    // The first row of this product and receipt: what the store delivered, or null.
    const PaymentsInfo* Find(const std::string& productName, const std::string& receipt) const;

    static std::filesystem::path FilePath();
    // A row without a receipt cannot be matched to a delivery: it is dropped, with a log line.
    static LocalData Load();
    // False, with a log line, when the file could not be replaced.
    static bool Save(const LocalData& ledger);
    static AddResult Add(const std::string& productName, const std::string& receipt);
    // True when no row holds the receipt, or the first that does is issued.
    static bool Issue(const std::string& receipt);
    // These two write the file in every case; false when that failed.
    static bool IssueSet(const std::string& receipt, bool issued);
    // Marks every row of this product and receipt (a row written twice is one purchase).
    static bool IssueSet(const std::string& productName, const std::string& receipt, bool issued);
    static bool IsValidSet(const std::string& receipt, bool valid);
    static bool IsValid(const std::string& receipt);
    static void Clear();
    static std::optional<std::string> LoadByte(const std::filesystem::path& path);

    // The file's bytes and back. Parse gives none for bytes that are not a whole ledger.
    static std::string Encode(const LocalData& ledger);
    static std::optional<LocalData> Parse(std::string_view bytes);
};

}  // namespace TRV::IAP::LocalData
