/*
 * Keeps purchase receipts on disk by running each operation as a full cycle: Load reads and parses
 * the file, rows are looked up or changed in memory, and Save encodes the whole list again. No
 * ledger stays in memory between calls, so a change built on an old copy would overwrite what
 * another call saved meanwhile. Encode and Parse must stay exact mirrors, because one row that
 * does not parse makes Load give up the whole file.
 */
#include "game/services/LocalData.h"

#include <charconv>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/AtomicWrite.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace TRV::IAP::LocalData {

namespace {

// "LocalPaymentsInfoV2 1\n", then one line a row: issued and valid as 0 or 1, then the product name and
// the receipt, each as its length, a colon and its bytes, so that any text fits.
constexpr std::string_view kHeader = "LocalPaymentsInfoV2 1\n";

// The length counts bytes, not characters: "gold" becomes "4:gold" and an empty text becomes "0:".
void field(std::string& out, const std::string& text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

// Takes one character off the front on success and leaves the view alone on failure.
bool readFlag(std::string_view& in, bool& out) {
    if (in.empty() || (in[0] != '0' && in[0] != '1')) {
        return false;
    }
    out = in[0] == '1';
    in.remove_prefix(1);
    return true;
}

// Reads what field() wrote and moves the view past it: from "4:gold 3:abc" it takes "gold" and
// leaves " 3:abc". A length too large for size_t is an error from from_chars, so it fails like any
// other bad text.
bool readField(std::string_view& in, std::string& out) {
    std::size_t size = 0;
    const auto [end, error] = std::from_chars(in.data(), in.data() + in.size(), size);
    // One spelling per length ("12", never "012"), so that a ledger reads back to its own bytes.
    if (error != std::errc() || end == in.data() || end == in.data() + in.size() || *end != ':' ||
        (in[0] == '0' && end - in.data() > 1)) {
        return false;
    }
    in.remove_prefix(static_cast<std::size_t>(end - in.data()) + 1);
    // Catches a file cut short. Without this check substr would quietly return a shorter text, and
    // remove_prefix past the end is undefined.
    if (size > in.size()) {
        return false;
    }
    out.assign(in.substr(0, size));
    in.remove_prefix(size);
    return true;
}

// "10 4:gold 3:abc\n" gives issued true, valid false, product "gold" and receipt "abc". On failure
// the row may be half filled and the view half consumed, so the caller has to discard both.
bool readRow(std::string_view& in, PaymentsInfo& row) {
    if (!readFlag(in, row.isIssued) || !readFlag(in, row.isValid) || in.empty() || in[0] != ' ') {
        return false;
    }
    in.remove_prefix(1);
    if (!readField(in, row.productName) || in.empty() || in[0] != ' ') {
        return false;
    }
    in.remove_prefix(1);
    if (!readField(in, row.receipt) || in.empty() || in[0] != '\n') {
        return false;
    }
    in.remove_prefix(1);
    return true;
}

// Keeps the damaged bytes for a look, under a name no other set-aside file has.
void setAside(const std::filesystem::path& file) {
    // The error_code overload keeps a failed rename from throwing; Load then still returns an
    // empty ledger.
    std::error_code error;
    const std::filesystem::path aside = eng::firstFreeNumberedName(file, ".damaged-");
    std::filesystem::rename(file, aside, error);
    eng::Log::error("receipt ledger: " + file.string() + " does not read; " +
                    (error ? "it could not be set aside (" + error.message() + ")"
                           : "set aside as " + aside.filename().string()) +
                    ", and the ledger starts empty");
}

}  // namespace

// The pointer leads into buyList, so adding or erasing rows can leave it dangling.
const PaymentsInfo* LocalData::Find(const std::string& receipt) const {
    for (const PaymentsInfo& row : buyList) {
        if (row.receipt == receipt) {
            return &row;
        }
    }
    return nullptr;
}

const PaymentsInfo* LocalData::Find(const std::string& productName, const std::string& receipt) const {
    for (const PaymentsInfo& row : buyList) {
        if (row.productName == productName && row.receipt == receipt) {
            return &row;
        }
    }
    return nullptr;
}

PaymentsInfo* LocalData::Find(const std::string& receipt) {
    // Casting const away is sound here because this overload runs on a ledger that is not const.
    return const_cast<PaymentsInfo*>(static_cast<const LocalData&>(*this).Find(receipt));
}

std::filesystem::path LocalData::FilePath() {
    return eng::DataFolder::persistentDataPath() / (std::string(SAVE_PREFIX) + ".bin");
}

// A ledger without rows encodes to the header alone, which Parse reads back as an empty ledger.
std::string LocalData::Encode(const LocalData& ledger) {
    std::string out(kHeader);
    for (const PaymentsInfo& row : ledger.buyList) {
        out += row.isIssued ? '1' : '0';
        out += row.isValid ? '1' : '0';
        out += ' ';
        field(out, row.productName);
        out += ' ';
        field(out, row.receipt);
        out += '\n';
    }
    return out;
}

// All or nothing: one bad row rejects the rows before it too. The loop ends because each row read
// takes at least the nine bytes of "00 0: 0:\n".
std::optional<LocalData> LocalData::Parse(std::string_view bytes) {
    if (!bytes.starts_with(kHeader)) {
        return std::nullopt;
    }
    bytes.remove_prefix(kHeader.size());
    LocalData ledger;
    while (!bytes.empty()) {
        PaymentsInfo row;
        if (!readRow(bytes, row)) {
            return std::nullopt;
        }
        ledger.buyList.push_back(std::move(row));
    }
    return ledger;
}

std::optional<std::string> LocalData::LoadByte(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

LocalData LocalData::Load() {
    const std::filesystem::path file = FilePath();
    const std::optional<std::string> bytes = LoadByte(file);
    // A missing or zero-byte file counts as an ordinary empty ledger; setAside is kept for bytes
    // that fail Parse.
    if (!bytes || bytes->empty()) {
        return {};
    }
    if (std::optional<LocalData> ledger = Parse(*bytes)) {
        const auto dropped =
            std::erase_if(ledger->buyList, [](const PaymentsInfo& row) { return row.receipt.empty(); });
        if (dropped > 0) {
            eng::Log::warning("receipt ledger: " + file.string() + " holds " + std::to_string(dropped) +
                              " rows without a receipt, which no delivery can match; they are dropped");
            // Writing the cleaned list back stops the next Load from finding and logging the same
            // rows. If the write fails, they are simply dropped again next time.
            Save(*ledger);
        }
        return std::move(*ledger);
    }
    setAside(file);
    return {};
}

// Rows missing from the given ledger vanish from the file, so pass one that came from a fresh
// Load.
bool LocalData::Save(const LocalData& ledger) {
    const std::filesystem::path file = FilePath();
    eng::DataFolder::ensure(file.parent_path());
    if (!eng::writeFileAtomically(file, Encode(ledger))) {
        eng::Log::error("receipt ledger: " + file.string() + " could not be written");
        return false;
    }
    return true;
}

// Product and receipt together make the key: the same receipt under another product gets its own
// row. A repeated delivery returns before Save, so the flags of the existing row stay as they are.
LocalData::AddResult LocalData::Add(const std::string& productName, const std::string& receipt) {
    if (receipt.empty()) {
        return AddResult::NoReceipt;
    }
    LocalData ledger = Load();
    for (const PaymentsInfo& row : ledger.buyList) {
        if (row.productName == productName && row.receipt == receipt) {
            return AddResult::Present;
        }
    }
    ledger.buyList.emplace_back(productName, receipt);
    return Save(ledger) ? AddResult::Added : AddResult::NotWritten;
}

bool LocalData::Issue(const std::string& receipt) {
    const LocalData ledger = Load();
    const PaymentsInfo* row = ledger.Find(receipt);
    // An unknown receipt answers true, as if already granted, so a false answer means a row is
    // waiting. IsValid goes the other way and answers false for an unknown receipt.
    return !row || row->isIssued;
}

// Changes just the first row with this receipt; if two products share it, the overload with the
// product name reaches the right one.
bool LocalData::IssueSet(const std::string& receipt, bool issued) {
    LocalData ledger = Load();
    if (PaymentsInfo* row = ledger.Find(receipt)) {
        row->isIssued = issued;
    }
    return Save(ledger);
}

bool LocalData::IssueSet(const std::string& productName, const std::string& receipt, bool issued) {
    LocalData ledger = Load();
    // There is no early exit, so duplicate rows cannot be left with different issued flags.
    for (PaymentsInfo& row : ledger.buyList) {
        if (row.productName == productName && row.receipt == receipt) {
            row.isIssued = issued;
        }
    }
    return Save(ledger);
}

bool LocalData::IsValid(const std::string& receipt) {
    const LocalData ledger = Load();
    const PaymentsInfo* row = ledger.Find(receipt);
    return row && row->isValid;
}

bool LocalData::IsValidSet(const std::string& receipt, bool valid) {
    LocalData ledger = Load();
    if (PaymentsInfo* row = ledger.Find(receipt)) {
        row->isValid = valid;
    }
    return Save(ledger);
}

// Removing a file that does not exist is no error, and other errors are ignored. Files set aside
// earlier have other names and stay.
void LocalData::Clear() {
    std::error_code error;
    std::filesystem::remove(FilePath(), error);
}

}  // namespace TRV::IAP::LocalData
