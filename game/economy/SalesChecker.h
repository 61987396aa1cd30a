#pragma once

// The timed-sale watcher. The sale state and its checks arrive with the sales; until then there is
// no sale state to save.
class SalesChecker {
public:
    static SalesChecker& Instance();

    // Hands the current sale state to the registry, which writes it.
    void SaveAllSales() { ++saves; }
    int saves = 0;
};
