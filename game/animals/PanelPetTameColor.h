#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/animals/NPCColorEnum.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

class NPCTemplate;

namespace Veldrin::Interface::Game::Pet {

class PanelPetTame;

// One colour of a species in the detail panel: its picture, its cost unless owned, and the tick.
class PanelPetTameColor : public eng::Component {
    ENGINE_COMPONENT(PanelPetTameColor)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelPetTame> panelPetTame;
    eng::Ref<eng::Image> imgIcon;
    eng::Ref<eng::Text> textCost;
    eng::Ref<eng::GameObject> selectIcon;
    bool isBuy = false;
    NPCColorEnum color = NPCColorEnum::NORMAL;

    void Set(const std::shared_ptr<NPCTemplate>& species, int index, NPCColorEnum petColor);
    void UpdateColor(NPCColorEnum petColor);
    void Click();
    void Hide();
};

}  // namespace Veldrin::Interface::Game::Pet
