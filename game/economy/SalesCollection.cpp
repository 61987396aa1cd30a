/*
 * Reads the design document of timed sales into a collection the checker can draw from. Loading is
 * forgiving: a bad down time becomes 0 and a bad sale is dropped, each with an error line, while
 * the rest of the document is still used. What gets through has finite, non-negative weights and
 * durations, which the weighted draw and the time window count on.
 */
#include "game/economy/SalesCollection.h"

#include <cmath>

#include "engine/core/Resources.h"
#include "game/core/DesignDocument.h"
#include "platform/text/Numbers.h"

namespace Veldrin::Interface::Game::Sales {

namespace {

// Each row gives an element, its attributes and its child elements. Group and category sales share
// the element names "discount" and "bonus", so those rows hold the attributes of both record
// kinds.
const DesignNames kNames{{
    {"Actions_Collections", {"Down_time_min", "Down_time_max"}, {"auto_collections"}},
    {"auto_collections", {}, {"action"}},
    {"action", {"start_time", "duration", "name", "weight", "active_now"}, {"list"}},
    {"list", {}, {"discount", "bonus"}},
    {"discount", {"shop_name", "new_cost", "category", "cost"}, {}},
    {"bonus", {"shop_name", "amount", "category", "quantity"}, {}},
}};

// Why a sale that read could still not run: the draw adds weights and the window adds the duration.
std::string saleFault(const Sale& sale) {
    // A negative weight would make the running totals of the draw fall, and an endless one would
    // swamp them. Zero is accepted.
    if (!std::isfinite(sale.Weight) || sale.Weight < 0) {
        return "has the weight " + plat::formatFloat(sale.Weight);
    }
    if (!std::isfinite(sale.Duration) || sale.Duration < 0) {
        return "has the duration " + plat::formatFloat(sale.Duration);
    }
    // An empty string means the sale can run.
    return {};
}

}  // namespace

std::shared_ptr<SalesCollection> SalesCollection::LoadFromTextAsset(const std::string& path) {
    // A game without sales is a game: one line says so, not the resource loader's as well.
    std::string why;
    if (!eng::Resources::resolve(path, eng::TextAsset::extensions(), why)) {
        DesignDocument::Report({path + ": design document is missing; the shop runs no timed sales"});
        return nullptr;
    }
    return DesignDocument::LoadAsset<SalesCollection>(path);
}

std::shared_ptr<SalesCollection> SalesCollection::LoadFromText(std::string_view text,
                                                               const std::string& source,
                                                               std::vector<std::string>& errors) {
    // Has to come before the entries are read, as the xsi:type names are resolved through this
    // registration.
    Sale::RegisterXmlKinds();
    return DesignDocument::Read<SalesCollection>(
        text, source, kNames, errors, [&](SalesCollection& collection, const pugi::xml_node& root) {
            std::string error;
            if (!plat::XmlSerializer::readNode(root, collection, error)) {
                errors.push_back(error + " (the down time is 0)");
                // Both ends are reset, so that a half-read range cannot remain.
                collection.DownTimeMin = 0;
                collection.DownTimeMax = 0;
            }
            if (!std::isfinite(collection.DownTimeMin) || !std::isfinite(collection.DownTimeMax) ||
                collection.DownTimeMin < 0 || collection.DownTimeMax < 0) {
                errors.push_back(DesignDocument::Where(root) + "the down time " +
                                 plat::formatFloat(collection.DownTimeMin) + ".." +
                                 plat::formatFloat(collection.DownTimeMax) +
                                 " is not a span of seconds (it is 0)");
                // One bad end discards the pair: 60..-5 becomes 0..0, not 60..0.
                collection.DownTimeMin = 0;
                collection.DownTimeMax = 0;
            }
            const pugi::xml_node list = root.child("auto_collections");
            DesignDocument::ReadEntries<std::shared_ptr<Sale>>(
                list, "action", errors, [&](std::shared_ptr<Sale>&& sale, const pugi::xml_node& node) {
                    if (!sale) {
                        return;
                    }
                    if (const std::string fault = saleFault(*sale); !fault.empty()) {
                        errors.push_back(DesignDocument::Where(node) + "the sale \"" + sale->Name + "\" " +
                                         fault + "; it is left out");
                        // Leaves only this entry's callback; the sales after it are still read.
                        return;
                    }
                    collection.AutoSales.push_back(std::move(sale));
                });
        });
}

}  // namespace Veldrin::Interface::Game::Sales
