#pragma once

#include <optional>

// The egg roulette window, as far as the pet window sends players to it for eggs. The window itself
// comes with the roulette; until then it notes the page it was asked to open.
class PanelRoulette {
public:
    // Page 0 is the gold roulette, 1 the crystal one.
    static void Show(int page);
    // The page of the last Show; none before the first.
    static std::optional<int> lastPage();
};
