#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

namespace Veldrin::Interface::Game::Pet {

class PanelPetTame;
class PanelPetTemplate;

// The pet tab's list of species, with the selected one shown in the detail panel.
class PanelPet : public eng::Component {
    ENGINE_COMPONENT(PanelPet)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float TemplateHight = 60;

    eng::Ref<eng::RectTransform> content;
    eng::Ref<eng::GameObject> rowTemplate;
    eng::Ref<PanelPetTame> panelPetTame;
    std::vector<eng::Ref<PanelPetTemplate>> childObject;
    bool isInit = false;
    int selectSlot = 0;

    // Builds the rows once, refreshes them and loads their icons.
    void UpdateAll();
    // Refreshes the rows and selects the remembered one again.
    void UpdateChild();
    void SelectSlot(int index);
    void SelectSlotByName(const std::string& speciesName);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Veldrin::Interface::Game::Pet
