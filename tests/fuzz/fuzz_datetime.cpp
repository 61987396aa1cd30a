// Date-time texts as saves write them, and the older saves' 64-bit form: a value that reads must be
// written and read back to the same ticks and kind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/DateTime.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

// Comparing ticks alone would let a value pass that came back with another kind.
bool same(const plat::DateTime& a, const plat::DateTime& b) {
    return a.ticks() == b.ticks() && a.kind() == b.kind();
}

void fail(const char* what, std::string_view text, const plat::DateTime& value) {
    // The text is a view with no promised terminator, so its length goes in as the precision,
    // which printf takes as an int.
    std::fprintf(stderr, "%s: \"%.*s\" (ticks %lld, kind %d)\n", what, static_cast<int>(text.size()),
                 text.data(), static_cast<long long>(value.ticks()), static_cast<int>(value.kind()));
    // Aborting is what makes libFuzzer count the input as a failure and keep it.
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    if (std::optional<plat::DateTime> value = plat::DateTime::parseXml(text)) {
        const std::string written = value->toXmlString();
        std::optional<plat::DateTime> back = plat::DateTime::parseXml(written);
        // Values are compared, not texts, so a different spelling of the same ticks and kind
        // passes.
        if (!back || !same(*back, *value)) {
            fail("a date-time text does not read back", text, *value);
        }
    }
    // The same input is tried again as a number: its first eight bytes count, and a shorter input
    // skips this half.
    if (size >= sizeof(std::int64_t)) {
        std::int64_t binary;
        // Copied because the input bytes may not be aligned for a 64-bit read.
        std::memcpy(&binary, data, sizeof binary);
        if (std::optional<plat::DateTime> value = plat::DateTime::fromBinary(binary)) {
            std::optional<plat::DateTime> back = plat::DateTime::fromBinary(value->toBinary());
            if (!back || !same(*back, *value)) {
                fail("a binary date-time does not read back", "", *value);
            }
        }
    }
    return 0;
}
