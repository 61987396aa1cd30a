/*
 * Declares the encyclopedia page, which a PanelPetTame opens and which leads back to that panel's
 * window.
 */
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng

class NPCTemplate;

namespace Veldrin::Interface::Game::Pet {

class PanelPetTame;

// A species' encyclopedia page in the pet window.
class PanelPetInfo : public eng::Component {
    ENGINE_COMPONENT(PanelPetInfo)
public:
    static void reflect(eng::Reflector& r);

    // Hide uses this to reactivate the pet window; without it the page just closes.
    eng::Ref<PanelPetTame> panel;
    eng::Ref<eng::RectTransform> rectContent, rectContentDown;
    eng::Ref<eng::Text> textName, textTimeExistence, textLenght, textHeight, textWeight, textInfo;
    // Set by Show to ask LateUpdate for a second layout.
    bool isUpdate = false;

    void Show(const std::shared_ptr<NPCTemplate>& species);
    void Hide();
    void LateUpdate() override;

private:
    void Layout();
};

}  // namespace Veldrin::Interface::Game::Pet
