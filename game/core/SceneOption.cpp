/*
 * Brings the in-game menu's panels up in two stages. Awake publishes the root, initialises the
 * panels that are set, switches the menu and the bag on and starts a coroutine that closes both
 * again. The sales checker waits for EventUILoaded, heard only while this component is enabled.
 */
#include "game/core/SceneOption.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/animals/PanelPet.h"
#include "game/core/Events.h"
#include "game/core/PanelOption.h"
#include "game/core/PanelSettings.h"
#include "game/core/WorldEvents.h"
#include "game/economy/PanelShop.h"
#include "game/economy/PanelShopGold.h"
#include "game/economy/SalesChecker.h"
#include "game/economy/SalesPanelAddon.h"
#include "game/economy/ShopPageScroller.h"

ENGINE_REGISTER_COMPONENT(SceneOption, eng::Component)

namespace {
// Registered during static initialisation; the comma expression yields true merely to give the
// variable a value.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SceneOption::instance = nullptr; }), true);

void setActive(eng::GameObject* object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}
}  // namespace

void SceneOption::reflect(eng::Reflector& r) {
    r.field("panelOption", &SceneOption::panelOption)
        .field("panelSettings", &SceneOption::panelSettings)
        .field("panelShop", &SceneOption::panelShop)
        .field("panelPet", &SceneOption::panelPet)
        .field("panelInventory", &SceneOption::panelInventory)
        .field("Checker", &SceneOption::Checker);
}

void SceneOption::Awake() {
    instance = this;
    if (panelOption) {
        panelOption->Init();
    }
    // The store grant listens for the menu scene's whole life, shop open or closed.
    if (panelShop && panelShop->shopGold) {
        panelShop->shopGold->Init();
    }
    if (panelShop && panelShop->SalesAddon) {
        panelShop->SalesAddon->Init();
    }
    if (panelSettings) {
        panelSettings->Init();
    }
    // The scroller sits behind two optional references, so each link is tested before the next is
    // followed.
    if (panelShop && panelShop->shopGold && panelShop->shopGold->PageScroller) {
        panelShop->shopGold->PageScroller->InitializePage();
    }
    setActive(panelOption ? panelOption->gameObject() : nullptr, true);
    setActive(panelInventory.get(), true);
    StartCoroutine(CloseAfterSetUp());
}

void SceneOption::OnEnable() {
    Events::instance().AddListener(this, &SceneOption::GetRef);
}

void SceneOption::OnDisable() {
    Events::instance().RemoveListener(this, &SceneOption::GetRef);
}

void SceneOption::GetRef(EventUILoaded&) {
    if (Veldrin::Interface::Game::Sales::SalesChecker* checker = Checker.get()) {
        // The object is switched on before Init, so the checker is already active when it is set
        // up.
        checker->gameObject()->SetActive(true);
        checker->Init();
    }
}

eng::Routine SceneOption::CloseAfterSetUp() {
    // The first wait can end with the very frame Awake ran in, so the second is what gives the
    // panels a further frame. With Awake in frame 10, the waits end with frames 10 and 11.
    co_await eng::WaitForEndOfFrame{};
    co_await eng::WaitForEndOfFrame{};
    // Both references are read afresh, since either object may have gone during the waits.
    setActive(panelInventory.get(), false);
    setActive(panelOption ? panelOption->gameObject() : nullptr, false);
}

// Cleared here and not in an OnDestroy, so the pointer stays published until the component itself
// is freed.
SceneOption::~SceneOption() {
    if (instance == this) {
        instance = nullptr;
    }
}
