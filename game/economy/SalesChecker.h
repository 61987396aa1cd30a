#pragma once

#include <memory>

class CurrentUserSale;
class ShopTemplate;

// The timed-sale watcher. The sale state and its checks arrive with the sales; until then there is
// no sale state to save and no sale changes a price.
class SalesChecker {
public:
    static SalesChecker& Instance();

    // The sale state in use; none until the sales load it, which means no sale runs.
    std::shared_ptr<CurrentUserSale> CurrentSale;

    // Hands the current sale state to the registry, which writes it.
    void SaveAllSales() { ++saves; }
    int saves = 0;

    struct CostAmount {
        bool covered = false;
        int newCost = 0;
        int addAmount = 0;
    };
    // The entry's price and extra amount under the running sale. The sales replace this with their
    // rules; until then: not covered, the cost cut to an integer, no extra.
    static CostAmount GetCurrentCostAmount(const ShopTemplate& entry);
};
