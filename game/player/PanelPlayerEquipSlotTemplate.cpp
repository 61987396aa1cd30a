/*
 * Draws one equipment cell and passes taps on it to the character window. SetItem takes both
 * filled and empty stacks: an empty one goes to HideIcon, which clears whatever the cell showed
 * before. BtnClick hands panelPlayer the cell itself rather than its stack, so an empty cell can
 * be selected too.
 */
#include "game/player/PanelPlayerEquipSlotTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Toggle.h"
#include "game/core/ItemTemplate.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelPlayer.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Player::PanelPlayerEquipSlotTemplate,
                                Veldrin::Interface::SlotTemplate, "PanelPlayerEquipSlotTemplate")

namespace Veldrin::Interface::Game::Player {

void PanelPlayerEquipSlotTemplate::reflect(eng::Reflector& r) {
    r.field("backImage", &PanelPlayerEquipSlotTemplate::backImage)
        .field("panelPlayer", &PanelPlayerEquipSlotTemplate::panelPlayer)
        .field("slotName", &PanelPlayerEquipSlotTemplate::slotName)
        .field("showCount", &PanelPlayerEquipSlotTemplate::showCount)
        .method("BtnClick", &PanelPlayerEquipSlotTemplate::BtnClick);
}

void PanelPlayerEquipSlotTemplate::SetItem(const ItemStack& stack) {
    if (!stack) {
        HideIcon();
        return;
    }
    myItem = stack;
    if (backImage) {
        backImage->SetActive(true);
    }
    ItemTemplate* item = stack->itemInfo.get();
    // A stack without a definition, or a definition without an icon, still gets a sprite: the
    // placeholder for its icon path. The cell therefore never keeps the previous item's picture.
    std::shared_ptr<eng::Sprite> icon = item ? item->GetIcon() : nullptr;
    SetSprite(icon ? icon : eng::Sprite::missing("icon/" + (item ? item->itemName : std::string())));
    if (showCount) {
        // The total covers every stack of that name, so stacks of 20 and 15 both show 35. Without
        // a definition there is no name to sum by, and the stack's own count stands in.
        SetCount(item ? MyPlayer::instance().items.GetItemCountByTemplateId(item->itemName)
                      : stack->itemCount);
    } else {
        SetDurability(static_cast<float>(stack->itemDurability),
                      item ? static_cast<float>(item->durability()) : 0.0f);
    }
}

void PanelPlayerEquipSlotTemplate::HideIcon() {
    SlotTemplate::HideIcon();
    if (backImage) {
        backImage->SetActive(false);
    }
    myItem = nullptr;
}

void PanelPlayerEquipSlotTemplate::BtnClick() {
    if (!panelPlayer) {
        return;
    }
    eng::Toggle* toggle = thisToogle();
    panelPlayer->SelectSlot(toggle && toggle->isOn() ? this : nullptr);
}

}  // namespace Veldrin::Interface::Game::Player
