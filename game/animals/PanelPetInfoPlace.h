#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

class NPCTemplate;

namespace Veldrin::Interface::Game::Pet {

class PanelPetTame;

// Where a species that hatches from eggs can be found.
class PanelPetInfoPlace : public eng::Component {
    ENGINE_COMPONENT(PanelPetInfoPlace)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelPetTame> panel;
    eng::Ref<eng::Text> textName;

    void Show(const std::shared_ptr<NPCTemplate>& species);
    void Hide();
};

}  // namespace Veldrin::Interface::Game::Pet
