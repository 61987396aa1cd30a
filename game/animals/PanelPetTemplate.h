#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace eng

class NPCTemplate;

namespace Veldrin::Interface::Game::Pet {

class PanelPet;

// One species row of the pet list: icon, name, status picture and selection mark.
class PanelPetTemplate : public eng::Component {
    ENGINE_COMPONENT(PanelPetTemplate)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelPet> panelPet;
    eng::Ref<eng::Image> imgIcon, imgStatus;
    eng::Ref<eng::Text> txtName;
    eng::Ref<eng::GameObject> objSelect;
    std::shared_ptr<eng::Sprite> spNotTame, spAlive, spDie, spCall;
    int id = 0;
    std::shared_ptr<NPCTemplate> npc;

    void Set(int index, std::shared_ptr<NPCTemplate> species);
    // Name and status picture.
    void UpdateData();
    void LoadIcon();
    void ReleaseIcon();
    void Click();
    void Select(bool on);
};

}  // namespace Veldrin::Interface::Game::Pet
