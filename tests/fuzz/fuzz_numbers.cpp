// The invariant number readers and writers over arbitrary text, and the float and double writers over
// arbitrary bit patterns: every value read or written must read back to the same bits (NaN to a NaN),
// and the wider whole-number readers agree with the narrower ones where both read.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/Numbers.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

void fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

template <class F>
bool sameValue(F a, F b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

void checkFloat(float value) {
    const std::string text = plat::formatFloat(value);
    std::optional<float> back = plat::parseFloat(text);
    if (!back || !sameValue(*back, value)) {
        fail("a written float does not read back", text);
    }
}

void checkDouble(double value) {
    const std::string text = plat::formatDouble(value);
    std::optional<double> back = plat::parseDouble(text);
    if (!back || !sameValue(*back, value)) {
        fail("a written double does not read back", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);

    std::optional<int> i = plat::parseInt(text);
    std::optional<std::int64_t> i64 = plat::parseInt64(text);
    std::optional<unsigned> u = plat::parseUInt(text);
    std::optional<std::uint64_t> u64 = plat::parseUInt64(text);
    if ((i && (!i64 || *i64 != *i)) || (u && (!u64 || *u64 != *u)) ||
        (u64 && *u64 <= static_cast<std::uint64_t>(INT64_MAX) &&
         (!i64 || *i64 != static_cast<std::int64_t>(*u64)))) {
        fail("the whole-number readers disagree", text);
    }
    if (i64 && plat::parseInt64(std::to_string(*i64)) != i64) {
        fail("a whole number does not read back", text);
    }
    plat::parseBool(text);
    if (std::optional<float> f = plat::parseFloat(text)) {
        checkFloat(*f);
    }
    if (std::optional<double> d = plat::parseDouble(text)) {
        checkDouble(*d);
    }

    // The same bytes as bit patterns, for the writers.
    if (size >= sizeof(float)) {
        std::uint32_t bits;
        std::memcpy(&bits, data, sizeof bits);
        checkFloat(std::bit_cast<float>(bits));
    }
    if (size >= sizeof(double)) {
        std::uint64_t bits;
        std::memcpy(&bits, data, sizeof bits);
        checkDouble(std::bit_cast<double>(bits));
    }
    return 0;
}
