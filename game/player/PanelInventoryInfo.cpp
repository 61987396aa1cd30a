/*
 * Fills two text fields from the stack passed to Show and remembers that stack in selectItem. An
 * empty stack goes to Clear, so the texts and selectItem are emptied together.
 */
#include "game/player/PanelInventoryInfo.h"

#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Inventory::PanelInventoryInfo, eng::Component,
                                "PanelInventoryInfo")

namespace Veldrin::Interface::Game::Inventory {

void PanelInventoryInfo::reflect(eng::Reflector& r) {
    r.field("textName", &PanelInventoryInfo::textName).field("textInfo", &PanelInventoryInfo::textInfo);
}

void PanelInventoryInfo::Show(const ItemStack& item) {
    if (!item) {
        Clear();
        return;
    }
    selectItem = item;
    if (textName) {
        // A stack without itemInfo gets an empty name, which also wipes the name of the stack
        // shown before.
        textName->setText(item->itemInfo ? item->itemInfo->GetNameLocalization() : std::string());
    }
    if (textInfo) {
        textInfo->setText(item->GetInfoLocalization());
    }
}

void PanelInventoryInfo::Clear() {
    selectItem.reset();
    if (textName) {
        textName->setText("");
    }
    if (textInfo) {
        textInfo->setText("");
    }
}

}  // namespace Veldrin::Interface::Game::Inventory
