/*
 * Hands the scene's reward panel and not-enough-currency prompt to the container as ready
 * instances, so that what is injected is these very objects. A missing reference is logged and
 * costs only its own binding; the other one is still made.
 */
#include "game/economy/OfferInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "game/economy/GoToShop.h"
#include "game/economy/RewardPanel.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Offer::OfferInstaller, eng::MonoInstaller,
                                "OfferInstaller")

namespace Veldrin::Interface::Game::Offer {

void OfferInstaller::reflect(eng::Reflector& r) {
    r.field("_rewardPanel", &OfferInstaller::_rewardPanel).field("_goToShop", &OfferInstaller::_goToShop);
}

void OfferInstaller::InstallBindings(eng::DiContainer& container) {
    if (!_rewardPanel || !_goToShop) {
        eng::Log::warning(gameObject()->path() + ": the offer installer lacks its reward panel or its prompt");
    }
    if (_rewardPanel) {
        container.BindInstance(_rewardPanel);
    }
    if (_goToShop) {
        container.BindInstance(_goToShop);
    }
}

}  // namespace Veldrin::Interface::Game::Offer
