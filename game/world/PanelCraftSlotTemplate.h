#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/player/SlotTemplate.h"

class RecipeTemplate;

namespace Veldrin::Interface::Game::Craft {

class PanelCraft;

// One recipe cell of a craft page: the product's icon, how many of it the bag holds, and a toggle
// that selects the recipe.
class PanelCraftSlotTemplate : public SlotTemplate {
    ENGINE_COMPONENT(PanelCraftSlotTemplate)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelCraft> panelcraft;
    std::shared_ptr<RecipeTemplate> myItem;

    // The toggle's handler: a cell turned on selects its recipe in the window.
    void BtnClick();
    // Turns the toggle on, or selects again when it is on already.
    void Select();
    void UpdateCount();
    // Also makes the toggle inert and forgets the recipe.
    void HideIcon() override;
    // None empties the cell.
    void SetTemplate(std::shared_ptr<RecipeTemplate> recipe);
    void LoadImage();
    void HideImage();
    // The icon's opacity eases to `alpha` over half a second of real time.
    void FadeIcon(float alpha);
};

}  // namespace Veldrin::Interface::Game::Craft
