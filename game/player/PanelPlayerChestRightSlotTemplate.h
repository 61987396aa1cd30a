#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/player/SlotTemplate.h"

class SavePlayerItems;

namespace Veldrin::Interface::Game::PlayerChest {

class PanelPlayerChest;

// A chest cell of the chest window; a tap takes its whole record into the bag.
class PanelPlayerChestRightSlotTemplate : public Veldrin::Interface::SlotTemplate {
    ENGINE_COMPONENT(PanelPlayerChestRightSlotTemplate)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelPlayerChest> panelPlayerChest;
    std::shared_ptr<SavePlayerItems> myItem;

    void SetItem(const std::shared_ptr<SavePlayerItems>& record);
    // Also makes the button not interactable and forgets the record.
    void HideIcon() override;
    void BtnClick();
};

}  // namespace Veldrin::Interface::Game::PlayerChest
