#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class EventUILoaded;
class GoToShop;
class RewardItemInfo;
class RewardPanel;

namespace Veldrin::Interface::Game::Offer {

class OfferChecker;
class OfferInstaller;
class PanelOfferBuy;

// The root of the offer scene ("UI_Offer"): publishes itself and its reward panel, and starts the
// offer scheduler once the interface has loaded.
class SceneOffer : public eng::Component {
    ENGINE_COMPONENT(SceneOffer)
public:
    static void reflect(eng::Reflector& r);

    // The root of the loaded offer scene; null when none.
    static inline SceneOffer* Instance = nullptr;

    eng::Ref<PanelOfferBuy> PanelOffer;
    eng::Ref<::RewardPanel> RewardPanel;
    eng::Ref<OfferChecker> Checker;
    eng::Ref<::RewardItemInfo> RewardItemInfo;
    eng::Ref<OfferInstaller> _installer;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    // The interface has loaded: the scheduler's object wakes and the scheduler starts.
    void GetRef(EventUILoaded& e);
};

}  // namespace Veldrin::Interface::Game::Offer
