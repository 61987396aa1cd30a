/*
 * Turns hit events into markers on the screen. Each event picks the list and template of its kind,
 * takes a hidden marker from the list or copies the template, moves it to a random spot and shows
 * it. A marker is free exactly when its object is inactive, so hiding itself after the fade is all
 * it does to return to the pool. The lists only grow here, up to the largest number of markers
 * that were visible at once.
 */
#include "game/player/PanelPlayerAttacked.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/player/PanelPlayerAttackedImage.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::PlayerAttacked::PanelPlayerAttacked, eng::Component,
                                "PanelPlayerAttacked")

namespace Veldrin::Interface::Game::PlayerAttacked {

void PanelPlayerAttacked::reflect(eng::Reflector& r) {
    r.field("playerTemplate", &PanelPlayerAttacked::playerTemplate)
        .field("petTemplate", &PanelPlayerAttacked::petTemplate);
    r.method("PlayerAttacked", &PanelPlayerAttacked::PlayerAttacked)
        .method("PetAttacked", &PanelPlayerAttacked::PetAttacked);
}

void PanelPlayerAttacked::Start() {
    Events::instance().AddListener(this, &PanelPlayerAttacked::OnPlayerAttacked);
    Events::instance().AddListener(this, &PanelPlayerAttacked::OnPetAttacked);
    // Remembered so that OnDestroy removes the listeners only if Start has added them.
    subscribed_ = true;
}

void PanelPlayerAttacked::OnDestroy() {
    if (subscribed_) {
        Events::instance().RemoveListener(this, &PanelPlayerAttacked::OnPlayerAttacked);
        Events::instance().RemoveListener(this, &PanelPlayerAttacked::OnPetAttacked);
    }
}

void PanelPlayerAttacked::OnPlayerAttacked(EventPlayerAttacked&) {
    PlayerAttacked();
}

void PanelPlayerAttacked::OnPetAttacked(EventPetAttacked&) {
    PetAttacked();
}

void PanelPlayerAttacked::PlayerAttacked() {
    ShowPanel(GetPlayerTemplate());
}

void PanelPlayerAttacked::PetAttacked() {
    ShowPanel(GetPetTemplate());
}

PanelPlayerAttackedImage* PanelPlayerAttacked::GetPlayerTemplate() {
    return GetTemplate(playerTemplate.get(), listPlayerTemplate);
}

PanelPlayerAttackedImage* PanelPlayerAttacked::GetPetTemplate() {
    return GetTemplate(petTemplate.get(), listPetTemplate);
}

// Searches before it copies, so an existing free marker is found even if the template is gone. The
// result is still inactive and nothing else reserves it: the caller has to show it before asking
// again, or the same marker is returned twice.
PanelPlayerAttackedImage* PanelPlayerAttacked::GetTemplate(
    PanelPlayerAttackedImage* original, std::vector<eng::Ref<PanelPlayerAttackedImage>>& list) {
    for (const eng::Ref<PanelPlayerAttackedImage>& marker : list) {
        // An active marker is still fading. Three hits within one fade therefore need three
        // markers, and a fourth after they have faded reuses the first in the list.
        if (marker && !marker->gameObject()->activeSelf()) {
            return marker.get();
        }
    }
    if (!original) {
        eng::Log::warning("hit markers: " + gameObject()->name() + " has no marker template");
        return nullptr;
    }
    // The copy keeps the template's place; it starts hidden, as the template is.
    eng::GameObject* made = eng::Instantiate(*original->gameObject(), original->transform()->parent());
    PanelPlayerAttackedImage* copy = made ? made->GetComponent<PanelPlayerAttackedImage>() : nullptr;
    // A copy without the marker component is not added to the list, so the pool holds only markers
    // that can be shown.
    if (!copy) {
        return nullptr;
    }
    // Inactive means free, so the new copy enters the list in the same state as a faded one, and
    // ShowPanel treats both alike.
    made->SetActive(false);
    list.emplace_back(copy);
    return copy;
}

// Accepts null, which is what GetTemplate returns when it has neither a free marker nor a usable
// copy; that hit then shows nothing.
void PanelPlayerAttacked::ShowPanel(PanelPlayerAttackedImage* marker) {
    if (!marker) {
        return;
    }
    // Placed anew on each use and before Show, so a reused marker does not appear at its last
    // spot.
    if (eng::RectTransform* rect = marker->rect()) {
        rect->setAnchoredPosition({static_cast<float>(eng::Random::range(-100, 100)),
                                   static_cast<float>(eng::Random::range(-100, 100))});
    }
    marker->Show();
}

}  // namespace Veldrin::Interface::Game::PlayerAttacked
