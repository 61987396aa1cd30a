/*
 * Ties a recipe cell's toggle, icon and count to the recipe in myItem. SetTemplate fills or
 * empties the cell but loads no picture; UpdateCount does that, so it has to follow before the
 * icon shows. Turning the toggle on leads through BtnClick to the window's SelectItem.
 */
#include "game/world/PanelCraftSlotTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"
#include "game/core/RecipeTemplate.h"
#include "game/player/MyPlayer.h"
#include "game/world/PanelCraft.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Craft::PanelCraftSlotTemplate,
                                Veldrin::Interface::SlotTemplate, "PanelCraftSlotTemplate")

namespace Veldrin::Interface::Game::Craft {

void PanelCraftSlotTemplate::reflect(eng::Reflector& r) {
    r.field("panelcraft", &PanelCraftSlotTemplate::panelcraft)
        .method("BtnClick", &PanelCraftSlotTemplate::BtnClick)
        .method("UpdateCount", &PanelCraftSlotTemplate::UpdateCount);
}

void PanelCraftSlotTemplate::BtnClick() {
    eng::Toggle* toggle = thisToogle();
    // The state is checked so that a toggle going off selects nothing. An empty cell, or one not
    // yet given its window, is ignored as well.
    if (toggle && toggle->isOn() && panelcraft && myItem) {
        panelcraft->SelectItem(myItem);
    }
}

void PanelCraftSlotTemplate::Select() {
    eng::Toggle* toggle = thisToogle();
    if (!toggle) {
        return;
    }
    // Setting a toggle that is already on would change nothing, so the handler is called directly
    // to select the recipe again.
    if (toggle->isOn()) {
        BtnClick();
    } else {
        toggle->setIsOn(true);
    }
}

void PanelCraftSlotTemplate::UpdateCount() {
    if (!myItem) {
        return;
    }
    LoadImage();
    const int owned = MyPlayer::instance().items.GetItemCountByTemplateId(myItem->recipe_name);
    if (owned > 0) {
        SetCount(owned);
    } else {
        SetCount(false);
    }
}

void PanelCraftSlotTemplate::HideIcon() {
    SlotTemplate::HideIcon();
    SetToogleInteractable(false);
    // With the recipe gone, BtnClick, UpdateCount and the page's search by name all pass this cell
    // over.
    myItem.reset();
}

void PanelCraftSlotTemplate::SetTemplate(std::shared_ptr<RecipeTemplate> recipe) {
    if (!recipe) {
        HideIcon();
        return;
    }
    myItem = std::move(recipe);
    SetToogleInteractable(true);
}

void PanelCraftSlotTemplate::LoadImage() {
    if (!myItem) {
        return;
    }
    std::shared_ptr<eng::Sprite> icon = myItem->GetIcon();
    SetSprite(icon ? icon : eng::Sprite::missing("icon/" + myItem->recipe_name));
}

void PanelCraftSlotTemplate::HideImage() {
    if (imgIcon) {
        // myItem is kept, so a later UpdateCount can load the same icon again.
        imgIcon->setSprite(nullptr);
    }
}

void PanelCraftSlotTemplate::FadeIcon(float alpha) {
    if (!imgIcon) {
        return;
    }
    // A fade still running would go on writing the opacity against the new one, so it is ended
    // first.
    eng::Tweens::Kill(*imgIcon);
    eng::UiTweens::Fade(*imgIcon, alpha, 0.5f).SetUpdate(eng::TimeKind::Real);
}

}  // namespace Veldrin::Interface::Game::Craft
