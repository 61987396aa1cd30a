#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

class EventItemDelete;
class EventItemUpdateCount;
class EventUpdateBalance;

namespace Veldrin::Interface::Game::NewItem {

class PanelNewItemSlotTemplate;

// The column of notices on the game screen: every change of the inventory and of the wallet, at most
// three at once; changes that arrive while three show are not reported.
class PanelNewItem : public eng::Component {
    ENGINE_COMPONENT(PanelNewItem)
public:
    static void reflect(eng::Reflector& r);

    static constexpr std::uint8_t MAX_ITEM = 3;
    static constexpr float END_POS = -28;
    static constexpr float CELL_HEIGHT = 30;
    static constexpr float CELL_WIDTH = 60;

    // The notice template, a child of the column.
    eng::Ref<eng::GameObject> template_;
    std::vector<eng::Ref<PanelNewItemSlotTemplate>> pullList;
    std::uint8_t showingItem = 0;

    // The first resting notice of the pool, else a new copy of the template.
    PanelNewItemSlotTemplate* GetSlot();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnUpdateBalance(EventUpdateBalance& e);
    void OnItemUpdateCount(EventItemUpdateCount& e);
    void OnItemDelete(EventItemDelete& e);
    void listen(bool on);

    bool listening_ = false;
};

}  // namespace Veldrin::Interface::Game::NewItem
