#pragma once

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "game/player/FillScrollBox.h"
#include "game/player/PlayerItemsTemplate.h"

namespace eng {
class Text;
}

namespace Veldrin::Interface::Game::Player {

class PanelPlayerEquipSlotTemplate;
class PanelPlayerSlotTemplate;

// The character window, the Player page of the in-game menu: one cell per equipment slot and, beside
// them, the player's statistics or, while a slot is selected, the stacks that fit it. Choosing one
// equips it through the player model; the empty choice takes the slot's item off.
class PanelPlayer : public Veldrin::Interface::FillScrollBox {
    ENGINE_COMPONENT(PanelPlayer)
public:
    static void reflect(eng::Reflector& r);

    static constexpr int kInfoRows = 7;

    eng::Ref<eng::GameObject> panelList;
    eng::Ref<eng::GameObject> panelInfo;
    std::vector<eng::Ref<eng::Text>> textInfoName;
    std::vector<eng::Ref<eng::Text>> textInfoCount;
    eng::Ref<PanelPlayerSlotTemplate> emptySlot;
    std::vector<eng::Ref<PanelPlayerEquipSlotTemplate>> EquipSlot;
    std::vector<ItemStack> itemsSelect;
    std::map<int, eng::Ref<PanelPlayerSlotTemplate>> childDict;
    eng::Ref<PanelPlayerEquipSlotTemplate> selectSlot;
    // Taps on the list are ignored while it is being filled.
    bool isFilling = false;

    // With a cell: its list; with none: the statistics.
    void SelectSlot(PanelPlayerEquipSlotTemplate* slot);
    // Redraws every equipment cell; a two-handed item shows in both hand cells.
    void UpdateSlotValue(bool resetToggles);
    void ShowItems();
    void SetInfo();
    void SetValueInItems();
    // Equips the stack in the selected slot, or with none takes the slot's own item off.
    void SelectItem(const ItemStack& stack);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Veldrin::Interface::Game::Player
