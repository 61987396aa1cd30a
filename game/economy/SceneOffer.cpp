/*
 * Runs the root of the offer scene. Start publishes the object and its reward panel through static
 * pointers, and the interface-loaded event leads GetRef to wake the scheduler's object and call
 * its Init. The subscription follows the component's life: added in Awake and OnEnable, dropped in
 * OnDisable and OnDestroy.
 */
#include "game/economy/SceneOffer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/economy/OfferChecker.h"
#include "game/economy/OfferInstaller.h"
#include "game/economy/PanelOfferBuy.h"
#include "game/economy/RewardItemInfo.h"
#include "game/economy/RewardPanel.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Offer::SceneOffer, eng::Component, "SceneOffer")

namespace Veldrin::Interface::Game::Offer {

namespace {
// The comma expression registers the hook while statics are initialised and leaves true in the
// constant, so no explicit call is needed.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SceneOffer::Instance = nullptr; }), true);
}

void SceneOffer::reflect(eng::Reflector& r) {
    r.field("PanelOffer", &SceneOffer::PanelOffer)
        .field("RewardPanel", &SceneOffer::RewardPanel)
        .field("Checker", &SceneOffer::Checker)
        .field("RewardItemInfo", &SceneOffer::RewardItemInfo)
        .field("_installer", &SceneOffer::_installer);
}

void SceneOffer::Awake() {
    Events::instance().AddListener(this, &SceneOffer::GetRef);
}

void SceneOffer::OnEnable() {
    // The bus keeps one listener per object and method, so the subscription of Awake is not doubled.
    Events::instance().AddListener(this, &SceneOffer::GetRef);
}

void SceneOffer::OnDisable() {
    Events::instance().RemoveListener(this, &SceneOffer::GetRef);
}

void SceneOffer::Start() {
    Instance = this;
    if (::RewardPanel* panel = RewardPanel.get()) {
        ::RewardPanel::Instance = panel;
    }
}

void SceneOffer::OnDestroy() {
    Events::instance().RemoveListener(this, &SceneOffer::GetRef);
    // Another root may have published itself since; its pointer must survive the destruction of
    // this one.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void SceneOffer::GetRef(EventUILoaded&) {
    OfferChecker* checker = Checker.get();
    // Without a scheduler the method stops here, so the reward panel is not published again
    // either.
    if (!checker) {
        eng::Log::warning(gameObject()->path() + ": the offer scene has no offer scheduler");
        return;
    }
    checker->gameObject()->SetActive(true);
    if (::RewardPanel* panel = RewardPanel.get()) {
        ::RewardPanel::Instance = panel;
    }
    checker->Init();
}

}  // namespace Veldrin::Interface::Game::Offer
