/*
 * Fills one cell of the egg information list from a currency or item line and passes its click to
 * the owning panel. Each Set stores the picture, name and description in the cell, clears the
 * selection mark and switches the cell on, so a reused cell starts unselected. The stored values
 * stay in the cell for whoever shows its details later.
 */
#include "game/economy/PanelRouletteEggInfoTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "game/core/Balance.h"
#include "game/core/ItemTemplate.h"
#include "game/core/MyLoad.h"
#include "game/economy/PanelRouletteEggInfo.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"

ENGINE_REGISTER_COMPONENT(PanelRouletteEggInfoTemplate, eng::Component)

void PanelRouletteEggInfoTemplate::reflect(eng::Reflector& r) {
    r.field("imgIcon", &PanelRouletteEggInfoTemplate::imgIcon)
        .field("Select", &PanelRouletteEggInfoTemplate::Select)
        .field("panelEggInfo", &PanelRouletteEggInfoTemplate::panelEggInfo)
        .method("BtnClick", &PanelRouletteEggInfoTemplate::BtnClick);
}

void PanelRouletteEggInfoTemplate::Set(const ShopTemplateActionsMoney& line) {
    mySprite = MyLoad::GetIcon(line.currency);
    if (imgIcon) {
        imgIcon->sprite = mySprite;
    }
    myName = Balance::GetNameLocalization(line.currency);
    myDescription = Balance::GetDescriptionLocalization(line.currency);
    mySelect(false);
    gameObject()->SetActive(true);
}

void PanelRouletteEggInfoTemplate::Set(const ShopTemplateActionsItems& line) {
    // With no definition the block is skipped, but the cell is still unmarked and switched on
    // below.
    if (const std::shared_ptr<ItemTemplate> definition = line.itemInfo()) {
        mySprite = definition->GetIcon();
        if (imgIcon) {
            imgIcon->sprite = mySprite;
        }
        myName = definition->GetNameLocalization();
        myDescription = definition->GetDescriptionLocalization();
    }
    mySelect(false);
    gameObject()->SetActive(true);
}

void PanelRouletteEggInfoTemplate::Hide() {
    if (imgIcon) {
        // Only the drawn image is dropped; mySprite, myName and myDescription stay until a later
        // Set replaces them.
        imgIcon->sprite = nullptr;
    }
    gameObject()->SetActive(false);
}

void PanelRouletteEggInfoTemplate::BtnClick() {
    if (panelEggInfo) {
        panelEggInfo->SelectItem(this);
        // Marked after the panel's call, so this cell ends up marked even if SelectItem clears
        // marks.
        mySelect(true);
    }
}

void PanelRouletteEggInfoTemplate::mySelect(bool selected) {
    if (Select) {
        Select->SetActive(selected);
    }
}
