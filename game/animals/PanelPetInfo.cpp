/*
 * Shows a species' encyclopedia page and sizes its scroll area to the description. Show fills in
 * the texts and lays the page out at once, and LateUpdate repeats the layout one time. Hide
 * returns to the pet window through the owning panel.
 */
#include "game/animals/PanelPetInfo.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/animals/DinoBase.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelPetTame.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPetInfo, eng::Component, "PanelPetInfo")

namespace Veldrin::Interface::Game::Pet {

namespace {

void setText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) {
        text->setText(value);
    }
}

}  // namespace

void PanelPetInfo::reflect(eng::Reflector& r) {
    r.field("panel", &PanelPetInfo::panel)
        .field("rectContent", &PanelPetInfo::rectContent)
        .field("rectContentDown", &PanelPetInfo::rectContentDown)
        .field("textName", &PanelPetInfo::textName)
        .field("textTimeExistence", &PanelPetInfo::textTimeExistence)
        .field("textLenght", &PanelPetInfo::textLenght)
        .field("textHeight", &PanelPetInfo::textHeight)
        .field("textWeight", &PanelPetInfo::textWeight)
        .field("textInfo", &PanelPetInfo::textInfo)
        .method("Hide", &PanelPetInfo::Hide);
}

// The page is activated before the species is checked, so a null species opens it with the earlier
// texts.
void PanelPetInfo::Show(const std::shared_ptr<NPCTemplate>& species) {
    gameObject()->SetActive(true);
    if (!species) {
        return;
    }
    // Text keys are built from the species name: one named Raptor would read #RaptorLength,
    // #RaptorInfo and so on.
    const std::string key = "#" + species->name;
    setText(textName, species->GetNameLocalization());
    setText(textTimeExistence, DinoBase::GetText(key + "TimeExistence"));
    setText(textLenght, DinoBase::GetText(key + "Length"));
    setText(textHeight, DinoBase::GetText(key + "Height"));
    setText(textWeight, DinoBase::GetText(key + "Weight"));
    setText(textInfo, DinoBase::GetText(key + "Info"));
    Layout();
    // Once more after the text engine has measured the new words.
    isUpdate = true;
}

// Activates the pet window as well as closing the page, so a caller that wants the window hidden
// must hide it afterwards.
void PanelPetInfo::Hide() {
    if (panel && panel->panelPetWindow) {
        panel->panelPetWindow->SetActive(true);
    }
    gameObject()->SetActive(false);
}

void PanelPetInfo::LateUpdate() {
    if (isUpdate) {
        // The flag is dropped first, so one Show leads to a single extra layout.
        isUpdate = false;
        Layout();
    }
}

// The description's block grows to its text, and the scroll content to the block plus a line.
void PanelPetInfo::Layout() {
    if (!rectContent || !rectContentDown || !textInfo) {
        return;
    }
    // With a preferred height of 200 and a font size of 20, the block becomes 200 high at y = -100
    // and the content 220. Setting the content's y to 0 also undoes earlier scrolling.
    const float height = textInfo->preferredHeight();
    const eng::Vector2 down = rectContentDown->sizeDelta();
    rectContentDown->setSizeDelta({down.x, height});
    rectContentDown->setAnchoredPosition({rectContentDown->anchoredPosition().x, -height / 2});
    rectContent->setSizeDelta({down.x, height + static_cast<float>(textInfo->fontSize)});
    rectContent->setAnchoredPosition({rectContent->anchoredPosition().x, 0});
}

}  // namespace Veldrin::Interface::Game::Pet
