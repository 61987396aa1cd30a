/*
 * Runs the timed sales as a two-state cycle kept in the player's sale state: either a sale is
 * active or a down time is passing. Init starts a one-second step, CheckSales, which moves the
 * cycle on through SaleCheck and then refreshes the button and the shop's sale marks. Prices take
 * a separate path: AppliedSale checks the clock again at the moment of asking, and CostAmountUnder
 * turns the sale and a catalogue entry into whole numbers. Both paths read the state through
 * State, and both do nothing until network time is there.
 */
#include "game/economy/SalesChecker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/fx/Observables.h"
#include "engine/math/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneController.h"
#include "game/core/SceneOption.h"
#include "game/economy/CurrentUserSale.h"
#include "game/economy/PanelShop.h"
#include "game/economy/SalesCollection.h"
#include "game/economy/SalesPanelAddon.h"
#include "game/economy/ShopTemplate.h"
#include "game/services/MyAnalytics.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Sales::SalesChecker, eng::Component, "SalesChecker")

namespace Veldrin::Interface::Game::Sales {

namespace {

// The static pointer outlives a scene, so an engine reset has to clear it; the comma expression
// registers the hook and yields true.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SalesChecker::Instance = nullptr; }), true);

plat::DateTime now() {
    return MyNetworkTime::Instance().GetTimeUTC();
}

// A price or amount of the sale rules as a whole number: cut toward zero, never below 0 (a negative
// price would pay the buyer), and within an int.
int wholeFromZero(float value) {
    // NaN and both infinities become 0 here, since converting them to int is undefined.
    if (!std::isfinite(value) || value <= 0) {
        return 0;
    }
    // INT_MAX has no exact float and rounds up to 2147483648, so the test is >=: whatever passes
    // below it fits an int.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

int floorFromZero(float value) {
    return wholeFromZero(std::floor(value));
}

// The moment `seconds` after `start`, or nothing when that is past either end of the calendar (a
// damaged state): a span that far ahead never ends, one that far back has ended.
std::optional<plat::DateTime> after(const plat::DateTime& start, float seconds) {
    // A span that is not finite has no end moment; the two callers then decide by its sign, and
    // NaN makes both of them answer false.
    if (!std::isfinite(seconds)) {
        return std::nullopt;
    }
    try {
        return start.addSeconds(seconds);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

// Strict at the end: with a start of 12:00:00 and 30 seconds, 12:00:30 is not yet later. Without
// an end moment, only a negative span counts as passed.
bool laterThan(const plat::DateTime& at, const plat::DateTime& start, float seconds) {
    const std::optional<plat::DateTime> end = after(start, seconds);
    return end ? at > *end : seconds < 0;
}

// The mirror of laterThan, also strict, so at the exact end moment both answer false.
bool earlierThan(const plat::DateTime& at, const plat::DateTime& start, float seconds) {
    const std::optional<plat::DateTime> end = after(start, seconds);
    return end ? at < *end : seconds > 0;
}

int firstItemAmount(const ShopTemplate& entry) {
    return entry.items.empty() ? 0 : entry.items.front().amount;
}

}  // namespace

void SalesChecker::reflect(eng::Reflector& r) {
    r.field("SalesButton", &SalesChecker::SalesButton)
        .field("SalesButtonImage", &SalesChecker::SalesButtonImage)
        .field("ItemSale", &SalesChecker::ItemSale)
        .field("GoldSale", &SalesChecker::GoldSale)
        .field("EggSale", &SalesChecker::EggSale)
        .field("SalesAddon", &SalesChecker::SalesAddon)
        .method("Init", &SalesChecker::Init)
        .method("CheckSales", &SalesChecker::CheckSales)
        .method("SalesGroopChoose", &SalesChecker::SalesGroopChoose)
        .method("SaleCatChoose", &SalesChecker::SaleCatChoose)
        .method("SaveAllSales", &SalesChecker::SaveAllSales);
}

void SalesChecker::Awake() {
    Instance = this;
}

// Another checker may have set Instance in its Awake before this one is destroyed; the comparison
// keeps that newer pointer.
void SalesChecker::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
    _disposables.Dispose();
}

void SalesChecker::OnApplicationQuit() {
    _disposables.Dispose();
}

void SalesChecker::Init() {
    // A second run would add the click listener and the one-second step again.
    if (_started) {
        return;
    }
    _started = true;
    // The button and its picture are taken as a pair, so the picture swapped later belongs to the
    // button shown.
    if (!SalesButton && SceneController::instance) {
        SalesButton = SceneController::instance->SalesButton;
        SalesButtonImage = SceneController::instance->SalesButtonImage;
    }
    if (eng::Button* button = SalesButton.get()) {
        button->onClick.AddListener(this, &SalesChecker::SalesGroopChoose);
    }
    SalesButtonShow(false);
    // Real time: a sale runs on while the game is paused, as its clock does.
    eng::Observables::Interval(1, eng::TimeKind::Real)
        .Subscribe([this](std::int64_t) { CheckSales(); })
        .AddTo(this)
        .AddTo(_disposables);
}

// Fetches afresh on each call, because the world type can change between calls. CurrentSale holds
// the ownership; the raw pointer returned is only for use within the caller.
CurrentUserSale* SalesChecker::State() {
    CurrentSale = ParseObjects::instance().CurrentUserSale();
    return CurrentSale.get();
}

void SalesChecker::CheckSales() {
    if (!MyNetworkTime::Instance().isNetworkTime) {
        return;
    }
    // The order matters: SaleCheck sets _saleType, from which SalesButtonShow picks the picture,
    // and the addon comes last so that it draws the sale this step has settled on.
    HasSales.setValue(SaleCheck());
    SalesButtonShow(HasSales.value());
    if (SalesAddon) {
        SalesAddon->UpdateCurrentSale();
    }
}

bool SalesChecker::SaleCheck() {
    CurrentUserSale* state = State();
    if (!state) {
        return false;
    }
    if (!state->ActiveSale) {
        // A new sale is drawn only once the down time is strictly over; until then the step leaves
        // the state alone and reports no sale.
        if (laterThan(now(), state->CurrentDownTimeStart, state->CurrentDownTime)) {
            const std::shared_ptr<SalesCollection> sales = ParseObjects::instance().Sales();
            ChooseNewSale(sales ? sales->AutoSales : std::vector<std::shared_ptr<Sale>>{});
        }
    } else if (!CheckTime(*state->ActiveSale)) {
        // Ending a sale and drawing the next never share a step: the reset leaves no active sale,
        // so this step returns false and the new down time has to pass first.
        state->ActiveSale.reset();
        ChooseNewDownTime();
    }
    const Sale* sale = state->ActiveSale.get();
    if (!sale) {
        return false;
    }
    // Group sales and category sales with an empty list stay on the item tab. A category sale
    // takes its tab from its first record, even when later records name another bank.
    _saleType = SaleType::Item;
    if (const auto* bonus = dynamic_cast<const CategoryBonusSale*>(sale);
        bonus && !bonus->CategoriesSale.empty()) {
        _saleType = SaleTypeOf(bonus->CategoriesSale.front().SaleCategory);
    } else if (const auto* discount = dynamic_cast<const CategoryDiscountSale*>(sale);
               discount && !discount->CategoriesSale.empty()) {
        _saleType = SaleTypeOf(discount->CategoriesSale.front().SaleCategory);
    }
    return true;
}

void SalesChecker::ChooseNewSale(const std::vector<std::shared_ptr<Sale>>& sales) {
    CurrentUserSale* state = State();
    if (!state) {
        return;
    }
    // Running totals of the weights: 1, 3 and 6 give 1, 4 and 10, so each sale owns a stretch as
    // long as its weight. A null entry adds 0 but keeps its place, so that indexes in sums and
    // sales match.
    std::vector<float> sums;
    sums.reserve(sales.size());
    float total = 0;
    for (const auto& sale : sales) {
        total += sale ? sale->Weight : 0.0f;
        sums.push_back(total);
    }
    if (sums.empty()) {
        // Nothing to draw: wait a down time and look again, rather than every second.
        ChooseNewDownTime();
        return;
    }
    const float r = eng::Random::range(0.0f, total);
    std::size_t pick = 0;
    // Walks to the first total that reaches r: with totals 1, 4, 10 and r = 3.5 it stops at index
    // 1. The bound on pick keeps the last sale as the result if r lies at the very top.
    while (pick + 1 < sums.size() && sums[pick] < r) {
        ++pick;
    }
    if (!sales[pick]) {
        ChooseNewDownTime();
        return;
    }
    // The state shares the sale object with the list it was drawn from, so the start time is
    // written into that same object and replaces the one read from the document.
    state->ActiveSale = sales[pick];
    state->ActiveSale->StartTime = now();
}

void SalesChecker::ChooseNewDownTime() {
    CurrentUserSale* state = State();
    if (!state) {
        return;
    }
    const std::shared_ptr<SalesCollection> sales = ParseObjects::instance().Sales();
    state->CurrentDownTime = sales ? eng::Random::range(sales->DownTimeMin, sales->DownTimeMax) : 0.0f;
    // SaleCheck measures the span from this moment, so both values have to be set together.
    state->CurrentDownTimeStart = now();
}

bool SalesChecker::CheckTime(const Sale& sale) {
    const plat::DateTime at = now();
    // Both ends are excluded: a 60-second sale started at 12:00:00 is off at 12:00:00, on at
    // 12:00:01 and off again at 12:01:00.
    return at > sale.StartTime && earlierThan(at, sale.StartTime, sale.Duration);
}

// Returns shared ownership, so the caller's sale stays alive even if a step drops it from the
// state meanwhile.
std::shared_ptr<Sale> SalesChecker::AppliedSale() {
    if (!Instance || !MyNetworkTime::Instance().isNetworkTime) {
        return nullptr;
    }
    CurrentUserSale* state = Instance->State();
    if (!state || !state->ActiveSale || !CheckTime(*state->ActiveSale)) {
        return nullptr;
    }
    return state->ActiveSale;
}

SalesChecker::CostAmount SalesChecker::GetCurrentCostAmount(const ShopTemplate& entry) {
    const std::shared_ptr<Sale> sale = AppliedSale();
    return CostAmountUnder(sale.get(), entry);
}

// A null sale fails each cast and leaves the catalogue price, as does a sale with no record for
// this entry. Because the sale is a parameter, the result does not depend on the clock.
SalesChecker::CostAmount SalesChecker::CostAmountUnder(const Sale* sale, const ShopTemplate& entry) {
    CostAmount result{false, wholeFromZero(entry.cost), 0};
    if (const auto* group = dynamic_cast<const GroupDiscountGoodSale*>(sale)) {
        if (const auto* record = RecordFor(group->SaleGoods, entry.name)) {
            result = {true, wholeFromZero(record->ShopNewCost), 0};
        }
    } else if (const auto* bonus = dynamic_cast<const GroupBonusGoodSale*>(sale)) {
        if (const auto* record = RecordFor(bonus->SaleGoods, entry.name)) {
            result.covered = true;
            // The price stays as in the catalogue; a negative amount counts as no extra rather
            // than taking items away.
            result.addAmount = std::max(record->AddItemsAmount, 0);
        }
    } else if (const auto* categoryBonus = dynamic_cast<const CategoryBonusSale*>(sale)) {
        if (const auto* record = RecordFor(categoryBonus->CategoriesSale, entry.Category)) {
            result.covered = true;
            // Only the part above the base amount is extra: 100 items at factor 1.5 give 0.5 * 100
            // = 50. A factor below 1 comes out negative and is raised to 0. The first item line
            // alone is counted.
            result.addAmount =
                floorFromZero((record->SaleQuantityCoef - 1.0f) * static_cast<float>(firstItemAmount(entry)));
        }
    } else if (const auto* categoryDiscount = dynamic_cast<const CategoryDiscountSale*>(sale)) {
        if (const auto* record = RecordFor(categoryDiscount->CategoriesSale, entry.Category)) {
            // Rounded down after the multiplication: a cost of 99 at 0.7 is 69.3 and becomes 69.
            result = {true, floorFromZero(entry.cost * record->SaleCostCoef), 0};
        }
    }
    return result;
}

void SalesChecker::SalesButtonShow(bool show) {
    eng::Button* button = SalesButton.get();
    if (!button) {
        return;
    }
    button->gameObject()->SetActive(show);
    if (!show || !SalesButtonImage) {
        return;
    }
    const std::shared_ptr<eng::Sprite>& picture = _saleType == SaleType::Gold  ? GoldSale
                                                  : _saleType == SaleType::Egg ? EggSale
                                                                               : ItemSale;
    // Without a picture for this type the button keeps the one it already has.
    if (picture) {
        SalesButtonImage->sprite = picture;
    }
}

void SalesChecker::SalesGroopChoose() {
    SceneOption* menu = SceneOption::instance;
    if (!menu || !menu->panelOption) {
        eng::Log::warning("SalesChecker: no in-game menu to open the shop in");
        return;
    }
    menu->panelOption->ShowGroup(OptionTabs::Shop);
    Shop::PanelShop* shop = menu->panelShop.get();
    if (!shop) {
        return;
    }
    // The tab is chosen before the page view is sent, since the report reads selectType and the
    // page from the panel.
    shop->SetSelectType(_saleType == SaleType::Gold  ? ShopItemType::GOLD
                        : _saleType == SaleType::Egg ? ShopItemType::SAPPHIRE
                                                     : ShopItemType::ITEM);
    MyAnalytics::ShopPageView(shop->selectType, "OTHER_TAB", shop->PageScrollerTab());
}

void SalesChecker::SaleCatChoose(int cat) {
    // Checked before the cast, so that only numbers from 0 up to SAPPHIRE become a category. The
    // choice holds until a step finds a running sale and works the type out again.
    if (cat < 0 || cat > static_cast<int>(ShopCategory::SAPPHIRE)) {
        return;
    }
    _saleType = SaleTypeOf(static_cast<ShopCategory>(cat));
}

void SalesChecker::SaveAllSales() {
    // CurrentSale is null until State has fetched one, and then there is nothing to hand over.
    if (!CurrentSale) {
        return;
    }
    // The world type may have changed since the last step: its own state is the one written.
    ParseObjects::instance().CurrentUserSale(ParseObjects::instance().CurrentUserSale());
}

}  // namespace Veldrin::Interface::Game::Sales
