/*
 * Prices the next inventory cell from the bag's current size and grows the bag by one.
 */
#include "game/player/Bag.h"

#include <cstdint>
#include <limits>

int Bag::cost() const {
    // 64-bit so that an absurd restored size cannot overflow.
    const std::int64_t price = (static_cast<std::int64_t>(size) - MIN_SIZE) * COST;
    // Size 25 gives 0 and so the first-cell price; 26 gives 100 and 27 gives 200.
    if (price <= 0) {
        return FIRST_CELL_COST;
    }
    return price > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                   : static_cast<int>(price);
}

void Bag::AddNewCell() {
    if (size < std::numeric_limits<int>::max()) {
        ++size;
    }
}
