/*
 * Shows the contents of a loot box and hands the chosen entries to the player. The open event
 * fills the lists and cells through SetLootItems, then OpenPanel pauses the game and works out the
 * free cells. CheckSlots moves entries in and out of SelectedLootItems by their index. TakeAll and
 * TakeSelected pass entries to MyPlayer and end in ClosePanel, which empties the shared state for
 * the next box.
 */
#include "game/player/PanelLoot.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Events.h"
#include "game/core/ItemCollection.h"
#include "game/core/Localization.h"
#include "game/core/MApplication.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SavePlayerItems.h"
#include "game/player/LootItemIconTemplate.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerSound.h"
#include "game/world/DropBox.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::PanelLoot, eng::Component, "PanelLoot")

namespace Veldrin::Interface::Game {

namespace {

void setInteractable(const eng::Ref<eng::Button>& button, bool interactable) {
    if (button) {
        button->setInteractable(interactable);
    }
}

}  // namespace

void PanelLoot::reflect(eng::Reflector& r) {
    r.field("grid", &PanelLoot::grid)
        .field("Content", &PanelLoot::Content)
        .field("FreeSlotsCount", &PanelLoot::FreeSlotsCount)
        .field("freeSlots", &PanelLoot::freeSlots)
        .field("template", &PanelLoot::template_)
        .field("TakeAllButton", &PanelLoot::TakeAllButton)
        .field("TakeAllSelect", &PanelLoot::TakeAllSelect)
        .field("isOpen", &PanelLoot::isOpen)
        .method("Init", &PanelLoot::Init)
        .method("OpenPanel", &PanelLoot::OpenPanel)
        .method("ClosePanel", &PanelLoot::ClosePanel)
        .method("CheckSlots", &PanelLoot::CheckSlots)
        .method("TakeAll", &PanelLoot::TakeAll)
        .method("TakeSelected", &PanelLoot::TakeSelected);
}

void PanelLoot::Init() {
    // The listener stays registered while the window is hidden, because the event is what opens
    // it. It is therefore removed in OnDestroy and not when the panel is deactivated.
    Events::instance().AddListener(this, &PanelLoot::OnLootOpenBox);
    listening_ = true;
}

void PanelLoot::OnDestroy() {
    if (listening_) {
        Events::instance().RemoveListener(this, &PanelLoot::OnLootOpenBox);
    }
}

void PanelLoot::OnLootOpenBox(EventLootOpenBox& e) {
    // While one box is open, events for others are ignored, so the lists and the selection cannot
    // change to another box halfway.
    if (isOpen || !e.box) {
        return;
    }
    SetLootItems(e.box);
    OpenPanel();
}

void PanelLoot::SetLootItems(const std::shared_ptr<DropBox>& bag) {
    box = bag;
    SetCurrentLootItems(bag ? bag->items : std::vector<std::shared_ptr<SavePlayerItems>>{});
}

void PanelLoot::SetCurrentLootItems(const std::vector<std::shared_ptr<SavePlayerItems>>& items) {
    setInteractable(TakeAllSelect, false);
    CurrentLootItems.clear();
    // This only drops the references; the cell objects themselves are destroyed in ClosePanel.
    CurrentLootIcons.clear();
    std::shared_ptr<ItemCollection> catalogue = ParseObjects::instance().items();
    for (const std::shared_ptr<SavePlayerItems>& entry : items) {
        if (!entry) {
            continue;
        }
        // The index is the position in CurrentLootItems, not in the list passed in, since null
        // entries are skipped: from {A, null, B}, B gets index 1. CheckSlots looks entries up by
        // this number.
        const int index = static_cast<int>(CurrentLootItems.size());
        CurrentLootItems.push_back(entry);
        eng::GameObject* cell =
            template_ && Content ? eng::Instantiate(*template_, Content->transform()) : nullptr;
        LootItemIconTemplate* icon = cell ? cell->GetComponent<LootItemIconTemplate>() : nullptr;
        if (!icon) {
            if (cell) {
                eng::Destroy(cell);
            }
            eng::Log::warning("PanelLoot \"" + gameObject()->path() +
                              "\": no cell template with a LootItemIconTemplate");
            // An empty reference keeps CurrentLootIcons the same length as CurrentLootItems, so
            // one index serves both. The entry can still be taken without a cell.
            CurrentLootIcons.emplace_back();
            continue;
        }
        cell->setName("Item_" + std::to_string(index));  // one path per entry
        cell->transform()->setLocalScale(eng::Vector3::one());
        cell->SetActive(true);
        std::shared_ptr<ItemTemplate> item =
            catalogue ? catalogue->GetTemplate(entry->itemTemplateId) : nullptr;
        std::shared_ptr<eng::Sprite> sprite = item ? item->GetIcon() : nullptr;
        if (!sprite) {
            // An entry with no template or no icon still gets a cell, with a placeholder named
            // after the item or, failing that, its template id.
            sprite = eng::Sprite::missing("icon/" +
                                          (item ? item->itemName : std::to_string(entry->itemTemplateId)));
        }
        icon->SetItem(sprite, static_cast<float>(entry->itemDurability),
                      item ? static_cast<float>(item->durability()) : 0.0f, entry->itemCount, index);
        CurrentLootIcons.emplace_back(icon);
    }
}

void PanelLoot::OpenPanel() {
    isOpen = true;
    MApplication::pause(true);
    MApplication::fullMenu(true);
    if (Content) {
        // At least one column, as the row count divides by it.
        const int columns = grid ? std::max(1, grid->constraintCount) : 1;
        const int entries = static_cast<int>(CurrentLootItems.size());
        // Division rounded up: 7 entries in 3 columns give (7 + 2) / 3 = 3 rows, and no entries
        // give 0. The content is then made as tall as its rows of cells.
        const int rows = (entries + columns - 1) / columns;
        eng::GridLayoutGroup* layout = Content->gameObject()->GetComponent<eng::GridLayoutGroup>();
        const float cellHeight = layout ? layout->cellSize.y : 0.0f;
        Content->setSizeDelta({0, cellHeight * static_cast<float>(rows)});
    }
    gameObject()->SetActive(true);
    const MyPlayer& player = MyPlayer::instance();
    // Each stack in the inventory counts as one used cell. The estimate starts afresh on every
    // opening and is then adjusted by CheckSlots.
    freeSlots = player.bag.size - static_cast<int>(player.items.Items.size());
    showFreeSlots();
    // Counts one cell per entry and ignores any merging into stacks, so it is stricter than
    // CheckSlots: 5 free cells allow 5 entries, but 6 entries disable the button.
    setInteractable(TakeAllButton, freeSlots - static_cast<int>(CurrentLootItems.size()) >= 0);
    SelectedLootItems.clear();
}

bool PanelLoot::needsCell(const SavePlayerItems& entry) const {
    std::shared_ptr<ItemTemplate> item = entry.itemInfo();
    if (!item) {
        return true;  // it cannot join any stack
    }
    const int have = MyPlayer::instance().items.GetItemCountByTemplateId(item->itemName);
    // At least 1, so that the remainder below never divides by zero.
    const int max = std::max(1, item->max_stack);
    const int room = have <= max ? max - have - entry.itemCount : have % max;
    return room <= 0;
}

void PanelLoot::CheckSlots(int index) {
    // The index comes from outside the class, so it is checked before either list is read.
    if (index < 0 || index >= static_cast<int>(CurrentLootItems.size())) {
        eng::Log::warning("PanelLoot: no entry " + std::to_string(index));
        return;
    }
    const std::shared_ptr<SavePlayerItems>& entry = CurrentLootItems[index];
    LootItemIconTemplate* cell =
        index < static_cast<int>(CurrentLootIcons.size()) ? CurrentLootIcons[index].get() : nullptr;
    // The state before this call decides what the call does. An entry without a cell has no IsOn,
    // so its presence in SelectedLootItems stands in for it.
    const bool wasOn = cell ? cell->IsOn
                            : std::find(SelectedLootItems.begin(), SelectedLootItems.end(), entry) !=
                                  SelectedLootItems.end();
    // Worked out anew both on choosing and on releasing. The amount given back equals the amount
    // taken as long as the player's items have not changed in between.
    const int cells = needsCell(*entry) ? 1 : 0;
    if (wasOn) {
        freeSlots += cells;
        std::erase(SelectedLootItems, entry);
        if (cell) {
            cell->SetOff();
        }
    } else if (freeSlots - cells < 0) {
        // Not enough room: the cell is switched off again and neither the selection nor the
        // estimate changes. With 0 free cells an entry that needs one is refused, while one that
        // needs none still passes.
        if (cell) {
            cell->SetOff();
        }
    } else {
        freeSlots -= cells;
        if (cell) {
            cell->SetOn();
        }
        SelectedLootItems.push_back(entry);
    }
    setInteractable(TakeAllSelect, !SelectedLootItems.empty());
    showFreeSlots();
}

void PanelLoot::showFreeSlots() {
    if (FreeSlotsCount) {
        FreeSlotsCount->setText(Localization::GetText("#FreeSlots") + std::to_string(freeSlots));
    }
}

void PanelLoot::TakeAll() {
    if (!box) {
        return;
    }
    // The bag as it is now, not as it was drawn: entries merged in since are taken too.
    MyPlayer::instance().GetDropBox(box, box->items);
    PlayerSound::TakeItem();
    ClosePanel();
}

void PanelLoot::TakeSelected() {
    if (!box) {
        return;
    }
    // The entries must be handed over before ClosePanel, which clears both the selection and the
    // box.
    MyPlayer::instance().GetDropBox(box, SelectedLootItems);
    PlayerSound::TakeItem();
    ClosePanel();
}

void PanelLoot::ClosePanel() {
    box = nullptr;
    isOpen = false;
    // The cells are found only through this list, so they are destroyed before it is cleared.
    for (const eng::Ref<LootItemIconTemplate>& cell : CurrentLootIcons) {
        if (cell) {
            eng::Destroy(cell->gameObject());
        }
    }
    SelectedLootItems.clear();
    CurrentLootIcons.clear();
    CurrentLootItems.clear();
    gameObject()->SetActive(false);
    // Undoes the pause and the full-menu state set in OpenPanel; the two methods have to stay
    // paired.
    MApplication::pause(false);
    MApplication::fullMenu(false);
    // Raised once the window is hidden and its state is empty, so whoever reacts finds it closed.
    WorldEvents::LootClose();
    // Comes last, when the panel has let go of its entries and icons.
    eng::Resources::UnloadUnusedAssets();
}

}  // namespace Veldrin::Interface::Game
