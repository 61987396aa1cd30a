#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "game/core/Currency.h"

// The prompt that offers the shop when the player lacks a currency. Its texts and buttons come with
// the economy; it opens for the currency that was missing.
class GoToShop : public eng::Component {
    ENGINE_COMPONENT(GoToShop)
public:
    static void reflect(eng::Reflector& r);

    // The currency of the latest prompt; none before the first.
    std::optional<Currency> shownCurrency;

    void PanelShow(Currency currency);
};
