/*
 * Works out how much an award gives and what kind of thing it is. The trigger's amount becomes
 * whole multiples, the multiples become an issued amount, and the kind is looked up by name in the
 * registry at each call.
 */
#include "game/economy/EssencesAwards.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/animals/NPCCollection.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"

// With CountRequired 100, an amount of 250 makes 2 multiples and 99 makes 0.
int EssencesAwards::GetMultiplier(int amount) const {
    return CountRequired >= 1 ? amount / CountRequired : 0;
}

int EssencesAwards::GetIssued(int multiplier) const {
    // A big reward times a big award must not wrap round into a negative grant.
    const std::int64_t issued = static_cast<std::int64_t>(multiplier) * CountIssued;
    return static_cast<int>(
        std::clamp<std::int64_t>(issued, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

EssencesAwards::Category EssencesAwards::GetCategory() const {
    ParseObjects& registry = ParseObjects::instance();
    // Either collection may be null; the lookup then falls through, so an item's name can end as
    // Nothing while no items are loaded.
    if (const auto items = registry.items(); items && items->GetTemplate(Name)) {
        return Category::Item;
    }
    if (const auto npcs = registry.npcs(); npcs && npcs->GetTemplateByName(Name)) {
        return Category::Pet;
    }
    if (Name == "SAPPHIRE") {
        return Category::Sapphire;
    }
    if (Name == "GOLD") {
        return Category::Gold;
    }
    if (Name == "ANCILLARY") {
        return Category::Ancillary;
    }
    return Category::Nothing;
}

void EssencesAwards::xml(plat::XmlMap<EssencesAwards>& m) {
    m.attribute("name", &EssencesAwards::Name);
    m.attribute("count_issued", &EssencesAwards::CountIssued);
    m.attribute("count_required", &EssencesAwards::CountRequired);
}
