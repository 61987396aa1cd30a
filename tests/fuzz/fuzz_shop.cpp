// The shop catalogue ("data/shopA" and the other groups' documents) read by its collection. What must
// hold: a document gives a catalogue or says why not; every entry kept is whole, and the lookups the
// shop window makes answer for every tab and every item line kept.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/ShopCollection.h"
#include "tests/fuzz/support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::engine(), true);
    (void)ready;
    const std::string source = "data/shopA";
    std::vector<std::string> errors;
    const auto shop = ShopCollection::LoadFromText(fuzz::text(data, size), source, errors);
    fuzz::checkReasons(shop != nullptr, errors, source);
    if (!shop) {
        return 0;
    }
    for (const auto& entry : shop->Templates) {
        if (!entry) {
            fuzz::fail("the catalogue keeps a null entry");
        }
        if (shop->GetTemplate(entry->name) == nullptr) {
            fuzz::fail("an entry kept is not found by its name");
        }
        for (const auto& line : entry->items) {
            if (entry->type == ShopItemType::ITEM && !entry->isIgnore && !shop->HasItem(line.name)) {
                fuzz::fail("an item line of the item tab is not found");
            }
        }
        (void)entry->GetNameNotLocalization();
        (void)entry->GetCount();
        (void)entry->GetIcon();
    }
    for (ShopItemType tab :
         {ShopItemType::GOLD, ShopItemType::SAPPHIRE, ShopItemType::ITEM, ShopItemType::SPECIAL}) {
        for (const auto& entry : shop->GetTemplatesType(tab)) {
            if (!entry || entry->type != tab) {
                fuzz::fail("a tab lists an entry of another tab");
            }
        }
    }
    return 0;
}
