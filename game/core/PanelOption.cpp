/*
 * Opens the in-game menu and switches its tabs, keeping the game paused while its object is
 * enabled. ChangeToggle splits the tabs in two: 0 to 6 are pages of this window, switched by
 * ActiveToggle, while 7 to 9 open windows held by other scenes through CanvasSwitcher. panelGroup
 * and GroupBack are indexed by the OptionTabs values, so their order has to follow that enum.
 * Hide, HideForce and Close each deactivate the object, and OnDisable then does the shared
 * clean-up.
 */
#include "game/core/PanelOption.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Selectable.h"
#include "game/core/CanvasSwitcher.h"
#include "game/core/Events.h"
#include "game/core/MApplication.h"
#include "game/core/MenuSound.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/SceneNews.h"
#include "game/core/SceneOption.h"
#include "game/economy/PanelOfferBuy.h"
#include "game/economy/PanelRoulette.h"
#include "game/economy/PanelShop.h"
#include "game/economy/SceneOffer.h"
#include "game/economy/SceneRoulette.h"
#include "game/economy/ShopItemType.h"
#include "game/quests/TutorialController.h"
#include "game/services/MyAnalytics.h"
#include "game/services/PanelNews.h"
#include "game/world/PanelCraft.h"
#include "game/world/WorldEventRecords.h"

ENGINE_REGISTER_COMPONENT(PanelOption, eng::Component)

namespace {

// Seams for the features that come later and what the menu will call on them then.

using TutorialStep = TutorialController::TutorialSteps;

// The shop window's selected page and the name of the card tabs' current page type, as the shop page
// view reports them.
struct ShopView {
    ShopItemType page = ShopItemType::ITEM;
    std::string goldPageType;
};
ShopView shopWindowView() {
    // With no current shop window the defaults stand in, so the page view is still reported, as
    // ITEM with an empty page type.
    const auto* shop = Veldrin::Interface::Game::Shop::PanelShop::Current();
    return shop ? ShopView{shop->selectType, shop->PageScrollerTab()} : ShopView{};
}

// A window of tabs 7 to 9: its object (the root of its transform is the canvas switched to) and how it
// shows. Until the window exists its object is null.
struct LaterWindow {
    eng::GameObject* window = nullptr;
    std::function<void()> show;
};
// Shows with no preselected offer (PanelOfferBuy.Show with the empty string).
LaterWindow offerWindow() {
    using Veldrin::Interface::Game::Offer::PanelOfferBuy;
    using Veldrin::Interface::Game::Offer::SceneOffer;
    PanelOfferBuy* window = SceneOffer::Instance ? SceneOffer::Instance->PanelOffer.get() : nullptr;
    if (!window) {
        return {};
    }
    // The closure is run by CanvasSwitcher, not here, so it holds an eng::Ref and tests it again
    // instead of keeping the raw pointer.
    eng::Ref<PanelOfferBuy> ref(window);
    return {window->gameObject(), [ref] {
                if (PanelOfferBuy* w = ref.get()) {
                    w->Show("");
                }
            }};
}
LaterWindow newsWindow() {
    // Either the scene's instance or its panel may be missing; both give an empty LaterWindow,
    // which openLaterWindow treats as a normal case.
    PanelNews* window = SceneNews::instance ? SceneNews::instance->NewsPanel.get() : nullptr;
    if (!window) {
        return {};
    }
    eng::Ref<PanelNews> held(window);
    return {window->gameObject(), [held] {
                if (held) {
                    held->Show();
                }
            }};
}
LaterWindow rouletteWindow() {
    SceneRoulette* scene = SceneRoulette::instance;
    PanelRoulette* window = scene ? scene->panelRoulette.get() : nullptr;
    if (!window) {
        return {};
    }
    eng::Ref<PanelRoulette> held(window);
    return {window->gameObject(), [held] {
                if (held) {
                    held->Show();
                }
            }};
}

void openLaterWindow(const LaterWindow& later, const char* what) {
    // A missing window is logged as information, not as a warning, and the caller carries on to
    // play the tab's sound.
    if (!later.window) {
        eng::Log::info(std::string(what) + " is not in the loaded scenes: its tab only plays its sound");
        return;
    }
    CanvasSwitcher::SwitchOnCanvas(later.window->root(), later.show);
}

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

}  // namespace

