#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"

namespace eng {
class Button;
class GameObject;
class Sprite;
}  // namespace eng

class EventTameNewPet;
class EventTamePetRemove;
class PanelInteraction;
class PanelInteractionRide;
class TameManager;

// The HUD's pet buttons on foot (saddle, command, feed); it also does every dismissal's HUD work.
class PanelInteractionTame : public eng::Component {
    ENGINE_COMPONENT(PanelInteractionTame)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float WAIT_TIME = 0.5f;
    // Squared horizontal distance within which the saddle works (about 38.7 units).
    static constexpr float TAME_DIST = 1500;

    eng::Ref<PanelInteraction> panelInteraction;
    eng::Ref<PanelInteractionRide> panelInteractionRide;
    eng::Ref<eng::Button> btnSaddle, btnSwichPetType, btnNursePet;
    std::vector<std::shared_ptr<eng::Sprite>> spritePetType;
    std::vector<eng::Ref<eng::GameObject>> objPlayer, objPlayerSwim, objRide;

    // The region's tame manager and the pet's body in it; null when there is none.
    static TameManager* tameManager();
    static eng::GameObject* petObject();

    // Dismounts when riding, then the pet body goes.
    void PetRemove();
    void BtnSaddleClick();
    void BtnUnSaddleClick();
    void BtnSwithPetTypeClick();
    void AddPetHPButton();
    // The three buttons' interactable states.
    void UpdateButtons();

    void OnEnable() override;
    void OnDisable() override;

private:
    // The command switch shows the current command's picture.
    void showPetType();
    void OnTameNewPet(EventTameNewPet& e);
    void OnTamePetRemove(EventTamePetRemove& e);
    eng::CompositeDisposable listeners_;
};
