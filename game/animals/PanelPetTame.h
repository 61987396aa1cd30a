#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/animals/NPCColorEnum.h"

namespace eng {
class Button;
class Camera;
class GameObject;
class Text;
class Transform;
}  // namespace eng

class NPCTemplate;
class PetPanelUITouch;

namespace Veldrin::Interface::Game::Pet {

class PanelPet;
class PanelPetInfo;
class PanelPetInfoPlace;
class PanelPetResTimerPanel;
class PanelPetTameBuy;
class PanelPetTameColor;

// The pet window's detail panel: the species' 3D model, its numbers, and the tame, revive, call,
// dismiss, colour and info buttons.
class PanelPetTame : public eng::Component {
    ENGINE_COMPONENT(PanelPetTame)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Text> txtName, txtHP, txtDamage;
    eng::Ref<eng::Transform> NpcParent;
    std::vector<eng::Ref<eng::GameObject>> models;
    eng::Ref<eng::GameObject> CurrentNpc;
    eng::Ref<eng::Camera> PetUiCamera;
    eng::Ref<eng::GameObject> panelPetWindow;
    eng::Ref<PanelPet> panelPet;
    eng::Ref<PanelPetTameBuy> panelPetTameBuy;
    eng::Ref<PanelPetInfo> panelPetInfo;
    eng::Ref<PanelPetInfoPlace> panelPetInfoPlace;
    eng::Ref<eng::GameObject> panelBuy;
    eng::Ref<eng::GameObject> btnSelectPet, btnUnSelectPet;
    eng::Ref<eng::Transform> colorContent;
    eng::Ref<eng::GameObject> colorTemplate;
    std::vector<eng::Ref<PanelPetTameColor>> childObject;
    eng::Ref<PanelPetResTimerPanel> ResPanel;
    eng::Ref<::PetPanelUITouch> PetPanelTouch;
    eng::Ref<eng::Button> CallButton, RecallButton, TameButton, InfoButton;
    eng::Ref<eng::Transform> _tameArrowPosition, _callArrowPosition;
    // Buys the window's colour for the species; shown instead of the call button while that colour
    // is offered and not yet owned.
    eng::Ref<eng::GameObject> btnBuyColor;
    std::shared_ptr<NPCTemplate> npc;
    NPCColorEnum color = NPCColorEnum::NORMAL;

    void Set(std::shared_ptr<NPCTemplate> species);
    void SetColor(NPCColorEnum petColor);
    void ShowInfo();
    void BtnBuyClick();
    void BtnSelectPet();
    void BtnDeselectPet();
    void BtnBuyColor();
    void UpdateBtn();
    void UpdateSelectPet();
    // The species' preview model, from the cache or its template; null when it has none.
    eng::GameObject* GetModel(const std::string& speciesName);

    void OnEnable() override;
    void OnDisable() override;

private:
    // The species' model in place of the shown one.
    void showModel();
    // One row per colour the species offers, ticked at the window's colour.
    void showColors();
    void hideColors();
    // The player lacks the taming or revival items: off to where they come from.
    void sendToSource();
    // The window's colour can be charged: tamed, offered, not owned yet.
    bool canBuyColor() const;
};

}  // namespace Veldrin::Interface::Game::Pet
