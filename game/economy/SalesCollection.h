#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/Sale.h"

namespace Veldrin::Interface::Game::Sales {

// The sales the shop draws from ("data/sales", root "Actions_Collections"), and the range of the
// random down time between two sales.
class SalesCollection {
public:
    static constexpr const char* kRoot = "Actions_Collections";
    static constexpr const char* kPath = "data/sales";

    // Seconds.
    float DownTimeMax = 0;
    float DownTimeMin = 0;
    // In document order; shared, so that a sale drawn before a reload lives on in the state.
    std::vector<std::shared_ptr<Sale>> AutoSales;

    static void xml(plat::XmlMap<SalesCollection>& m) {
        m.attribute("Down_time_min", &SalesCollection::DownTimeMin)
            .attribute("Down_time_max", &SalesCollection::DownTimeMax);
    }

    // Null, with one data error, when nothing is at the path or the document does not open; a sale
    // that does not read, or could not run (a negative or endless weight or duration), is reported
    // with its line and left out.
    static std::shared_ptr<SalesCollection> LoadFromTextAsset(const std::string& path);
    static std::shared_ptr<SalesCollection> LoadFromText(std::string_view text, const std::string& source,
                                                         std::vector<std::string>& errors);
};

}  // namespace Veldrin::Interface::Game::Sales
