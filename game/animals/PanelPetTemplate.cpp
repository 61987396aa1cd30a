/*
 * Draws one species row and reports clicks on it by slot number. Set stores the slot and species
 * and refreshes name and status, but leaves the icon to LoadIcon and ReleaseIcon, so a row given
 * another species keeps the old picture until one of them is called. UpdateData can be called
 * alone when the player's pets change.
 */
#include "game/animals/PanelPetTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelPet.h"
#include "game/player/MyPlayer.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPetTemplate, eng::Component,
                                "PanelPetTemplate")

namespace Veldrin::Interface::Game::Pet {

void PanelPetTemplate::reflect(eng::Reflector& r) {
    r.field("panelPet", &PanelPetTemplate::panelPet)
        .field("imgIcon", &PanelPetTemplate::imgIcon)
        .field("imgStatus", &PanelPetTemplate::imgStatus)
        .field("txtName", &PanelPetTemplate::txtName)
        .field("objSelect", &PanelPetTemplate::objSelect)
        .field("spNotTame", &PanelPetTemplate::spNotTame)
        .field("spAlive", &PanelPetTemplate::spAlive)
        .field("spDie", &PanelPetTemplate::spDie)
        .field("spCall", &PanelPetTemplate::spCall)
        .method("Click", &PanelPetTemplate::Click);
}

void PanelPetTemplate::Set(int index, std::shared_ptr<NPCTemplate> species) {
    id = index;
    npc = std::move(species);
    UpdateData();
}

void PanelPetTemplate::UpdateData() {
    // A row without a species keeps whatever text and picture it had.
    if (!npc) {
        return;
    }
    if (txtName) {
        txtName->setText(npc->GetNameLocalization());
    }
    if (!imgStatus) {
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    const PlayerPetCollection& pets = player.petCollection;
    // The first match wins, so a dead pet shows spDie even while its id is still the player's
    // current pet.
    if (!pets.isTame(npc->name)) {
        imgStatus->setSprite(spNotTame);
    } else if (pets.isDie(npc->name)) {
        imgStatus->setSprite(spDie);
    } else if (player.pet.id == npc->npc_id) {
        imgStatus->setSprite(spCall);
    } else {
        imgStatus->setSprite(spAlive);
    }
}

// Does nothing until the row has a species, so Set comes first.
void PanelPetTemplate::LoadIcon() {
    if (imgIcon && npc) {
        imgIcon->setSprite(npc->GetIcon());
    }
}

void PanelPetTemplate::ReleaseIcon() {
    if (imgIcon) {
        imgIcon->setSprite(nullptr);
    }
}

void PanelPetTemplate::Click() {
    if (panelPet) {
        panelPet->SelectSlot(id);
    }
}

void PanelPetTemplate::Select(bool on) {
    if (objSelect) {
        objSelect->SetActive(on);
    }
}

}  // namespace Veldrin::Interface::Game::Pet
