// The edition's settings document ("data/build_settings": names, bundle ids, service keys, links) as
// the game reads it, from a content folder of its own. What must hold: every setting the game asks for
// reads (empty when the document is missing, malformed or lacks it), and a setting asked twice gives the
// same answer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "game/core/BuildSettings.h"
#include "tests/fuzz/support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path content = fuzz::scratchFolder("settings-content", "data");
    fuzz::writeFile(content / "data" / "build_settings.xml", fuzz::text(data, size));
    eng::Engine::resetSingletons();
    fuzz::OwnContent own(content);
    const std::string first[] = {BuildSettings::AppodealAppKey(),
                                 BuildSettings::AppMetricaKey(),
                                 BuildSettings::bundle(),
                                 BuildSettings::productName(),
                                 BuildSettings::promohubKey(),
                                 BuildSettings::bundleGoogle(),
                                 BuildSettings::IAPBundleGoogle(),
                                 BuildSettings::bundleAmazon(),
                                 BuildSettings::bundleIOS(),
                                 BuildSettings::Setting("MarketPrefixs/google"),
                                 BuildSettings::Setting("ServerURL"),
                                 BuildSettings::Setting("")};
    if (BuildSettings::bundle() != first[2] || BuildSettings::Setting("ServerURL") != first[10]) {
        fuzz::fail("a setting asked twice reads differently");
    }
    // What this document set is not what the next input, or another reader, should find.
    eng::Engine::resetSingletons();
    return 0;
}
