/*
 * Confirms and carries out the deletion of one stack. Show keeps a handle to the stack and draws
 * its icon and count; ClickBtnTrash checks that the bag still holds it, reports the loss and has
 * MyPlayer delete it; Hide ends both the confirmed and the cancelled path.
 */
#include "game/player/PanelInventortDeleteItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInventory.h"
#include "game/player/PlayerItemsTemplate.h"
#include "game/player/PlayerSound.h"
#include "game/quests/ActionReports.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Inventory::PanelInventortDeleteItem, eng::Component,
                                "PanelInventortDeleteItem")

namespace Veldrin::Interface::Game::Inventory {

void PanelInventortDeleteItem::reflect(eng::Reflector& r) {
    r.field("imgIcon", &PanelInventortDeleteItem::imgIcon)
        .field("textCount", &PanelInventortDeleteItem::textCount)
        .method("ClickBtnTrash", &PanelInventortDeleteItem::ClickBtnTrash)
        .method("Hide", &PanelInventortDeleteItem::Hide);
}

void PanelInventortDeleteItem::Show(const ItemStack& item) {
    // An empty handle leaves the dialog as it was, neither opened nor redrawn.
    if (!item) {
        return;
    }
    selectItem = item;
    if (imgIcon) {
        std::shared_ptr<eng::Sprite> icon = item->itemInfo ? item->itemInfo->GetIcon() : nullptr;
        // A stack with no definition and a definition with no icon both end at the placeholder
        // sprite.
        imgIcon->sprite = icon ? icon : eng::Sprite::missing("icon/");
    }
    if (textCount) {
        textCount->setText(std::to_string(item->itemCount));
    }
    gameObject()->SetActive(true);
}

void PanelInventortDeleteItem::ClickBtnTrash() {
    // The stack may have left the bag while the dialog was open (eaten from the quick bar, say).
    if (PanelInventory::InBag(selectItem)) {
        PlayerSound::DeleteItems();
        if (selectItem->itemInfo) {
            // Reported before the deletion, so the count is the one the stack had in the bag.
            Veldrin::Incendent::ActionReports::Drop(*selectItem->itemInfo, selectItem->itemCount);
        }
        MyPlayer::instance().DeleteItem(selectItem);
    }
    Hide();
}

void PanelInventortDeleteItem::Hide() {
    // The handle is let go so that a closed dialog does not hold on to the stack; InBag refuses an
    // empty handle, so a further click would delete nothing.
    selectItem.reset();
    gameObject()->SetActive(false);
}

}  // namespace Veldrin::Interface::Game::Inventory
