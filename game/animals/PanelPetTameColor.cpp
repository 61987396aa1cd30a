/*
 * Shows one entry of a species' colour list and hands a click on it to the detail panel. Set picks
 * the entry by index and copies its colour and ownership into the row. After that UpdateColor can
 * move the tick alone, and Click passes the stored colour to the panel's SetColor.
 */
#include "game/animals/PanelPetTameColor.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelPetTame.h"
#include "game/player/MyPlayer.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPetTameColor, eng::Component,
                                "PanelPetTameColor")

namespace Veldrin::Interface::Game::Pet {

void PanelPetTameColor::reflect(eng::Reflector& r) {
    r.field("panelPetTame", &PanelPetTameColor::panelPetTame)
        .field("imgIcon", &PanelPetTameColor::imgIcon)
        .field("textCost", &PanelPetTameColor::textCost)
        .field("selectIcon", &PanelPetTameColor::selectIcon)
        .method("Click", &PanelPetTameColor::Click);
}

void PanelPetTameColor::Set(const std::shared_ptr<NPCTemplate>& species, int index, NPCColorEnum petColor) {
    gameObject()->SetActive(true);
    // A null species or an index outside the list, such as 3 with three colours, switches the row
    // off again.
    if (!species || index < 0 || index >= static_cast<int>(species->tame.colors.size())) {
        Hide();
        return;
    }
    const NPCTemplateTameColor& offer = species->tame.colors[static_cast<std::size_t>(index)];
    color = offer.color;
    isBuy = MyPlayer::instance().petCollection.isBuyColor(species->name, color);
    if (imgIcon) {
        // A species' own colours are its own: the skin's swatch for them is one colour for every
        // species alike, so they show as its picture in them.
        std::shared_ptr<eng::Sprite> icon =
            color == NPCColorEnum::NORMAL ? species->GetColorSprite(color) : nullptr;
        // The skin's swatch also stands in when the species has no picture for NORMAL.
        imgIcon->setSprite(icon ? std::move(icon) : species->GetColorSkin(color));
    }
    // Compares with the color field, so it has to run after the assignment above.
    UpdateColor(petColor);
    if (textCost) {
        textCost->setText(std::to_string(offer.cost));
        textCost->gameObject()->SetActive(!isBuy);
    }
}

void PanelPetTameColor::UpdateColor(NPCColorEnum petColor) {
    if (selectIcon) {
        selectIcon->SetActive(petColor == color);
    }
}

void PanelPetTameColor::Click() {
    if (panelPetTame) {
        panelPetTame->SetColor(color);
    }
}

// The color and isBuy fields keep their values; Set switches the row back on.
void PanelPetTameColor::Hide() {
    if (imgIcon) {
        imgIcon->setSprite(nullptr);
    }
    gameObject()->SetActive(false);
}

}  // namespace Veldrin::Interface::Game::Pet
