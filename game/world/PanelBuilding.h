#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/WeaponType.h"
#include "game/player/PlayerItemsTemplate.h"

namespace eng {
class RectTransform;
class Toggle;
}  // namespace eng

class BuildScript;
class EventItemDelete;
class EventItemUpdateCount;
class JoystickController;

namespace Veldrin::Interface::Game::Building {

class PanelBuildingSlotTemplate;

// The strip of buildable items shown in build mode: four category tabs and one slot per building item
// the player carries. Choosing a slot starts placing that piece.
class PanelBuilding : public eng::Component {
    ENGINE_COMPONENT(PanelBuilding)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float TemplateWidth = 40;

    eng::Ref<BuildScript> buildScript;
    eng::Ref<JoystickController> joystick;
    eng::Ref<eng::RectTransform> panelContentRectTransform;
    eng::Ref<eng::RectTransform> panelTemplateRectTransform;
    std::vector<WeaponType> selectTypes{WeaponType::BuildingsWood, WeaponType::BuildingsStone,
                                        WeaponType::BuildingsInterior, WeaponType::BuildingsOther};
    WeaponType selectType = WeaponType::BuildingsWood;
    std::vector<eng::Ref<eng::Toggle>> toggleGroup;
    std::vector<eng::Ref<PanelBuildingSlotTemplate>> childObject;
    std::vector<ItemStack> selectItems;

    // The panel in the loaded scenes, shown or hidden; null when none.
    static PanelBuilding* instance();

    // Opens build mode placing the stack's building item.
    void Show(const ItemStack& item);
    void SetBuildType(const std::string& name);
    // Shows the tab whose toggle is on.
    void SetSelectType();
    // Turns the tabs to `type`.
    void SetSelectType(WeaponType type);
    void SetChild();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Slot `index`, with the missing ones copied from the slot model first; null without a model.
    PanelBuildingSlotTemplate* slot(std::size_t index);
    void OnItemUpdateCount(EventItemUpdateCount& e);
    void OnItemDelete(EventItemDelete& e);
};

}  // namespace Veldrin::Interface::Game::Building
