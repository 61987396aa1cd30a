/*
 * Opens and closes the side menu and sends its buttons to the in-game menu. BtnClick reads isShow
 * to pick Show or Hide, and both change the flag first and then let showState play the animation
 * and swap the button's picture. The tab buttons leave isShow alone, so opening a tab does not
 * fold the menu.
 */
#include "game/player/PanelSliderMenu.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/player/HudMenu.h"

ENGINE_REGISTER_COMPONENT(PanelSliderMenu, eng::Component)

void PanelSliderMenu::reflect(eng::Reflector& r) {
    r.field("imgBtn", &PanelSliderMenu::imgBtn)
        .field("spriteOpen", &PanelSliderMenu::spriteOpen)
        .field("spriteClose", &PanelSliderMenu::spriteClose)
        .field("isShow", &PanelSliderMenu::isShow);
    r.method("BtnClick", &PanelSliderMenu::BtnClick)
        .method("Show", &PanelSliderMenu::Show)
        .method("Hide", &PanelSliderMenu::Hide)
        .method("OpenShop", &PanelSliderMenu::OpenShop)
        .method("OpenPet", &PanelSliderMenu::OpenPet)
        .method("OpenCraft", &PanelSliderMenu::OpenCraft)
        .method("OpenInventory", &PanelSliderMenu::OpenInventory)
        .method("OpenSettings", &PanelSliderMenu::OpenSettings)
        .method("OpenMap", &PanelSliderMenu::OpenMap);
}

void PanelSliderMenu::Start() {
    // The animator is looked up on this object and is not among the reflected fields. Until Start
    // has run, Show and Hide change only the flag and the picture.
    anim = eng::Ref<eng::Animator>(GetComponent<eng::Animator>());
}

void PanelSliderMenu::BtnClick() {
    // The flag alone decides, and Start plays no state, so the loaded isShow has to agree with the
    // look the menu starts in.
    if (isShow) {
        Hide();
    } else {
        Show();
    }
}

void PanelSliderMenu::showState(const char* state, const std::shared_ptr<eng::Sprite>& picture) {
    if (anim) {
        anim->Play(state);
    }
    if (imgBtn) {
        imgBtn->setSprite(picture);
    }
}

void PanelSliderMenu::Show() {
    isShow = true;
    showState("Open", spriteOpen);
}

void PanelSliderMenu::Hide() {
    isShow = false;
    showState("Close", spriteClose);
}

void PanelSliderMenu::OpenShop() {
    // The page view is reported only when OpenMenuTab returns true.
    if (OpenMenuTab(OptionTabs::Shop)) {
        ReportShopPageView("OTHER_TAB");
    }
}

void PanelSliderMenu::OpenPet() {
    OpenMenuTab(OptionTabs::Pet);
}

void PanelSliderMenu::OpenCraft() {
    OpenMenuTab(OptionTabs::Craft);
}

void PanelSliderMenu::OpenMap() {
    OpenMenuTab(OptionTabs::Map);
}

void PanelSliderMenu::OpenInventory() {
    OpenMenuTab(OptionTabs::Bag);
}

void PanelSliderMenu::OpenSettings() {
    OpenMenuTab(OptionTabs::Settings);
}
