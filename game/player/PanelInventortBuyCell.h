#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

namespace Veldrin::Interface::Game::Inventory {

class PanelInventory;

// The dialog that buys one more bag cell for gold, or leads to the gold shop.
class PanelInventortBuyCell : public eng::Component {
    ENGINE_COMPONENT(PanelInventortBuyCell)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::GameObject> btnAddCoin;
    eng::Ref<eng::Button> buyBtn;
    eng::Ref<eng::Text> textCost;
    // The window whose page shows the new cell.
    eng::Ref<PanelInventory> panelInventory;

    void Show();
    // The price of the next cell, and whether the gold covers it.
    void UpdatePanel();
    void BtnBuy();
    void AddCoin();
    void Hide();
};

}  // namespace Veldrin::Interface::Game::Inventory
