// The banner feed as the content server sends it, read for each market. What must hold: any text gives
// a list or nothing without throwing; every banner kept opens a web link and names its picture inside
// the banners folder of its market.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Device.h"
#include "game/core/MarketSettings.h"
#include "game/services/BannerManager.h"
#include "tests/fuzz/support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::engine(), true);
    (void)ready;
    const std::uint8_t selector = fuzz::takeSelector(data, size);
    const auto market = static_cast<MarketName>(selector % 3);
    const std::string folder = MarketSettings::Banners() + BannerManager::MarketText(market) + "/";
    for (const auto& banner : BannerManager::ReadFeed(fuzz::text(data, size), market, "fuzz")) {
        if (!banner || !eng::Device::isWebLink(banner->bannerURL)) {
            fuzz::fail("a banner kept does not open a web link");
        }
        const std::string name = banner->imageURL.substr(std::min(folder.size(), banner->imageURL.size()));
        if (banner->imageURL.rfind(folder, 0) != 0 || name.find('/') != std::string::npos) {
            fuzz::fail(
                ("a banner's picture is not a file of its market's folder: " + banner->imageURL).c_str());
        }
    }
    return 0;
}
