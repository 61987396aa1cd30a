#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Currency.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

// The prompt that offers the shop when the player lacks gold or sapphires: its button opens the
// in-game menu's shop on the bank tab of the missing currency. The offer window and the quest engine
// open it.
class GoToShop : public eng::Component {
    ENGINE_COMPONENT(GoToShop)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Text> MsgText;
    // The offer window, hidden when the player goes to the shop.
    eng::Ref<eng::GameObject> PanelOffer;
    // The currency of the latest prompt; none before the first.
    std::optional<Currency> _currentCurr;

    // Remembers the currency and says what is short (gold and sapphires; the text of any other
    // currency stays as it was), then shows the prompt.
    void PanelShow(Currency currency);
    // The go-to-shop button.
    void SwitchToShop();
    // The close button.
    void PanelHide();
};
