#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
}  // namespace eng

namespace Veldrin::Building {
class BuildBlock;
}  // namespace Veldrin::Building
class EventLootClose;

// On a placed chest piece: opens the lid, announces which chest was opened a second later, and closes
// the lid when the chest window (or the loot window) closes.
class PlayerChest : public eng::Component {
    ENGINE_COMPONENT(PlayerChest)
public:
    static void reflect(eng::Reflector& r);

    // The delay between the lid starting to open and the chest window being asked for.
    static constexpr float kOpenDelay = 1;

    void Open();
    void Close();
    // Raises EventPlayerChestOpen with the piece's building id.
    void OpenChest();

    void OnDisable() override;

    // The piece's building id, 0 without a building piece.
    int buildingId();

private:
    void OnLootClose(EventLootClose& e);
    eng::Animator* animator();

    eng::Ref<eng::Animator> animator_;
    eng::Ref<Veldrin::Building::BuildBlock> block_;
};
