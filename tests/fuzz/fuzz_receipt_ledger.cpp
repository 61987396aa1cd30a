// The receipt ledger's reader over any bytes: it reads a whole ledger or none, and what it reads
// writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/services/LocalData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using TRV::IAP::LocalData::LocalData;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto ledger = LocalData::Parse(bytes)) {
        if (LocalData::Encode(*ledger) != bytes) {
            std::abort();
        }
    }
    return 0;
}
