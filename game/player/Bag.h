#pragma once

// The inventory's capacity: one stack fills one cell, equipped or not.
class Bag {
public:
    int size = MIN_SIZE;

    // Gold for the next cell: 50 for the first one bought, then 100 more per cell owned beyond the
    // starting ones.
    int cost() const;
    void AddNewCell();

private:
    static constexpr int MIN_SIZE = 25;
    static constexpr int COST = 100;
    static constexpr int FIRST_CELL_COST = 50;
};
