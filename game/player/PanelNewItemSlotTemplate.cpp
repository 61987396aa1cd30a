/*
 * Fills a pooled notice and runs its life on screen. One of the Set methods chooses the picture,
 * count and delete mark; Show then places the notice below the previous one, waits, moves it to
 * END_POS and hides it. The column's showingItem goes up in Show and down when the sequence
 * completes.
 */
#include "game/player/PanelNewItemSlotTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/MyLoad.h"
#include "game/player/PanelNewItem.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::NewItem::PanelNewItemSlotTemplate,
                                Veldrin::Interface::SlotTemplate, "PanelNewItemSlotTemplate")

namespace Veldrin::Interface::Game::NewItem {

void PanelNewItemSlotTemplate::reflect(eng::Reflector& r) {
    r.field("panelNewItem", &PanelNewItemSlotTemplate::panelNewItem)
        .field("imgDelete", &PanelNewItemSlotTemplate::imgDelete);
}

void PanelNewItemSlotTemplate::setDeleteMark(bool shown) {
    if (imgDelete) {
        imgDelete->SetActive(shown);
    }
}

void PanelNewItemSlotTemplate::setItemIcon(const ItemStack& item) {
    // The stack and its itemInfo must both be present; PanelNewItem checks them before calling.
    std::shared_ptr<eng::Sprite> icon = item->itemInfo->GetIcon();
    SetSprite(icon ? icon : eng::Sprite::missing("icon/" + item->itemInfo->itemName));
}

void PanelNewItemSlotTemplate::SetUpdateCount(const ItemStack& item, int delta) {
    setItemIcon(item);
    SetCount(delta);
    // Slots are reused, so a mark left by an earlier deletion has to be removed.
    setDeleteMark(false);
}

void PanelNewItemSlotTemplate::SetDelete(const ItemStack& item) {
    setItemIcon(item);
    // Durability and count may be left over from the slot's previous use.
    SetDurability(false);
    SetCount(false);
    setDeleteMark(true);
}

void PanelNewItemSlotTemplate::SetCurrency(Currency currency, int delta) {
    std::shared_ptr<eng::Sprite> icon = MyLoad::GetIcon(currency);
    SetSprite(icon ? icon : eng::Sprite::missing("currency icon"));
    SetCount(delta);
    setDeleteMark(false);
}

void PanelNewItemSlotTemplate::Show() {
    PanelNewItem* column = panelNewItem.get();
    if (!_rect) {
        _rect = eng::Ref<eng::RectTransform>(gameObject()->GetComponent<eng::RectTransform>());
    }
    // Returns before the count goes up, so a notice that cannot be placed does not use up one of
    // the column's places.
    if (!column || !_rect) {
        return;
    }
    ++column->showingItem;
    eng::Transform* parent = transform()->parent();
    // Putting the newest first is what makes the second child the notice shown before it.
    transform()->SetAsFirstSibling();
    gameObject()->SetActive(true);

    const float x = PanelNewItem::CELL_WIDTH / 2;
    float y = -PanelNewItem::CELL_WIDTH * column->showingItem + PanelNewItem::END_POS;
    // One step below the notice shown just before, which is now the second child.
    if (parent && parent->childCount() >= 3) {
        // A previous notice that has already finished rests at END_POS, -28, so the new one starts
        // at -58.
        if (auto* previous = parent->GetChild(1)->gameObject()->GetComponent<eng::RectTransform>()) {
            y = previous->anchoredPosition().y - PanelNewItem::CELL_HEIGHT;
        }
    }
    _rect->setAnchoredPosition({x, y});

    // The move takes 0.1 s for each other child of the parent: with 4 children it lasts 0.3 s.
    const int siblings = parent ? parent->childCount() : 1;
    eng::Tweens::NewSequence()
        .AppendInterval(DELAY_TIME)
        .Append(eng::UiTweens::AnchorMove(*_rect, {x, PanelNewItem::END_POS},
                                          static_cast<float>(siblings - 1) * ONE_POS_SPEED))
        .OnComplete(
            [self = eng::Ref<PanelNewItemSlotTemplate>(this), column = eng::Ref<PanelNewItem>(column)] {
                if (self) {
                    self->gameObject()->SetActive(false);
                }
                // The test for zero matters because the count is an unsigned byte: going below 0
                // would wrap to 255, and the column would then refuse every notice.
                if (column && column->showingItem > 0) {
                    --column->showingItem;
                }
            });
}

}  // namespace Veldrin::Interface::Game::NewItem
