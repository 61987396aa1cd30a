#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/economy/ShopCategory.h"
#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::Game::Sales {

// The shop tab a sale concerns: the item tab, the gold bank, the sapphire bank.
enum class SaleType { Item = 0, Gold = 1, Egg = 2 };

// A timed sale: it runs `Duration` seconds from `StartTime`. A plain sale changes nothing; its kinds
// below lower prices or add items. Design documents name the kind with xsi:type on <action>.
class Sale {
public:
    virtual ~Sale() = default;

    // Overwritten when the sale is drawn.
    plat::DateTime StartTime;
    float Duration = 0;
    std::string Name;
    float Weight = 0;
    // Carried with the sale; no rule reads it.
    bool ActiveNow = false;

    static constexpr const char* xmlType = "action";
    static void xml(plat::XmlMap<Sale>& m) {
        m.attribute("start_time", &Sale::StartTime)
            .attribute("duration", &Sale::Duration)
            .attribute("name", &Sale::Name)
            .attribute("weight", &Sale::Weight)
            .attribute("active_now", &Sale::ActiveNow);
    }

    // The xsi:type of the kind ("group_discount"), "sale" for a plain one.
    std::string KindName() const;

    // The kinds, by their xsi:type names; once per process, before any sale is read or written.
    static void RegisterXmlKinds();
};

// One catalogue entry of a group sale, by its `name`.
class SoleGoodSale {
public:
    virtual ~SoleGoodSale() = default;
    std::string ShopName;
    static void xml(plat::XmlMap<SoleGoodSale>& m) { m.attribute("shop_name", &SoleGoodSale::ShopName); }
};

class SoleDiscountGoodSale : public SoleGoodSale {
public:
    // The entry's price during the sale.
    float ShopNewCost = 0;
    static constexpr const char* xmlType = "discount";
    static void xml(plat::XmlMap<SoleDiscountGoodSale>& m) {
        m.base<SoleGoodSale>().attribute("new_cost", &SoleDiscountGoodSale::ShopNewCost);
    }
};

class SoleBonusGoodSale : public SoleGoodSale {
public:
    // Items added to the entry.
    int AddItemsAmount = 0;
    static constexpr const char* xmlType = "bonus";
    static void xml(plat::XmlMap<SoleBonusGoodSale>& m) {
        m.base<SoleGoodSale>().attribute("amount", &SoleBonusGoodSale::AddItemsAmount);
    }
};

// One category of a category sale.
class CategorySaleParams {
public:
    virtual ~CategorySaleParams() = default;
    ShopCategory SaleCategory = ShopCategory::Resources;
    static void xml(plat::XmlMap<CategorySaleParams>& m) {
        m.attribute("category", &CategorySaleParams::SaleCategory);
    }
};

class CategoryDiscountSaleParams : public CategorySaleParams {
public:
    // Price factor: 0.7 is 30 % off.
    float SaleCostCoef = 0;
    static constexpr const char* xmlType = "discount";
    static void xml(plat::XmlMap<CategoryDiscountSaleParams>& m) {
        m.base<CategorySaleParams>().attribute("cost", &CategoryDiscountSaleParams::SaleCostCoef);
    }
};

class CategoryBonusSaleParams : public CategorySaleParams {
public:
    // Amount factor: 1.5 is half as much again.
    float SaleQuantityCoef = 0;
    static constexpr const char* xmlType = "bonus";
    static void xml(plat::XmlMap<CategoryBonusSaleParams>& m) {
        m.base<CategorySaleParams>().attribute("quantity", &CategoryBonusSaleParams::SaleQuantityCoef);
    }
};

// A sale without its <list> has an empty one: it runs and changes nothing.
class GroupDiscountGoodSale : public Sale {
public:
    std::vector<SoleDiscountGoodSale> SaleGoods;
    static constexpr const char* xmlType = "group_discount";
    static void xml(plat::XmlMap<GroupDiscountGoodSale>& m) {
        m.base<Sale>().wrappedList("list", &GroupDiscountGoodSale::SaleGoods, "discount");
    }
};

class GroupBonusGoodSale : public Sale {
public:
    std::vector<SoleBonusGoodSale> SaleGoods;
    static constexpr const char* xmlType = "group_bonus";
    static void xml(plat::XmlMap<GroupBonusGoodSale>& m) {
        m.base<Sale>().wrappedList("list", &GroupBonusGoodSale::SaleGoods, "bonus");
    }
};

class CategoryDiscountSale : public Sale {
public:
    std::vector<CategoryDiscountSaleParams> CategoriesSale;
    static constexpr const char* xmlType = "category_discount";
    static void xml(plat::XmlMap<CategoryDiscountSale>& m) {
        m.base<Sale>().wrappedList("list", &CategoryDiscountSale::CategoriesSale, "discount");
    }
};

// Packs of the GOLD and SAPPHIRE banks bought for real money pay their money times the factor.
class CategoryBonusSale : public Sale {
public:
    std::vector<CategoryBonusSaleParams> CategoriesSale;
    static constexpr const char* xmlType = "category_bonus";
    static void xml(plat::XmlMap<CategoryBonusSale>& m) {
        m.base<Sale>().wrappedList("list", &CategoryBonusSale::CategoriesSale, "bonus");
    }
};

// Category records are equal when their categories are.
struct ShopItemsByCategoryComparer {
    bool operator()(const CategorySaleParams* a, const CategorySaleParams* b) const {
        return a && b ? a->SaleCategory == b->SaleCategory : a == b;
    }
    std::size_t operator()(const CategorySaleParams* p) const {
        return p ? std::hash<int>{}(static_cast<int>(p->SaleCategory)) : 0;
    }
};

// Items for the five item sections, Gold and Egg for the two banks.
SaleType SaleTypeOf(ShopCategory category);

// The first record of a group sale for the catalogue entry of that name; null when none.
template <class Record>
const Record* RecordFor(const std::vector<Record>& records, const std::string& shopName) {
    for (const Record& r : records) {
        if (r.ShopName == shopName) {
            return &r;
        }
    }
    return nullptr;
}

// The first record of a category sale for that category; null when none.
template <class Record>
const Record* RecordFor(const std::vector<Record>& records, ShopCategory category) {
    for (const Record& r : records) {
        if (r.SaleCategory == category) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace Veldrin::Interface::Game::Sales

template <>
struct eng::EnumNames<Veldrin::Interface::Game::Sales::SaleType> {
    using T = Veldrin::Interface::Game::Sales::SaleType;
    static constexpr std::pair<std::string_view, T> entries[] = {
        {"Item", T::Item}, {"Gold", T::Gold}, {"Egg", T::Egg}};
};
