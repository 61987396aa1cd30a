#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/ReactiveProperty.h"
#include "game/economy/Sale.h"

namespace eng {
class Button;
class Image;
class Sprite;
}  // namespace eng

class ShopTemplate;

namespace Veldrin::Interface::Game::Sales {

class CurrentUserSale;
class SalesPanelAddon;

// The timed-sale scheduler of the in-game menu scene. Once a second of real time, with network time,
// a step ends a sale whose window has passed (a random down time follows) or draws a new sale by
// weight when the down time is over. The shop asks it what an entry costs under the running sale;
// it shows the HUD's sales button while a sale runs.
class SalesChecker : public eng::Component {
    ENGINE_COMPONENT(SalesChecker)
public:
    static void reflect(eng::Reflector& r);

    // The checker of the loaded menu scene; null when none.
    static inline SalesChecker* Instance = nullptr;

    // True when a sale ran after the last step.
    eng::ReactiveProperty<bool> HasSales;
    SaleType _saleType = SaleType::Item;
    // The HUD's sales button and its picture; taken from the HUD when the scene leaves them unset.
    eng::Ref<eng::Button> SalesButton;
    eng::Ref<eng::Image> SalesButtonImage;
    std::shared_ptr<eng::Sprite> ItemSale;
    std::shared_ptr<eng::Sprite> GoldSale;
    std::shared_ptr<eng::Sprite> EggSale;
    eng::Ref<SalesPanelAddon> SalesAddon;
    // The state of the world type being played, taken from the registry at each need.
    std::shared_ptr<CurrentUserSale> CurrentSale;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // When the interface has loaded: binds the sales button and starts the steps.
    void Init();
    // One step: nothing without network time.
    void CheckSales();
    // The state's transition at this step; true when a sale runs afterwards.
    bool SaleCheck();
    // Draws one of `sales` by weight and starts it now; an empty draw starts a down time instead.
    void ChooseNewSale(const std::vector<std::shared_ptr<Sale>>& sales);
    void ChooseNewDownTime();
    // Whether network time is strictly inside the sale's window.
    static bool CheckTime(const Sale& sale);

    // The sale state, loaded on first need; null only without a checker.
    CurrentUserSale* State();
    // The running sale when it applies now: there is network time and it is inside its window. A
    // stored sale whose window passed while offline changes nothing.
    static std::shared_ptr<Sale> AppliedSale();

    struct CostAmount {
        bool covered = false;
        int newCost = 0;
        int addAmount = 0;
    };
    // The entry's price and extra amount under the applied sale: the catalogue price cut to a whole
    // number and no extra when none covers it. Never below 0.
    static CostAmount GetCurrentCostAmount(const ShopTemplate& entry);
    // The same under a given sale (none: not covered).
    static CostAmount CostAmountUnder(const Sale* sale, const ShopTemplate& entry);

    void SalesButtonShow(bool show);
    // The sales button: opens the shop on the tab of the running sale.
    void SalesGroopChoose();
    // Sets the sale type from a category number 0..6; others change nothing.
    void SaleCatChoose(int cat);
    // Hands the state to the registry, which writes it (every full save of the player).
    void SaveAllSales();

private:
    eng::CompositeDisposable _disposables;
    bool _started = false;
};

}  // namespace Veldrin::Interface::Game::Sales
