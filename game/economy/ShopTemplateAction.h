#pragma once

#include <optional>
#include <string>

#include "platform/xml/XmlSerializer.h"

// What every reward line carries. Shop entries, offers, quests, the roulette, the chests and the
// bonus awards all pay out through lines derived from this one.
struct ShopTemplateAction {
    // Item or pet species name; the reward panel and the bonus awards overwrite it with the
    // currency's name on a money line.
    std::string name;
    // The interval of an offer card that pays this line.
    int IntervalNumber = 0;
    // Weight in the weighted pick of offer reward lines.
    std::optional<float> Weight;
    // Added as a bonus award: drawn in the bonus colours.
    bool Bonus = false;

    virtual ~ShopTemplateAction() = 0;

    // name, int_number, weight and the child element Bonus, shared by every line element.
    static void xml(plat::XmlMap<ShopTemplateAction>& m);

protected:
    ShopTemplateAction() = default;
    ShopTemplateAction(std::string name, bool bonus);
    ShopTemplateAction(const ShopTemplateAction&) = default;
    ShopTemplateAction(ShopTemplateAction&&) = default;
    ShopTemplateAction& operator=(const ShopTemplateAction&) = default;
    ShopTemplateAction& operator=(ShopTemplateAction&&) = default;

    // The weight for log texts: empty when the line has none.
    std::string WeightText() const;
};

// A special reward line. The economy carries it unchanged; nothing grants it.
struct ShopTemplateActionsSpecial : ShopTemplateAction {
    std::string special;
    bool is_active = false;

    ShopTemplateActionsSpecial() = default;

    static constexpr const char* xmlType = "add_special";
    static void xml(plat::XmlMap<ShopTemplateActionsSpecial>& m);
};
