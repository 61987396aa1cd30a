#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class NPCTemplate;

namespace Veldrin::Interface::Game::Pet {

// The items a species takes to tame or revive, what the bag holds of them, and the buy buttons.
class PanelPetTameBuy : public eng::Component {
    ENGINE_COMPONENT(PanelPetTameBuy)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Button> btnBuy, btnBuyWithoutEgg;
    eng::Ref<eng::Text> textStatus, textStatus2, textCount;
    eng::Ref<eng::Image> iconItem;

    // The items needed: to revive a tamed species, to tame any other.
    static int Needed(const NPCTemplate& species);
    void Set(const std::shared_ptr<NPCTemplate>& species);
    void Hide();
};

}  // namespace Veldrin::Interface::Game::Pet
