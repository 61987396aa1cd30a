#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class EventPetAttacked;
class EventPlayerAttacked;

namespace Veldrin::Interface::Game::PlayerAttacked {

class PanelPlayerAttackedImage;

// The hit markers: each hit on the player or on the active pet flashes a marker of its kind at a random
// spot near the screen's centre. Overlapping hits show several; a marker that has faded is reused.
class PanelPlayerAttacked : public eng::Component {
    ENGINE_COMPONENT(PanelPlayerAttacked)
public:
    static void reflect(eng::Reflector& r);

    // Never shown themselves: markers are copies of them.
    eng::Ref<PanelPlayerAttackedImage> playerTemplate, petTemplate;
    std::vector<eng::Ref<PanelPlayerAttackedImage>> listPlayerTemplate, listPetTemplate;

    void PlayerAttacked();
    void PetAttacked();
    PanelPlayerAttackedImage* GetPlayerTemplate();
    PanelPlayerAttackedImage* GetPetTemplate();
    // A free marker of `list`, else a new copy of `original` added to it; null without a template.
    PanelPlayerAttackedImage* GetTemplate(PanelPlayerAttackedImage* original,
                                          std::vector<eng::Ref<PanelPlayerAttackedImage>>& list);
    void ShowPanel(PanelPlayerAttackedImage* marker);

    void Start() override;
    void OnDestroy() override;

private:
    void OnPlayerAttacked(EventPlayerAttacked&);
    void OnPetAttacked(EventPetAttacked&);
    bool subscribed_ = false;
};

}  // namespace Veldrin::Interface::Game::PlayerAttacked
