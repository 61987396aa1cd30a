#pragma once

#include <string>

#include "platform/xml/XmlSerializer.h"

// What one award of a bonus is: the item, species or currency ("GOLD", "SAPPHIRE", "ANCILLARY") it
// gives, how much one multiple gives and how much of the trigger makes one multiple.
struct EssencesAwards {
    enum class Category { Item, Pet, Sapphire, Gold, Ancillary, Nothing };

    std::string Name;
    int CountIssued = 0;
    // At least 1 once loaded: the reader leaves out an award with less.
    int CountRequired = 0;

    // How many multiples `amount` of the trigger makes, truncated; 0 for a CountRequired below 1.
    int GetMultiplier(int amount) const;
    // `multiplier` times CountIssued, held within the range of an int.
    int GetIssued(int multiplier) const;
    // Item before species before the three currency names; Nothing for any other name.
    Category GetCategory() const;

    static constexpr const char* xmlType = "awards";
    static void xml(plat::XmlMap<EssencesAwards>& m);
};
