/*
 * Shows one shop entry from a section's list and lets the player step through the list, see the
 * item lines and buy. A change of entry runs SetItem for the picture, texts and sale, then
 * UpdateBtn for the price and buttons; the order matters, because UpdateBtn reads the
 * selectTemplate that SetItem stores. A video entry goes on to CheckActive, which compares the
 * saved purchase time with network time and, during a cool-down, runs a one-second timer that
 * leads back to CheckActive at its end. Clear leaves no selectTemplate, and the click handlers
 * then do nothing.
 */
#include "game/economy/PanelShopItemSelect.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/fx/Observables.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Balance.h"
#include "game/core/Localization.h"
#include "game/core/MyLoad.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/economy/PanelShop.h"
#include "game/economy/PanelShopItem.h"
#include "game/economy/PanelShopItemIngredients.h"
#include "game/economy/PurchaseTemplate.h"
#include "game/economy/SalesChecker.h"
#include "game/economy/SalesPanelAddon.h"
#include "game/economy/ShopTemplate.h"
#include "game/persistence/SavePurchases.h"
#include "game/services/MyAnalytics.h"
#include "game/services/MyIAP.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::PanelShopItemSelect, eng::Component,
                                "PanelShopItemSelect")

namespace Veldrin::Interface::Game::Shop {

namespace {

constexpr float kFadeSeconds = 0.3f;
constexpr float kCoolingAlpha = 0.5f;

void setUsable(const eng::Ref<eng::Button>& button, bool usable) {
    if (button) {
        button->setInteractable(usable);
    }
}

void setText(const eng::Ref<eng::Text>& text, std::string value) {
    if (text) {
        text->setText(std::move(value));
    }
}

void setShown(eng::GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

// The catalogue price as a number shows it: up to seven significant digits, no trailing zeros.
std::string priceText(float cost) {
    char number[32];
    // 4.99f prints as 4.99 and 100.0f as 100; more digits would show the float's rounding error,
    // such as 4.98999977.
    std::snprintf(number, sizeof number, "%.7g", static_cast<double>(cost));
    return number;
}

// What a purchase of the entry charges: the buy path charges the sale price, so the button must
// test that and not the catalogue price.
int chargedPrice(const ShopTemplate& entry) {
    return Veldrin::Interface::Game::Sales::SalesChecker::GetCurrentCostAmount(entry).newCost;
}

plat::DateTime coolDownEnd(const PurchaseTemplate& row, const ShopTemplate& entry) {
    // The length comes from the catalogue, in minutes, and only the start from the purchase row: a
    // row stamped at 12:00 with a time of 90 ends at 13:30.
    return row.dateTime.addMinutes(static_cast<double>(entry.time));
}

}  // namespace

void PanelShopItemSelect::reflect(eng::Reflector& r) {
    r.field("panelInfo", &PanelShopItemSelect::panelInfo)
        .field("panelShopItemIngredients", &PanelShopItemSelect::panelShopItemIngredients)
        .field("panelShopItem", &PanelShopItemSelect::panelShopItem)
        .field("btnBuy", &PanelShopItemSelect::btnBuy)
        .field("btnNext", &PanelShopItemSelect::btnNext)
        .field("btnPrev", &PanelShopItemSelect::btnPrev)
        .field("btnInfo", &PanelShopItemSelect::btnInfo)
        .field("imgIcon", &PanelShopItemSelect::imgIcon)
        .field("textName", &PanelShopItemSelect::textName)
        .field("textDesc", &PanelShopItemSelect::textDesc)
        .field("textCost", &PanelShopItemSelect::textCost)
        .field("imgCount", &PanelShopItemSelect::imgCount)
        .field("textCount", &PanelShopItemSelect::textCount)
        .field("CurrencyIcon", &PanelShopItemSelect::CurrencyIcon)
        .field("TimerText", &PanelShopItemSelect::TimerText)
        .field("FadePanel", &PanelShopItemSelect::FadePanel)
        .method("btnNextClick", &PanelShopItemSelect::btnNextClick)
        .method("btnPrevClick", &PanelShopItemSelect::btnPrevClick)
        .method("Buy", &PanelShopItemSelect::Buy)
        .method("ShowInfo", &PanelShopItemSelect::ShowInfo);
}

void PanelShopItemSelect::OnDestroy() {
    _timerDispose.Dispose();
}

// The countdown's box is the parent of its text, so switching it takes both together. Null without
// a text or a parent, which setShown accepts.
eng::GameObject* PanelShopItemSelect::timerBox() const {
    if (!TimerText) {
        return nullptr;
    }
    eng::Transform* parent = TimerText->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

void PanelShopItemSelect::Set(Entries entries) {
    selectItems = std::move(entries);
    // An empty section is an ordinary case and clears without a message; only a missing first
    // entry is logged.
    if (selectItems.empty() || !selectItems.front()) {
        if (!selectItems.empty()) {
            eng::Log::warning("PanelShopItemSelect: the section's first entry is missing");
        }
        Clear();
        return;
    }
    selectItem = 0;
    SetItem(selectItems.front());
    UpdateBtn();
}

void PanelShopItemSelect::Set(const std::shared_ptr<ShopTemplate>& entry) {
    for (std::size_t i = 0; entry && i < selectItems.size(); ++i) {
        // Matched by name, and the list's own object is the one shown, so the caller's may be a
        // different instance. A null entry skips the loop and clears the panel.
        if (selectItems[i] && selectItems[i]->name == entry->name) {
            selectItem = static_cast<int>(i);
            SetItem(selectItems[i]);
            UpdateBtn();
            return;
        }
    }
    eng::Log::warning(
        "PanelShopItemSelect: " + (entry ? "\"" + entry->name + "\"" : std::string("no entry")) +
        " is not among the section's entries");
    Clear();
}

void PanelShopItemSelect::Clear() {
    // Without this a running countdown would go on ticking for an entry no longer shown.
    _timerDispose.Clear();
    selectTemplate.reset();
    if (PanelShopItem* tab = panelShopItem.get()) {
        if (PanelShop* shop = tab->panelShop.get(); shop && shop->SalesAddon) {
            shop->SalesAddon->UpdateShopItemSale(nullptr);
        }
    }
    selectItem = 0;
    if (panelShopItemIngredients) {
        panelShopItemIngredients->Hide();
    }
    ClearIcon();
    setText(textName, "");
    setText(textDesc, "");
    setText(textCost, "");
    setShown(imgCount ? imgCount->gameObject() : nullptr, false);
    setShown(timerBox(), false);
    for (const auto* button : {&btnBuy, &btnNext, &btnPrev, &btnInfo}) {
        setUsable(*button, false);
    }
}

void PanelShopItemSelect::btnNextClick() {
    // A cleared panel stays cleared until the next Set.
    if (!selectTemplate || selectItem + 1 >= static_cast<int>(selectItems.size())) {
        return;
    }
    ++selectItem;
    // A null slot makes SetItem clear the panel; UpdateBtn then finds no template and clears it
    // again.
    SetItem(selectItems[static_cast<std::size_t>(selectItem)]);
    UpdateBtn();
}

void PanelShopItemSelect::btnPrevClick() {
    // An index equal to the size passes, because it is lowered before it is used.
    if (!selectTemplate || selectItem <= 0 || selectItem > static_cast<int>(selectItems.size())) {
        return;
    }
    --selectItem;
    SetItem(selectItems[static_cast<std::size_t>(selectItem)]);
    UpdateBtn();
}

void PanelShopItemSelect::Buy() {
    if (!selectTemplate) {
        return;
    }
    if (panelShopItem) {
        panelShopItem->Buy(selectTemplate, "Shop");
    } else {
        eng::Log::warning("PanelShopItemSelect: no item tab to buy through");
    }
    // The purchase may have lowered the balance or started a cool-down, so the button is tested
    // again at once.
    UpdateBtn();
}

void PanelShopItemSelect::ShowInfo() {
    if (!selectTemplate || !panelShopItemIngredients) {
        return;
    }
    setShown(panelInfo.get(), false);
    panelShopItemIngredients->SetTemplate(selectTemplate);
}

// Fills in what does not depend on balance, store or clock. Callers follow it with UpdateBtn,
// which handles the price, buttons and timer.
void PanelShopItemSelect::SetItem(const std::shared_ptr<ShopTemplate>& entry) {
    if (!entry) {
        Clear();
        return;
    }
    if (PanelShopItem* tab = panelShopItem.get()) {
        if (PanelShop* shop = tab->panelShop.get(); shop && shop->SalesAddon) {
            shop->SalesAddon->UpdateShopItemSale(entry);
        }
    }
    if (panelShopItemIngredients) {
        panelShopItemIngredients->Hide();
    }
    selectTemplate = entry;
    MyAnalytics::ResourceView(entry.get());
    if (imgIcon) {
        imgIcon->sprite = entry->GetIcon();
    }
    setText(textName, entry->GetName());
    setText(textDesc, entry->GetItemDescription());
    const int count = entry->GetCount();
    // A count of 1 has no badge, and a count of 5 reads x5.
    setShown(imgCount ? imgCount->gameObject() : nullptr, count != 1);
    if (count != 1) {
        setText(textCount, "x" + std::to_string(count));
    }
}

void PanelShopItemSelect::UpdateBtn() {
    if (!selectTemplate) {
        Clear();
        return;
    }
    const ShopTemplate& entry = *selectTemplate;
    setUsable(btnInfo, entry.GetItemsCount() > 1);
    setUsable(btnPrev, selectItem != 0);
    setUsable(btnNext, selectItem + 1 < static_cast<int>(selectItems.size()));

    // Undoes what a cooling video entry may have left behind: its timer, its box and the dimmed
    // slot. The ADS case can set them again through CheckActive.
    _timerDispose.Clear();
    setShown(timerBox(), false);
    FadeSlot(1, kFadeSeconds, eng::Ease::Linear);

    setShown(CurrencyIcon ? CurrencyIcon->gameObject() : nullptr, true);
    setText(textCost, priceText(entry.cost));
    switch (entry.currency) {
        case Currency::GOLD:
        case Currency::SAPPHIRE:
            // Agrees with the test in PanelShopItem::Buy: with a catalogue price of 100, a sale
            // price of 80 and a balance of 90, the button is on.
            setUsable(btnBuy, Balance::Get(entry.currency) >= static_cast<float>(chargedPrice(entry)));
            if (CurrencyIcon) {
                CurrencyIcon->sprite = MyLoad::GetIcon(entry.currency);
            }
            break;
        case Currency::REAL: {
            setShown(CurrencyIcon ? CurrencyIcon->gameObject() : nullptr, false);
            const MyIAP& store = MyIAP::instance();
            // Until the store knows the product there is neither a price to show nor a purchase to
            // start.
            const bool known = store.GetProductIsInit(entry.name);
            setText(textCost, known ? store.GetLocalizedPriceString(entry.name)
                                    : Localization::GetText("#ShopNotWork"));
            setUsable(btnBuy, known);
            break;
        }
        case Currency::ADS:
            if (CurrencyIcon) {
                CurrencyIcon->sprite = MyLoad::GetIcon(Currency::ADS);
            }
            setText(textCost, Localization::GetText("#Free"));
            CheckActive();
            break;
        case Currency::ANCILLARY:
        case Currency::SNUCK:
            break;
    }
}

void PanelShopItemSelect::CheckActive() {
    if (!selectTemplate) {
        return;
    }
    // Starts from usable and takes it back when something stands in the way, so an entry with no
    // purchase row can be bought.
    setUsable(btnBuy, true);
    if (!Veldrin::Save::SavePurchases::CanStamp(*selectTemplate)) {
        // A timed entry's cool-down cannot be kept until the network clock answers.
        setUsable(btnBuy, false);
        setShown(timerBox(), false);
        return;
    }
    const auto purchases = ParseObjects::instance().PurchasesSave();
    if (!purchases) {
        return;
    }
    // Points into the save's own list, so it is used only within this call; the timer gets a copy.
    const PurchaseTemplate* row = nullptr;
    for (const PurchaseTemplate& candidate : purchases->Items) {
        if (candidate.name == selectTemplate->name) {
            row = &candidate;
            break;
        }
    }
    if (!row) {
        return;
    }
    // An end equal to the current time counts as over.
    if (!(coolDownEnd(*row, *selectTemplate) > MyNetworkTime::Instance().GetTimeUTC())) {
        setShown(timerBox(), false);
        FadeSlot(1, kFadeSeconds, eng::Ease::Linear);
        return;
    }
    setUsable(btnBuy, false);
    setShown(timerBox(), true);
    FadeSlot(kCoolingAlpha, kFadeSeconds, eng::Ease::Linear);
    _timerDispose.Clear();
    // Real time keeps the countdown going while game time stands still. It is tied both to the
    // component and to _timerDispose, so it stops when the panel is destroyed or moves to another
    // entry.
    eng::Observables::Interval(1, eng::TimeKind::Real)
        .Subscribe([this, copy = *row](std::int64_t) { UpdateTimer(copy); })
        .AddTo(this)
        .AddTo(_timerDispose);
}

void PanelShopItemSelect::UpdateTimer(const PurchaseTemplate& row) {
    if (!selectTemplate) {
        _timerDispose.Clear();
        return;
    }
    const plat::TimeSpan remaining =
        coolDownEnd(row, *selectTemplate) - MyNetworkTime::Instance().GetTimeUTC();
    // With 0.4 s left, CheckActive still finds the cool-down running and starts a new timer, whose
    // first tick about a second later finds it over and frees the button.
    if (remaining < plat::TimeSpan::fromSeconds(1)) {
        // `row` belongs to the callback being cancelled here, so nothing reads it after this line.
        _timerDispose.Clear();
        CheckActive();
        return;
    }
    setText(TimerText, TimerFormat(remaining));
}

std::string PanelShopItemSelect::TimerFormat(plat::TimeSpan span) {
    // Works in whole seconds without padding: 3725 gives 1:2:5, 65 gives 1:5 and a negative span
    // gives 0. Minutes appear whenever hours do, so 3600 reads 1:0:0.
    const std::int64_t total = span.ticks > 0 ? span.ticks / plat::TimeSpan::ticksPerSecond : 0;
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = total / 60 % 60;
    const std::int64_t seconds = total % 60;
    std::string text;
    if (hours >= 1) {
        text += std::to_string(hours) + ":";
    }
    if (minutes >= 1 || hours >= 1) {
        text += std::to_string(minutes) + ":";
    }
    return text + std::to_string(seconds);
}

void PanelShopItemSelect::FadeSlot(float alpha, float seconds, eng::Ease ease) {
    if (!FadePanel) {
        return;
    }
    for (eng::Graphic* graphic : FadePanel->gameObject()->GetComponentsInChildren<eng::Graphic>()) {
        // UpdateBtn fades to 1 and CheckActive may at once fade to 0.5; without the kill both
        // tweens would drive the same graphic.
        eng::Tweens::Kill(*graphic);
        eng::UiTweens::Fade(*graphic, alpha, seconds).SetEase(ease).SetUpdate(eng::TimeKind::Real);
    }
}

// Also called by PanelShopItem when the tab is disabled. Only the picture goes; the selection
// stays, and the next SetItem sets a sprite again.
void PanelShopItemSelect::ClearIcon() {
    if (imgIcon) {
        imgIcon->sprite = nullptr;
    }
}

}  // namespace Veldrin::Interface::Game::Shop
