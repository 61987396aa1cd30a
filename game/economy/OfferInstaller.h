#pragma once

#include "engine/core/Ref.h"
#include "engine/di/Installer.h"

class GoToShop;
class RewardPanel;

namespace Veldrin::Interface::Game::Offer {

// The offer scene's installer: binds its reward panel and its not-enough-currency prompt, which the
// quest engine of the interface scene is injected with.
class OfferInstaller : public eng::MonoInstaller {
    ENGINE_COMPONENT(OfferInstaller)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<::RewardPanel> _rewardPanel;
    eng::Ref<::GoToShop> _goToShop;

    void InstallBindings(eng::DiContainer& container) override;
};

}  // namespace Veldrin::Interface::Game::Offer
