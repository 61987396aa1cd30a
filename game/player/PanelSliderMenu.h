#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Image;
class Sprite;
}  // namespace eng

// The HUD's collapsible side menu: a toggle that opens and closes it, and buttons that open tabs of
// the in-game menu.
class PanelSliderMenu : public eng::Component {
    ENGINE_COMPONENT(PanelSliderMenu)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> imgBtn;
    std::shared_ptr<eng::Sprite> spriteOpen, spriteClose;
    eng::Ref<eng::Animator> anim;
    bool isShow = true;

    void BtnClick();
    void Show();
    void Hide();
    void OpenShop();
    void OpenPet();
    void OpenCraft();
    void OpenInventory();
    void OpenSettings();
    // The side menu's map button opens the menu's map page, as its other buttons open theirs.
    void OpenMap();

    void Start() override;

private:
    void showState(const char* state, const std::shared_ptr<eng::Sprite>& picture);
};
