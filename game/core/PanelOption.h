#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/OptionTabs.h"

namespace eng {
class Button;
class Transform;
}  // namespace eng
class EventOpenCraftPlace;
namespace Veldrin::Interface::Game::Craft {
class PanelCraft;
}  // namespace Veldrin::Interface::Game::Craft

// The tabbed in-game menu: character, bag, pet, craft, shop, map and settings pages, and tabs that
// lead to the offer, news and roulette windows. While it is visible the game is paused and counts as
// a full-screen panel; the pages set neither themselves.
class PanelOption : public eng::Component {
    ENGINE_COMPONENT(PanelOption)
public:
    static void reflect(eng::Reflector& r);

    // Whether the option scene's menu is on screen: panels that close over it leave the pause and the
    // full-menu flag to it.
    static bool IsOpen();

    // Indexed by OptionTabs: the pages of tabs 0 to 6, and the highlights of the tab buttons.
    std::vector<eng::Ref<eng::GameObject>> panelGroup;
    std::vector<eng::Ref<eng::GameObject>> GroupBack;
    eng::Ref<eng::Button> CloseButton;
    // The row of tab buttons; a craft station hides it.
    eng::Ref<eng::GameObject> TogglesMenu;
    // The station title above the craft page.
    eng::Ref<eng::GameObject> PlaceHeader;
    // The badge of the shop tab.
    eng::Ref<eng::GameObject> ShopIndicator;
    // Anchors the tutorial points at.
    eng::Ref<eng::Button> DinoButton;
    eng::Ref<eng::GameObject> _dinoArrowPosition;
    eng::Ref<eng::GameObject> _dinoBackPosition;
    eng::Ref<eng::GameObject> _closeArrowPosition;
    eng::Ref<eng::GameObject> _dodoPanel;

    // Called by the root of the menu's scene when that root is created.
    void Init();

    void ShowGroup(OptionTabs tab);
    void ShowGroup(int tab);
    void Show();
    // A value outside the tabs does nothing.
    void ChangeToggle(OptionTabs tab);
    void ChangeToggle(int tab);
    void ChangeToggleFromGame(int tab);
    void OnButtonShopClick();
    void Hide();
    void HideForce();
    void Close();

    void ToogleTaskClick() {}
    void ToogleCraftClick() {}
    void TooglePetClick() {}
    void ToogleInventoryClick() {}
    void SetEnable(int) {}
    void SetEnable(bool) {}
    eng::Transform* GetToggleTransform(int) { return nullptr; }

    // The station the craft page is set to; empty when none.
    const std::string& craftPlace() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnOpenCraftPlace(EventOpenCraftPlace& e);
    // Shows page n and its highlight and hides the others.
    void ActiveToggle(int n);
    void reportShopPageView();
    // The craft window on the Craft page; null when the page has none.
    Veldrin::Interface::Game::Craft::PanelCraft* craftPage() const;
};
