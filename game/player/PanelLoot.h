#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class GridLayoutGroup;
class RectTransform;
class Text;
}  // namespace eng
class DropBox;
class EventLootOpenBox;
class SavePlayerItems;

namespace Veldrin::Interface::Game {

class LootItemIconTemplate;

// The loot window: the entries of one loot bag on the ground, to take all of them or a chosen part.
// It pauses the game while open and estimates the bag cells left free as entries are chosen; the
// estimate is advisory, the inventory rules decide what fits when the entries are taken.
class PanelLoot : public eng::Component {
    ENGINE_COMPONENT(PanelLoot)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::GridLayoutGroup> grid;
    eng::Ref<eng::RectTransform> Content;
    std::vector<std::shared_ptr<SavePlayerItems>> CurrentLootItems;
    std::vector<eng::Ref<LootItemIconTemplate>> CurrentLootIcons;
    eng::Ref<eng::Text> FreeSlotsCount;
    int freeSlots = 0;
    eng::Ref<eng::GameObject> template_;
    eng::Ref<eng::Button> TakeAllButton;
    eng::Ref<eng::Button> TakeAllSelect;
    std::vector<std::shared_ptr<SavePlayerItems>> SelectedLootItems;
    std::shared_ptr<DropBox> box;
    bool isOpen = false;

    // Called by the HUD root when it is created.
    void Init();
    void OpenPanel();
    void ClosePanel();
    void SetLootItems(const std::shared_ptr<DropBox>& bag);
    void SetCurrentLootItems(const std::vector<std::shared_ptr<SavePlayerItems>>& items);
    // A cell's toggle changed: chooses or releases entry `index` against the free-cell estimate.
    void CheckSlots(int index);
    void TakeAll();
    void TakeSelected();

    void OnDestroy() override;

private:
    void OnLootOpenBox(EventLootOpenBox& e);
    void showFreeSlots();
    // Whether entry `entry` would take a bag cell of its own.
    bool needsCell(const SavePlayerItems& entry) const;
    bool listening_ = false;
};

}  // namespace Veldrin::Interface::Game
