/*
 * Registers a panel component under a fixed name and exposes its show and hide methods to
 * reflection, each switching the whole game object on or off rather than just this component.
 */
#include "game/economy/SubscriptionInfo.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Offer::SubscriptionInfo, eng::Component,
                                "SubscriptionInfo")

namespace Veldrin::Interface::Game::Offer {

void SubscriptionInfo::reflect(eng::Reflector& r) {
    r.method("PanelShow", &SubscriptionInfo::PanelShow).method("PanelHide", &SubscriptionInfo::PanelHide);
}

void SubscriptionInfo::PanelShow() {
    gameObject()->SetActive(true);
}

void SubscriptionInfo::PanelHide() {
    gameObject()->SetActive(false);
}

}  // namespace Veldrin::Interface::Game::Offer
