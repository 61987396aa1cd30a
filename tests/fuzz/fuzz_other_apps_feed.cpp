// The other-apps feed as the content server sends it, read for each market. What must hold: any text
// gives a list or nothing without throwing; the apps kept are numbered 1, 2, ... in order, open a web
// link and name their icon inside the icon folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Device.h"
#include "game/core/MarketSettings.h"
#include "game/services/OtherAppManager.h"
#include "tests/fuzz/support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::engine(), true);
    (void)ready;
    const std::uint8_t selector = fuzz::takeSelector(data, size);
    const auto market = static_cast<MarketName>(selector % 3);
    const std::string folder = MarketSettings::Icon();
    const auto apps = OtherAppManager::ReadFeed(fuzz::text(data, size), market, "fuzz");
    for (std::size_t i = 0; i < apps.size(); ++i) {
        const auto& app = apps[i];
        if (!app || app->appName.rfind(std::to_string(i + 1) + ". ", 0) != 0) {
            fuzz::fail("the apps kept are not numbered in order");
        }
        if (!eng::Device::isWebLink(app->appURl)) {
            fuzz::fail("an app kept does not open a web link");
        }
        if (app->appIcon.rfind(folder, 0) != 0 ||
            app->appIcon.find('/', folder.size()) != std::string::npos) {
            fuzz::fail(("an app's icon is not a file of the icon folder: " + app->appIcon).c_str());
        }
    }
    return 0;
}
