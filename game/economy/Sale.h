#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/economy/ShopCategory.h"

// A timed sale. The sale definitions, their draw and their saved state come with the sales; until then
// only the kinds the shop asks about exist, and no sale ever runs.
class Sale {
public:
    virtual ~Sale() = default;
    std::string Name;
    float Duration = 0;
};

// One category of a category sale.
class CategorySaleParams {
public:
    virtual ~CategorySaleParams() = default;
    ShopCategory SaleCategory = ShopCategory::Resources;
};

class CategoryBonusSaleParams : public CategorySaleParams {
public:
    // 1.5 pays half as much again.
    float SaleQuantityCoef = 0;
};

// More of each listed category: the banks' packs bought for real money pay their money times the
// coefficient.
class CategoryBonusSale : public Sale {
public:
    std::vector<std::shared_ptr<CategoryBonusSaleParams>> CategoriesSale;
};

// The player's sale state: the running sale, or none.
class CurrentUserSale {
public:
    std::shared_ptr<Sale> ActiveSale;
};
