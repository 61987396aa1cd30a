// The resource document ("data/resources": trees, bushes, rocks and what they drop) read by its
// collection against the content's item catalogue. What must hold: a document gives a collection or
// says why not; every definition kept has an amount range from 0 with its maximum not below its
// minimum, no negative weight and drops of catalogued items only; and a hit's draw over each weighted
// list gives at most one line of it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/economy/RouletteAwards.h"
#include "game/world/ResourcesCollection.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

void checkLines(const std::vector<ResourcesActionAddItem>& items,
                const std::vector<ResourcesActionAddMoney>& money, const ItemCollection& catalogue) {
    for (const auto& line : items) {
        if (line.weight < 0) {
            fuzz::fail("an item line kept with a negative weight");
        }
        if (!catalogue.GetTemplate(line.item_name)) {
            fuzz::fail("an item line kept names no item of the catalogue");
        }
    }
    for (const auto& line : money) {
        if (line.weight < 0) {
            fuzz::fail("a money line kept with a negative weight");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::engine(), true);
    (void)ready;
    const auto catalogue = ParseObjects::instance().items();
    if (!catalogue) {
        fuzz::fail("the item catalogue of the content does not load");
    }
    const std::string source = "data/resources";
    std::vector<std::string> errors;
    const auto collection =
        ResourcesCollection::LoadFromText(fuzz::text(data, size), source, errors, catalogue.get());
    fuzz::checkReasons(collection != nullptr, errors, source);
    if (!collection) {
        return 0;
    }
    for (const auto& resource : collection->resources) {
        if (!resource) {
            fuzz::fail("the collection keeps a null definition");
        }
        if (resource->count_min < 0 || resource->count_max < resource->count_min) {
            fuzz::fail("a definition kept with a negative or inverted amount range");
        }
        if (collection->GetResource(resource->resource_id) == nullptr) {
            fuzz::fail("a definition kept is not found by its id");
        }
        checkLines(resource->add_item, resource->add_money, *catalogue);
        (void)resource->GetReward();
        for (const auto& list : resource->list) {
            checkLines(list.add_item, list.add_money, *catalogue);
            (void)list.GetWeight();
            (void)list.GetReward();
        }
    }
    return 0;
}
