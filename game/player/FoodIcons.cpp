/*
 * Keeps one food's count, label and tint in step with the bag, and hands the icon to PanelFood
 * when a pointer enters it. OnEnable refreshes all of these through UpdateFoodIcon. The enter and
 * exit handlers then work from the stored FoodCount without asking the bag again, so a change in
 * the bag goes unnoticed here until the next refresh.
 */
#include "game/player/FoodIcons.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelFood.h"

ENGINE_REGISTER_COMPONENT(FoodIcons, eng::Component)

void FoodIcons::reflect(eng::Reflector& r) {
    r.field("FoodName", &FoodIcons::FoodName)
        .field("FoodImage", &FoodIcons::FoodImage)
        .field("FoodCount", &FoodIcons::FoodCount)
        .field("textFoodCount", &FoodIcons::textFoodCount)
        .field("Select", &FoodIcons::Select)
        .field("disableColor", &FoodIcons::disableColor)
        .field("enableColor", &FoodIcons::enableColor);
    r.method("FoodIconEnter", &FoodIcons::FoodIconEnter)
        .method("FoodIconExit", &FoodIcons::FoodIconExit)
        .method("UpdateFoodIcon", &FoodIcons::UpdateFoodIcon);
}

void FoodIcons::UpdateCount() {
    FoodCount = MyPlayer::instance().items.GetItemCountByTemplateId(FoodName);
}

void FoodIcons::UpdateFoodIcon() {
    UpdateCount();
    if (textFoodCount) {
        textFoodCount->setText(std::to_string(FoodCount));
    }
    if (FoodImage) {
        FoodImage->color = FoodCount != 0 ? enableColor : disableColor;
    }
}

void FoodIcons::FoodIconEnter() {
    if (FoodCount <= 0) {
        return;
    }
    if (Select) {
        Select->SetActive(true);
    }
    if (PanelFood* panel = PanelFood::instance()) {
        panel->CurrentFood = eng::Ref<FoodIcons>(this);
    }
}

// Hides the frame and no more: PanelFood's CurrentFood stays as FoodIconEnter set it, so the
// choice stands after the pointer has left.
void FoodIcons::FoodIconExit() {
    if (FoodCount > 0 && Select) {
        Select->SetActive(false);
    }
}

void FoodIcons::OnEnable() {
    UpdateFoodIcon();
}

void FoodIcons::OnPointerEnter(eng::PointerEventData&) {
    FoodIconEnter();
}
