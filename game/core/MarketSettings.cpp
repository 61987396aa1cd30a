/*
 * Reads the content server's address and the store prefixes from the build settings on each call,
 * without caching. A usable server address also makes sure that a web source is installed before
 * the address is handed out.
 */
#include "game/core/MarketSettings.h"

#include <atomic>
#include <memory>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WebRequest.h"
#include "game/core/BuildSettings.h"
#include "platform/net/HttpWebSource.h"

namespace {

std::atomic<bool> warnedServer{false};

// Lets the warning be given once more after an engine reset.
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { warnedServer = false; }), true);

}  // namespace

std::string MarketSettings::ServerURL() {
    const std::string setting = BuildSettings::Setting("ServerURL");
    if (setting.empty()) {
        return kContentServer;
    }
    if (!eng::Device::isWebLink(setting)) {
        // exchange returns the previous value, so just the first caller logs, even with several
        // threads.
        if (!warnedServer.exchange(true)) {
            eng::Log::warning("build settings: ServerURL \"" + setting +
                              "\" is not an http or https address; the content folder serves instead");
        }
        return kContentServer;
    }
    // A test may have set a web back end of its own (a loopback server with short timeouts).
    if (!eng::WebRequests::hasWebSource()) {
        eng::WebRequests::setWebSource(std::make_shared<plat::HttpWebSource>());
    }
    // Returned as written: Config() appends "config/" directly, so the setting has to end with a
    // slash.
    return setting;
}

std::string MarketSettings::GetMarketPrefix(MarketName market) {
    switch (market) {
        case MarketName::google:
            return BuildSettings::Setting("MarketPrefixs/google");
        case MarketName::ios:
            return BuildSettings::Setting("MarketPrefixs/ios");
        case MarketName::amazon:
            return BuildSettings::Setting("MarketPrefixs/amazon");
    }
    return {};
}
