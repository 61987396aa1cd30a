/*
 * Drives the chest window and moves stacks between the bag and the chest named by `id`. An open
 * event stores the id and shows the window, and both sides are drawn from the player model. A tap
 * on a cell comes back here as ToChest or ToInventory, which check the source, then the room at
 * the destination, then move the whole stack and redraw both sides. A refused move changes neither
 * side.
 */
#include "game/player/PanelPlayerChest.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/core/MApplication.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SavePlayerItems.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelPlayerChestLeft.h"
#include "game/player/PanelPlayerChestRight.h"
#include "game/player/PlayerItemsColection.h"
#include "game/quests/ActionEntityWhereFromTake.h"
#include "game/quests/ActionReports.h"
#include "game/world/DropBox.h"
#include "game/world/WorldEventRecords.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::PlayerChest::PanelPlayerChest, eng::Component,
                                "PanelPlayerChest")

namespace Veldrin::Interface::Game::PlayerChest {

void PanelPlayerChest::reflect(eng::Reflector& r) {
    r.field("left", &PanelPlayerChest::left)
        .field("right", &PanelPlayerChest::right)
        .field("id", &PanelPlayerChest::id)
        .method("Init", &PanelPlayerChest::Init)
        .method("Show", &PanelPlayerChest::Show)
        .method("Hide", &PanelPlayerChest::Hide)
        .method("ShowItems", &PanelPlayerChest::ShowItems);
}

void PanelPlayerChest::Init() {
    Events::instance().AddListener(this, &PanelPlayerChest::OnPlayerChestOpen);
    // Tells OnDestroy that there is a listener to remove; a window destroyed without Init has
    // none.
    listening_ = true;
}

void PanelPlayerChest::OnDestroy() {
    if (listening_) {
        Events::instance().RemoveListener(this, &PanelPlayerChest::OnPlayerChestOpen);
    }
}

void PanelPlayerChest::OnPlayerChestOpen(EventPlayerChestOpen& e) {
    // Stored before Show, because the redraw passes this id to the chest side.
    id = e.id;
    Show();
}

void PanelPlayerChest::Show() {
    MApplication::fullMenu(true);
    if (gameObject()->activeSelf()) {
        ShowItems();  // already open: a second chest event redraws for the new id
    }
    // For a closed window this triggers OnEnable, which draws the items. On an open one it changes
    // nothing, hence the direct redraw above.
    gameObject()->SetActive(true);
}

void PanelPlayerChest::OnEnable() {
    ShowItems();
}

void PanelPlayerChest::ShowItems() {
    if (left) {
        left->ShowItems();
    }
    if (right) {
        // The right side looks its chest up by its own id, so it has to be given the current one
        // before it draws.
        right->id = id;
        right->ShowItems();
    }
}

void PanelPlayerChest::ToChest(const ItemStack& stack) {
    MyPlayer& player = MyPlayer::instance();
    if (!stack ||
        std::find(player.items.Items.begin(), player.items.Items.end(), stack) == player.items.Items.end()) {
        eng::Log::warning("PanelPlayerChest: the tapped stack is no longer in the bag; nothing moved");
        ShowItems();
        return;
    }
    // The chest keeps save records, not live stacks, so the stack is converted first and the room
    // check is made on the very record that would be stored.
    const std::shared_ptr<SavePlayerItems> record = PlayerItemsColection::ItemFoSave(*stack);
    if (!record || !player.playerChest.CheckAdd(id, *record)) {
        return;
    }
    player.playerChest.Add(id, *record);
    // The stack leaves the bag only after the chest has its record, so every early return above
    // leaves the bag untouched.
    player.DeleteItem(stack);
    // Kept last: `stack` may refer to the tapped cell's own myItem, which the redraw overwrites or
    // clears, so it must not be read afterwards.
    ShowItems();
}

void PanelPlayerChest::ToInventory(const std::shared_ptr<SavePlayerItems>& record) {
    MyPlayer& player = MyPlayer::instance();
    const std::shared_ptr<DropBox> chest = player.playerChest.Get(id);
    // Compares shared pointers, so it looks for this very record; another record with the same
    // item and count does not match.
    if (!record || std::find(chest->items.begin(), chest->items.end(), record) == chest->items.end()) {
        eng::Log::warning("PanelPlayerChest: the tapped record is no longer in chest " + std::to_string(id) +
                          "; nothing moved");
        ShowItems();
        return;
    }
    // Room is checked before the chest gives anything up, so a full bag leaves the record where it
    // is.
    if (!player.CheckAddItem(record->itemTemplateId, record->itemCount)) {
        return;
    }
    // The chest lets go of the record before the bag takes it: nothing the add raises can find it in
    // both places.
    player.playerChest.Delete(id, record);
    // A named local, so it lives until the function returns and is in place while AddItem runs. As
    // an unnamed temporary it would be gone before that call.
    const Veldrin::Incendent::ActionReports::ItemSource source(
        Veldrin::Incendent::ActionReports::Named<Veldrin::Incendent::ActionEntityWhereFromTake>("Chest"));
    player.AddItem(record, "Chest");
    // As in ToChest, the redraw can replace the handle that `record` refers to, so nothing may use
    // it after this.
    ShowItems();
}

void PanelPlayerChest::Hide() {
    // Both sides drop their stacks and records, so a hidden window keeps no hold on items that
    // change later.
    if (left) {
        left->Clear();
    }
    if (right) {
        right->Clear();
    }
    MApplication::fullMenu(false);
    // The window is already inactive when LootClose is called, so whatever reacts to it finds the
    // window closed.
    gameObject()->SetActive(false);
    WorldEvents::LootClose();
}

}  // namespace Veldrin::Interface::Game::PlayerChest
