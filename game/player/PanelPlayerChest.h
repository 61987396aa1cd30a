#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/PlayerItemsTemplate.h"

class EventPlayerChestOpen;
class SavePlayerItems;

namespace Veldrin::Interface::Game::PlayerChest {

class PanelPlayerChestLeft;
class PanelPlayerChestRight;

// The chest window: the bag on the left, the open chest on the right; a tap moves a whole stack to
// the other side when it fits there. It covers the screen but the game keeps running.
class PanelPlayerChest : public eng::Component {
    ENGINE_COMPONENT(PanelPlayerChest)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelPlayerChestLeft> left;
    eng::Ref<PanelPlayerChestRight> right;
    int id = 0;  // the open chest's building id

    // Called by the HUD root when it is created.
    void Init();
    void Show();
    void Hide();
    void ShowItems();
    // Each move checks the stack (or record) against the bag and the chest as they are now: a cell
    // drawn before a change moves nothing that is no longer there.
    void ToChest(const ItemStack& stack);
    void ToInventory(const std::shared_ptr<SavePlayerItems>& record);

    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnPlayerChestOpen(EventPlayerChestOpen& e);
    bool listening_ = false;
};

}  // namespace Veldrin::Interface::Game::PlayerChest
