/*
 * Fills one reward row from a money or an item line and keeps the name, description and sprite
 * that the window copies into its detail area when the row is selected. A click goes to the window
 * first, which darkens the previously selected row, and then lights this one.
 */
#include "game/economy/PanelRouletteDayAwardInfoTemplate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/core/ItemTemplate.h"
#include "game/core/MyLoad.h"
#include "game/economy/PanelRouletteDayAwardInfo.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"

ENGINE_REGISTER_COMPONENT(PanelRouletteDayAwardInfoTemplate, eng::Component)

void PanelRouletteDayAwardInfoTemplate::reflect(eng::Reflector& r) {
    r.field("panelAwardInfo", &PanelRouletteDayAwardInfoTemplate::panelAwardInfo)
        .field("Select", &PanelRouletteDayAwardInfoTemplate::Select)
        .field("imgIcon", &PanelRouletteDayAwardInfoTemplate::imgIcon)
        .field("textCount", &PanelRouletteDayAwardInfoTemplate::textCount)
        .method("BtnClick", &PanelRouletteDayAwardInfoTemplate::BtnClick);
}

void PanelRouletteDayAwardInfoTemplate::Set(const ShopTemplateActionsItems& line) {
    if (std::shared_ptr<ItemTemplate> item = line.itemInfo()) {
        mySprite = item->GetIcon();
        SetIcon(mySprite);
        myName = item->GetNameLocalization();
        myDescription = item->GetDescriptionLocalization();
    }
    SetCount(line.amount);
    // Hide deactivates the row, so each Set has to activate it again before a reused row can be
    // seen.
    gameObject()->SetActive(true);
}

void PanelRouletteDayAwardInfoTemplate::Set(const ShopTemplateActionsMoney& line) {
    // A money line needs no item lookup: its icon, name and description all come from the
    // currency.
    mySprite = MyLoad::GetIcon(line.currency);
    SetIcon(mySprite);
    SetCount(line.amount);
    gameObject()->SetActive(true);
    myName = Balance::GetNameLocalization(line.currency);
    myDescription = Balance::GetDescriptionLocalization(line.currency);
}

void PanelRouletteDayAwardInfoTemplate::SetIcon(std::shared_ptr<eng::Sprite> sprite) {
    if (imgIcon) {
        imgIcon->setSprite(std::move(sprite));
    }
}

void PanelRouletteDayAwardInfoTemplate::SetCount(int count) {
    if (textCount) {
        textCount->setText(std::to_string(count));
    }
}

void PanelRouletteDayAwardInfoTemplate::Hide() {
    // Only the image lets go of the icon; mySprite, myName and myDescription stay until a later
    // Set replaces them.
    SetIcon(nullptr);
    gameObject()->SetActive(false);
}

void PanelRouletteDayAwardInfoTemplate::BtnClick() {
    if (panelAwardInfo) {
        // The window must run first. If this row is already the selected one, SelectItem darkens
        // it, and the mySelect(true) below lights it again; the other order would leave it dark.
        panelAwardInfo->SelectItem(this);
    }
    mySelect(true);
}

void PanelRouletteDayAwardInfoTemplate::mySelect(bool selected) {
    if (Select) {
        Select->SetActive(selected);
    }
}
