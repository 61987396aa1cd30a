#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
class Template;
}  // namespace eng

class DropBox;
class EventDropItem;
class EventPlayerDropItem;
class SavePlayerItems;

// On the region scene: turns drop requests into loot-bag records at the player, and bag records into
// bag objects on the ground.
class DropItems : public eng::Component {
    ENGINE_COMPONENT(DropItems)
public:
    static void reflect(eng::Reflector& r);

    static constexpr const char* kBoxTemplate = "prefab/SimpleDropBox";

    // The bag model; the pixel world's "-Low" form.
    std::shared_ptr<eng::Template> Box;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Files the entries one unit ahead of and one above the player. False (nothing filed) for no list
    // or while the region has no player.
    bool DropOverload(const std::vector<std::shared_ptr<SavePlayerItems>>* items);
    // The bag's object on the ground, or at its recorded position while the player is in the water.
    // A fresh drop that would land more than 2 units from the player lands at the player; a bag put
    // back by a load stays where it was recorded, wherever the player now stands.
    eng::GameObject* SetBox(const std::shared_ptr<DropBox>& box);

private:
    // While a drop is being filed: the bag announced now is a fresh one.
    bool filing_ = false;

    void OnPlayerDropItem(EventPlayerDropItem& e);
    void OnDropItem(EventDropItem& e);
};
