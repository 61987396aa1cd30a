#pragma once

#include "engine/core/Component.h"

namespace Veldrin::Interface::Game::Offer {

// The subscription layout's information panel, shown and hidden by its buttons.
class SubscriptionInfo : public eng::Component {
    ENGINE_COMPONENT(SubscriptionInfo)
public:
    static void reflect(eng::Reflector& r);

    void PanelShow();
    void PanelHide();
};

}  // namespace Veldrin::Interface::Game::Offer
