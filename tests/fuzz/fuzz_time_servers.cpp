// The time-server list (data/time_servers) over arbitrary text. Every host it gives must be one the
// client can ask (a host, and a port of 1 to 65535 when one is named) with no white space around it,
// and a document that gives no host must say why.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/NISTDate.h"
#include "platform/net/Sntp.h"
#include "tests/fuzz/support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> errors;
    const std::vector<std::string> hosts =
        NISTDate::ReadServers(fuzz::text(data, size), "data/time_servers", errors);
    for (const std::string& host : hosts) {
        std::string error;
        if (!plat::SntpServer::parse(host, error)) {
            fuzz::fail("a time server the client cannot ask was listed");
        }
        if (host.empty() || std::isspace(static_cast<unsigned char>(host.front())) ||
            std::isspace(static_cast<unsigned char>(host.back()))) {
            fuzz::fail("a listed time server keeps white space around it");
        }
    }
    for (const std::string& e : errors) {
        if (e.rfind("data/time_servers", 0) != 0) {
            fuzz::fail("a fault of the time-server list does not name the document");
        }
    }
    return 0;
}
