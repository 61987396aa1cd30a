/*
 * Shows the applied sale in the shop panel at two levels: marks on the sections it touches, and
 * price, percentage or quantity elements for the one entry on show. Each refresh first hides what
 * an earlier sale may have left and then draws from SalesChecker::AppliedSale, so an ended sale
 * disappears without a separate signal. Init has to fill the table of section actions before any
 * section can be marked; after that the checker's step, enabling the panel and choosing an entry
 * all lead to the same redraw.
 */
#include "game/economy/SalesPanelAddon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/core/MApplication.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/economy/PanelShopGold.h"
#include "game/economy/Sale.h"
#include "game/economy/SalesChecker.h"
#include "game/economy/ShopCollection.h"
#include "game/economy/ShopTemplate.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Sales::SalesPanelAddon, eng::Component,
                                "SalesPanelAddon")

namespace Veldrin::Interface::Game::Sales {

namespace {

constexpr const char* kDiscountKey = "#Discount";
constexpr const char* kBonusKey = "#Bonus";

// Up to seven significant digits, no trailing zeros: 49.9, 70, 5.000001.
std::string general(float value) {
    char number[32];
    // Values that need more than seven digits before the point switch to exponent form: 12345678
    // prints as 1.234568e+07.
    std::snprintf(number, sizeof number, "%.7g", static_cast<double>(value));
    return number;
}

// Scene references may be unset, so this helper and setText let callers pass null.
void setShown(eng::GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void setText(eng::Text* text, const std::string& value) {
    if (text) {
        text->setText(value);
    }
}

// The sections of the entries a group sale names, each once, in the order they first appear.
template <class Record>
std::vector<ShopCategory> categoriesOf(const std::vector<Record>& records) {
    std::vector<ShopCategory> categories;
    const std::shared_ptr<ShopCollection> shop = ParseObjects::instance().shop();
    if (!shop) {
        return categories;
    }
    for (const Record& record : records) {
        const std::shared_ptr<ShopTemplate> entry = shop->GetTemplate(record.ShopName);
        // Names the catalogue does not know are skipped. Two weapons and a hat give Weapons,
        // Clothes: the second weapon finds its section already listed.
        if (entry && std::find(categories.begin(), categories.end(), entry->Category) == categories.end()) {
            categories.push_back(entry->Category);
        }
    }
    return categories;
}

}  // namespace

void SalesPanelAddon::reflect(eng::Reflector& r) {
    r.field("BonusSprite", &SalesPanelAddon::BonusSprite)
        .field("DiscountSprite", &SalesPanelAddon::DiscountSprite)
        .field("GroupSaleImages", &SalesPanelAddon::GroupSaleImages)
        .field("GroupSaleText", &SalesPanelAddon::GroupSaleText)
        .field("NewPricePlank", &SalesPanelAddon::NewPricePlank)
        .field("NewPriceText", &SalesPanelAddon::NewPriceText)
        .field("PricePercentCoefRibbon", &SalesPanelAddon::PricePercentCoefRibbon)
        .field("PricePercentCoefText", &SalesPanelAddon::PricePercentCoefText)
        .field("NewQuantityRibbon", &SalesPanelAddon::NewQuantityRibbon)
        .field("MainItemsCounText", &SalesPanelAddon::MainItemsCounText)
        .field("AddedItemCountText", &SalesPanelAddon::AddedItemCountText)
        .field("AddCoinsRibbon", &SalesPanelAddon::AddCoinsRibbon)
        .field("PanelGold", &SalesPanelAddon::PanelGold)
        .method("UpdateCurrentSale", &SalesPanelAddon::UpdateCurrentSale);
}

void SalesPanelAddon::Init() {
    // Until this table is filled, mark finds no action and sections stay unmarked; clearing it
    // first lets Init run again.
    _categoryToggleActions.clear();
    for (ShopCategory category : {ShopCategory::Resources, ShopCategory::Instruments, ShopCategory::Weapons,
                                  ShopCategory::Clothes, ShopCategory::Buildings}) {
        // The category's number doubles as the position in GroupSaleImages and GroupSaleText, so
        // those lists have to follow the enum's order.
        const int index = static_cast<int>(category);
        _categoryToggleActions[category] = [this, index](const std::shared_ptr<eng::Sprite>& sprite,
                                                         const std::string& key) {
            SetCategorySaleToggle(index, sprite, key);
        };
    }
    // The banks have no section to mark.
    _categoryToggleActions[ShopCategory::GOLD] = [](const std::shared_ptr<eng::Sprite>&, const std::string&) {
    };
    _categoryToggleActions[ShopCategory::SAPPHIRE] = [](const std::shared_ptr<eng::Sprite>&,
                                                        const std::string&) {};
    // Picks up a sale that was already running before the table existed.
    UpdateCurrentSale();
}

void SalesPanelAddon::mark(ShopCategory category, bool discount) {
    const auto it = _categoryToggleActions.find(category);
    if (it != _categoryToggleActions.end()) {
        it->second(discount ? DiscountSprite : BonusSprite, discount ? kDiscountKey : kBonusKey);
    }
}

void SalesPanelAddon::UpdateCurrentSale() {
    // Marks are only ever added below, so those of the previous sale have to go first. With no
    // applied sale each cast fails and the sections stay bare.
    SetOffSalesSprites();
    const std::shared_ptr<Sale> sale = SalesChecker::AppliedSale();
    if (const auto* group = dynamic_cast<const GroupDiscountGoodSale*>(sale.get())) {
        for (ShopCategory category : categoriesOf(group->SaleGoods)) {
            mark(category, true);
        }
    } else if (const auto* bonus = dynamic_cast<const GroupBonusGoodSale*>(sale.get())) {
        for (ShopCategory category : categoriesOf(bonus->SaleGoods)) {
            mark(category, false);
        }
    } else if (const auto* categoryDiscount = dynamic_cast<const CategoryDiscountSale*>(sale.get())) {
        for (const auto& record : categoryDiscount->CategoriesSale) {
            // A category listed twice is simply marked twice with the same result, so no
            // duplicates are removed here.
            mark(record.SaleCategory, true);
        }
    } else if (const auto* categoryBonus = dynamic_cast<const CategoryBonusSale*>(sale.get())) {
        for (const auto& record : categoryBonus->CategoriesSale) {
            mark(record.SaleCategory, false);
        }
    }
    // The entry on show is redrawn too, so its price elements appear and vanish together with the
    // sale.
    if (_shopItem) {
        UpdateShopItemSale(_shopItem);
    }
}

void SalesPanelAddon::UpdateShopItemSale(const std::shared_ptr<ShopTemplate>& shopItem) {
    // Remembered for later refreshes, also when null, which stops them from redrawing an old
    // entry. UpdateCurrentSale passes _shopItem itself, and assigning a shared pointer to itself
    // is harmless.
    _shopItem = shopItem;
    SetOffItemSaleElements();
    if (!shopItem) {
        return;
    }
    const std::shared_ptr<Sale> sale = SalesChecker::AppliedSale();
    const ShopTemplate& entry = *shopItem;
    if (const auto* bonus = dynamic_cast<const GroupBonusGoodSale*>(sale.get())) {
        if (const auto* record = RecordFor(bonus->SaleGoods, entry.name)) {
            // The same lower bound as in CostAmountUnder, so the extra shown is the extra granted.
            SetNewItemAmount(entry, std::max(record->AddItemsAmount, 0));
        }
    } else if (const auto* group = dynamic_cast<const GroupDiscountGoodSale*>(sale.get())) {
        if (const auto* record = RecordFor(group->SaleGoods, entry.name)) {
            const float price = std::max(record->ShopNewCost, 0.0f);
            // Called before the ribbon is decided, because it switches the ribbon on; the branch
            // below may then hide it again.
            SetNewItemPrice(entry, price);
            // The ribbon of a group discount shows how much of the catalogue price it takes off.
            if (entry.cost > 0 && price < entry.cost) {
                // A price of 70 against 100 shows -30%; 35 against 99 is 64.6 and rounds to -65%.
                setText(PricePercentCoefText.get(),
                        "-" + general(std::round((1.0f - price / entry.cost) * 100.0f)) + "%");
            } else {
                // A free entry would mean dividing by zero, and a price that is not lower has no
                // discount to show.
                setShown(PricePercentCoefRibbon.get(), false);
            }
        }
    } else if (const auto* categoryBonus = dynamic_cast<const CategoryBonusSale*>(sale.get())) {
        // With one line of 100 items and factor 1.5 the number passed is 50; with several lines
        // and factor 2.5 it is 2. SetNewItemAmount splits on the same item count, so it knows
        // whether it got an extra or a factor.
        if (const auto* record = RecordFor(categoryBonus->CategoriesSale, entry.Category)) {
            // One item line shows the extra the purchase pays; several show the factor's whole part.
            SetNewItemAmount(entry, entry.items.size() == 1
                                        ? SalesChecker::CostAmountUnder(sale.get(), entry).addAmount
                                        : static_cast<int>(std::max(record->SaleQuantityCoef, 0.0f)));
        }
    } else if (const auto* categoryDiscount = dynamic_cast<const CategoryDiscountSale*>(sale.get())) {
        if (const auto* record = RecordFor(categoryDiscount->CategoriesSale, entry.Category)) {
            // Passing the record selects the overload that works out both the percentage and the
            // price from the factor.
            SetNewItemPrice(entry, *record);
        }
    }
}

void SalesPanelAddon::SetCategorySaleToggle(int index, const std::shared_ptr<eng::Sprite>& sprite,
                                            const std::string& key) {
    // The scene may supply fewer images than there are sections; a section without one is left
    // unmarked, text included.
    if (index < 0 || index >= static_cast<int>(GroupSaleImages.size())) {
        return;
    }
    if (eng::Image* image = GroupSaleImages[static_cast<std::size_t>(index)].get()) {
        // Without a sprite the image keeps its present picture and is still shown.
        if (sprite) {
            image->sprite = sprite;
        }
        image->gameObject()->SetActive(true);
    }
    // The text list is checked by itself, as it may be shorter than the image list.
    if (index < static_cast<int>(GroupSaleText.size())) {
        setText(GroupSaleText[static_cast<std::size_t>(index)].get(), Localization::GetText(key));
    }
}

void SalesPanelAddon::SetOffSalesSprites() {
    // Only the images are hidden; the texts keep their words until the next mark overwrites them.
    for (const auto& image : GroupSaleImages) {
        if (image) {
            image->gameObject()->SetActive(false);
        }
    }
}

void SalesPanelAddon::SetOffItemSaleElements() {
    setShown(NewPricePlank.get(), false);
    setShown(PricePercentCoefRibbon.get(), false);
    setShown(NewQuantityRibbon.get(), false);
}

void SalesPanelAddon::SetNewItemAmount(const ShopTemplate& shopItem, int addAmount) {
    setShown(NewQuantityRibbon.get(), true);
    if (shopItem.items.size() == 1) {
        // One line of 100 with an extra of 50 reads "x100" and "+50".
        setText(MainItemsCounText.get(), "x" + std::to_string(shopItem.items.front().amount));
        setText(AddedItemCountText.get(), "+" + std::to_string(addAmount));
    } else {
        // Here the number is shown as a multiplier, such as "x2", and the second text is emptied
        // so that an earlier "+50" does not stay beside it.
        setText(MainItemsCounText.get(), "x" + std::to_string(addAmount));
        setText(AddedItemCountText.get(), "");
    }
}

void SalesPanelAddon::SetNewItemPrice(const ShopTemplate&, float newPrice) {
    setShown(NewPricePlank.get(), true);
    setText(NewPriceText.get(), general(std::max(newPrice, 0.0f)));
    // Shows the ribbon without touching its text; the percentage is up to the caller.
    setShown(PricePercentCoefRibbon.get(), true);
}

void SalesPanelAddon::SetNewItemPrice(const ShopTemplate& shopItem,
                                      const CategoryDiscountSaleParams& discountParams) {
    // A factor of 0.7 shows as -30%; a factor above 1 would turn the number negative.
    const float off = (1.0f - discountParams.SaleCostCoef) * 100.0f;
    setText(PricePercentCoefText.get(), "-" + general(off) + "%");
    // Rounded down as in CostAmountUnder, so 99 at 0.7 shows 69. The float argument selects the
    // other overload, which shows the plank and the ribbon.
    SetNewItemPrice(shopItem, std::floor(shopItem.cost * discountParams.SaleCostCoef));
}

void SalesPanelAddon::OnEnable() {
    // Redraws at once, so the panel does not open with old marks and wait for the next step.
    UpdateCurrentSale();
}

void SalesPanelAddon::OnDisable() {
    // The far clip follows the menu: closing with it must not undo what the menu's own close did, and
    // leaving the shop for another tab keeps the menu full-screen.
    if (PanelOption::IsOpen()) {
        MApplication::fullMenu(true);
    }
}

}  // namespace Veldrin::Interface::Game::Sales