void PanelOption::reflect(eng::Reflector& r) {
    // ShowGroup and ChangeToggle are overloaded, hence the casts. The int versions are the ones
    // reflected, and they lead through the range check in ChangeToggle(int).
    r.field("panelGroup", &PanelOption::panelGroup)
        .field("GroupBack", &PanelOption::GroupBack)
        .field("CloseButton", &PanelOption::CloseButton)
        .field("TogglesMenu", &PanelOption::TogglesMenu)
        .field("PlaceHeader", &PanelOption::PlaceHeader)
        .field("ShopIndicator", &PanelOption::ShopIndicator)
        .field("DinoButton", &PanelOption::DinoButton)
        .field("_dinoArrowPosition", &PanelOption::_dinoArrowPosition)
        .field("_dinoBackPosition", &PanelOption::_dinoBackPosition)
        .field("_closeArrowPosition", &PanelOption::_closeArrowPosition)
        .field("_dodoPanel", &PanelOption::_dodoPanel)
        .method("Init", &PanelOption::Init)
        .method("ShowGroup", static_cast<void (PanelOption::*)(int)>(&PanelOption::ShowGroup))
        .method("Show", &PanelOption::Show)
        .method("ChangeToggle", static_cast<void (PanelOption::*)(int)>(&PanelOption::ChangeToggle))
        .method("ChangeToggleFromGame", &PanelOption::ChangeToggleFromGame)
        .method("OnButtonShopClick", &PanelOption::OnButtonShopClick)
        .method("Hide", &PanelOption::Hide)
        .method("HideForce", &PanelOption::HideForce)
        .method("Close", &PanelOption::Close)
        .method("ToogleTaskClick", &PanelOption::ToogleTaskClick)
        .method("ToogleCraftClick", &PanelOption::ToogleCraftClick)
        .method("TooglePetClick", &PanelOption::TooglePetClick)
        .method("ToogleInventoryClick", &PanelOption::ToogleInventoryClick);
}

bool PanelOption::IsOpen() {
    const SceneOption* options = SceneOption::instance;
    // activeInHierarchy also takes the parents into account, so a panel under an inactive parent
    // counts as closed, as does one whose scene or reference is missing.
    return options && options->panelOption && options->panelOption->gameObject()->activeInHierarchy();
}

void PanelOption::Init() {
    // Listening lasts until OnDestroy and does not depend on the object being active, so a craft
    // place can open the menu while it is closed.
    Events::instance().AddListener(this, &PanelOption::OnOpenCraftPlace);
}

void PanelOption::OnDestroy() {
    Events::instance().RemoveListener(this, &PanelOption::OnOpenCraftPlace);
}

void PanelOption::ShowGroup(OptionTabs tab) {
    Show();
    ChangeToggle(tab);
}

void PanelOption::ShowGroup(int tab) {
    // The menu opens before the tab is checked, so a number outside the enum still opens it, with
    // the page that was active before.
    Show();
    ChangeToggle(tab);
}

void PanelOption::Show() {
    gameObject()->SetActive(true);
}

void PanelOption::ChangeToggle(int tab) {
    // Only 0 to 9 are cast to the enum; -1 or 10, for example, is ignored without a sound or a
    // page change.
    if (tab >= static_cast<int>(OptionTabs::Player) && tab <= static_cast<int>(OptionTabs::Roulette)) {
        ChangeToggle(static_cast<OptionTabs>(tab));
    }
}

void PanelOption::ChangeToggle(OptionTabs tab) {
    switch (tab) {
        case OptionTabs::Player:
        case OptionTabs::Bag:
        case OptionTabs::Map:
        case OptionTabs::Settings:
            // The enum value doubles as the index into panelGroup and GroupBack.
            ActiveToggle(static_cast<int>(tab));
            MenuSound::InventoryOpen();
            break;
        case OptionTabs::Pet:
            ActiveToggle(static_cast<int>(tab));
            MenuSound::PetShopOpen();
            // The tutorial moves on only if it is waiting at this very step, so other visits to
            // the tab leave it alone. The use of `instance` below relies on IsActiveAt being false
            // when there is no controller.
            if (TutorialController::IsActiveAt(TutorialStep::DinoInventory)) {
                MyAnalytics::Tutorial(5);
                TutorialController::instance->SetStep(TutorialStep::Tame);
            }
            break;
        case OptionTabs::Craft:
            ActiveToggle(static_cast<int>(tab));
            MenuSound::CraftOpen();
            MyAnalytics::CraftOpenPage();
            break;
        case OptionTabs::Shop:
            ActiveToggle(static_cast<int>(tab));
            MenuSound::ShopOpen();
            break;
        case OptionTabs::Offers:
            // Offers are timed by the network clock; without it the tab does nothing.
            if (!MyNetworkTime::Instance().isNetworkTime) {
                return;
            }
            openLaterWindow(offerWindow(), "The offer window");
            MenuSound::InventoryOpen();
            break;
        case OptionTabs::News:
            // Counted before the window is looked up, so a press is reported even when the news
            // window is not loaded.
            MyAnalytics::NewsViewed();
            openLaterWindow(newsWindow(), "The news window");
            MenuSound::InventoryOpen();
            break;
        case OptionTabs::Roulette:
            openLaterWindow(rouletteWindow(), "The roulette window");
            MenuSound::InventoryOpen();
            break;
    }
}

