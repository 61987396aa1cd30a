// The record reader over every saved record type: the first byte picks the type, the rest is the
// document. A document that reads must survive a write and a read unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/support/FuzzEngine.h"
#include "tests/fuzz/support/SaveRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t selector = fuzz::takeSelector(data, size);
    const std::string_view xml = fuzz::text(data, size);
    fuzz::withRecordType(selector, [&]<class T>() {
        T record{};
        std::string error;
        if (plat::XmlSerializer::read(xml, T::xmlType, record, error, "fuzz.xml")) {
            fuzz::checkRoundTrip(record);
        }
    });
    return 0;
}
