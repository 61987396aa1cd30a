/*
 * Runs a paged window in which the slot object whose index equals selectItem is the active one.
 * The static Show records the requested page, stores it in the scene's window and has
 * CanvasSwitcher call back into the member Show, which sets the menu flags and refreshes the
 * buttons and slots. The paging clicks move the index and repeat that refresh. Hide clears the
 * roulette objects, releases the flags and switches the canvas off; the route to the shop goes
 * through it first.
 */
#include "game/economy/PanelRoulette.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "game/core/CanvasSwitcher.h"
#include "game/core/MApplication.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneOption.h"
#include "game/economy/PanelShop.h"
#include "game/economy/SceneRoulette.h"
#include "game/player/MyPlayer.h"
#include "game/services/MyAnalytics.h"

ENGINE_REGISTER_COMPONENT(PanelRoulette, eng::Component)

namespace {
// Kept outside the component, so it does not depend on a window existing; the engine reset hook
// below empties it again.
std::optional<int> shownPage;
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { shownPage.reset(); }), true);

// Show and Hide both switch the root of the window's transform hierarchy, so they act on the same
// object.
eng::GameObject* canvasOf(PanelRoulette& window) {
    return window.gameObject()->transform()->root()->gameObject();
}
}  // namespace

void PanelRoulette::reflect(eng::Reflector& r) {
    // The cast on Show selects the overload without arguments, since the name alone is ambiguous
    // with the static Show(int).
    r.field("bntLeft", &PanelRoulette::bntLeft)
        .field("bntRight", &PanelRoulette::bntRight)
        .field("slots", &PanelRoulette::slots)
        .field("btns", &PanelRoulette::btns)
        .field("selectItem", &PanelRoulette::selectItem)
        .method("Show", static_cast<void (PanelRoulette::*)()>(&PanelRoulette::Show))
        .method("Hide", &PanelRoulette::Hide)
        .method("BtnClickLeft", &PanelRoulette::BtnClickLeft)
        .method("BtnClickRight", &PanelRoulette::BtnClickRight);
}

void PanelRoulette::Show(int page) {
    // Stored before the scene lookup, so lastPage() reports the request even when no window could
    // open.
    shownPage = page;
    SceneRoulette* scene = SceneRoulette::instance;
    PanelRoulette* window = scene ? scene->panelRoulette.get() : nullptr;
    if (!window) {
        eng::Log::info("PanelRoulette.Show: page " + std::to_string(page) + "; no roulette scene is loaded");
        return;
    }
    // Must precede the switch, because the callback's Show() draws whatever selectItem holds. The
    // page is not clamped here: callers pass an index into slots.
    window->selectItem = page;
    eng::Ref<PanelRoulette> held(window);
    CanvasSwitcher::SwitchOnCanvas(canvasOf(*window), [held] {
        if (held) {
            held->Show();
        }
    });
}

std::optional<int> PanelRoulette::lastPage() {
    return shownPage;
}

void PanelRoulette::Show() {
    MyPlayer::instance().inMenu(true);
    MApplication::fullMenu(true);
    gameObject()->SetActive(true);
    SetBtnActive(true);
    UpdateBtn();
    UpdateSlots();
}

void PanelRoulette::Hide() {
    ParseObjects::instance().ClearRoulette();
    MyPlayer::instance().inMenu(false);
    // The menu beneath keeps its full-screen view while it is open.
    if (!PanelOption::IsOpen()) {
        MApplication::fullMenu(false);
    }
    gameObject()->SetActive(false);
    CanvasSwitcher::SwitchOffCanvas(canvasOf(*this));
}

void PanelRoulette::BtnClickLeft() {
    if (selectItem > 0) {
        --selectItem;
    }
    UpdateBtn();
    UpdateSlots();
}

void PanelRoulette::BtnClickRight() {
    // With two slots, page 0 gives 1 < 2 and moves to 1; page 1 gives 2 < 2 and stays. The cast
    // keeps the comparison signed.
    if (selectItem + 1 < static_cast<int>(slots.size())) {
        ++selectItem;
    }
    UpdateBtn();
    UpdateSlots();
}

void PanelRoulette::UpdateBtn() {
    if (bntLeft) {
        bntLeft->setInteractable(selectItem != 0);
    }
    if (bntRight) {
        bntRight->setInteractable(selectItem + 1 != static_cast<int>(slots.size()));
    }
}

void PanelRoulette::UpdateSlots() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i]) {
            slots[i]->SetActive(static_cast<int>(i) == selectItem);
        }
    }
}

void PanelRoulette::SetBtnActive(bool active) {
    for (const eng::Ref<eng::GameObject>& control : btns) {
        if (control) {
            control->SetActive(active);
        }
    }
}

void PanelRoulette::BtnOpenShop(Currency currency) {
    // Closing comes first, so the window is closed even when an early return below finds no menu
    // or shop.
    Hide();
    const SceneOption* options = SceneOption::instance;
    if (!options || !options->panelOption) {
        eng::Log::warning("PanelRoulette: no in-game menu to open the shop in");
        return;
    }
    options->panelOption->ShowGroup(OptionTabs::Shop);
    using Veldrin::Interface::Game::Shop::PanelShop;
    PanelShop* shop = PanelShop::Current();
    if (!shop) {
        eng::Log::warning("PanelRoulette: the menu has no shop");
        return;
    }
    // Set before the analytics call, which reads selectType back from the shop.
    shop->SetSelectType(currency == Currency::GOLD ? ShopItemType::GOLD : ShopItemType::SAPPHIRE);
    MyAnalytics::ShopPageView(shop->selectType, "NEED_MONEY", shop->PageScrollerTab());
}