void PanelOption::ChangeToggleFromGame(int tab) {
    // The switch comes first so that the report reads the shop's state after its page was
    // activated. Opening the shop through ShowGroup sends no such report.
    ChangeToggle(tab);
    if (tab == static_cast<int>(OptionTabs::Shop)) {
        reportShopPageView();
    }
}

void PanelOption::OnButtonShopClick() {
    ChangeToggle(OptionTabs::Shop);
    reportShopPageView();
}

void PanelOption::reportShopPageView() {
    const ShopView view = shopWindowView();
    MyAnalytics::ShopPageView(view.page, "MENU", view.goldPageType);
}

void PanelOption::ActiveToggle(int n) {
    // The callers pass 0 to 6. The loop runs over GroupBack, so panelGroup may be shorter but
    // should not be longer, or its extra pages would stay as they are. With seven entries in each
    // and n = 3, indices 0 to 2 and 4 to 6 are hidden, then 3 is shown.
    const auto shown = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < GroupBack.size(); ++i) {
        if (i == shown) {
            // Leaving the chosen index out keeps an open page active when its tab is pressed
            // again, instead of switching it off and on.
            continue;
        }
        if (i < panelGroup.size()) {
            setActive(panelGroup[i], false);
        }
        setActive(GroupBack[i], false);
    }
    // The two lists are tested separately, so a tab may have a highlight without a page, or the
    // reverse.
    if (shown < GroupBack.size()) {
        setActive(GroupBack[shown], true);
    }
    if (shown < panelGroup.size()) {
        setActive(panelGroup[shown], true);
    }
}

void PanelOption::Hide() {
    gameObject()->SetActive(false);
    eng::Resources::UnloadUnusedAssets();
    // Only this way of closing ends the tutorial's Close step; HideForce and Close leave the step
    // where it is.
    if (TutorialController::IsActiveAt(TutorialStep::Close)) {
        MyAnalytics::Tutorial(7);
        TutorialController::instance->SetStep(TutorialStep::End);
    }
}

void PanelOption::HideForce() {
    gameObject()->SetActive(false);
}

void PanelOption::Close() {
    gameObject()->SetActive(false);
}

void PanelOption::OnEnable() {
    // Tied to enabling and not to Show, so activating the object by another route pauses the game
    // as well. OnDisable releases both flags.
    MApplication::pause(true);
    MApplication::fullMenu(true);
}

void PanelOption::OnDisable() {
    // Runs for every way of closing, so the next opening does not inherit the craft page's
    // selected type.
    if (auto* craft = craftPage()) {
        craft->ResetSelectType();
    }
    MApplication::pause(false);
    MApplication::fullMenu(false);
    eng::Resources::UnloadUnusedAssets();
    MenuSound::BagClose();
    // Puts the header back to its ordinary state, tab toggles shown and place header hidden,
    // whatever was changed while the menu was open.
    setActive(TogglesMenu, true);
    setActive(PlaceHeader, false);
}

void PanelOption::OnOpenCraftPlace(EventOpenCraftPlace& e) {
    // The place is set before Show and ChangeToggle, so the craft page already has it when it
    // comes up. Without a craft page the menu still opens on that tab.
    if (auto* craft = craftPage()) {
        craft->SetCraftPlace(e.type);
    }
    Show();
    ChangeToggle(OptionTabs::Craft);
}

Veldrin::Interface::Game::Craft::PanelCraft* PanelOption::craftPage() const {
    const auto craft = static_cast<std::size_t>(OptionTabs::Craft);
    // Craft is 3, so the list needs at least four entries. A shorter list or an unset entry gives
    // null, and the callers here test for it.
    if (craft >= panelGroup.size() || !panelGroup[craft]) {
        return nullptr;
    }
    return panelGroup[craft]->GetComponent<Veldrin::Interface::Game::Craft::PanelCraft>();
}

const std::string& PanelOption::craftPlace() const {
    // The method returns a reference, so the empty result must outlive the call; a plain local
    // string would leave the caller with a dangling one.
    static const std::string none;
    const auto* craft = craftPage();
    return craft ? craft->craft_place : none;
}
