/*
 * Lets the settings page show, hide or disable its game-services button, and hides it at once in
 * the Amazon market. Elsewhere Awake subscribes to the login event, and OnDestroy undoes that.
 */
#include "game/services/GPGSBtn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Selectable.h"
#include "game/core/BuildSettings.h"
#include "game/core/Events.h"
#include "game/core/SystemEvents.h"

ENGINE_REGISTER_COMPONENT(GPGSBtn, eng::Component)

void GPGSBtn::reflect(eng::Reflector& r) {
    r.method("SetActive", &GPGSBtn::SetActive).method("SetInteractable", &GPGSBtn::SetInteractable);
}

void GPGSBtn::Awake() {
    if (BuildSettings::Market() == TargetMarket::AMAZON) {
        gameObject()->SetActive(false);
        // Returns before subscribing, so listening_ stays false and OnDestroy removes nothing.
        return;
    }
    Events::instance().AddListener(this, &GPGSBtn::OnLogin);
    listening_ = true;
}

void GPGSBtn::OnDestroy() {
    if (listening_) {
        Events::instance().RemoveListener(this, &GPGSBtn::OnLogin);
    }
}

void GPGSBtn::SetActive(bool active) {
    gameObject()->SetActive(active);
}

void GPGSBtn::SetInteractable(bool interactable) {
    // An object without a button component is left unchanged.
    if (auto* button = gameObject()->GetComponent<eng::Button>()) {
        button->setInteractable(interactable);
    }
}

// Nothing signs in on this machine: no result reaches the button.
void GPGSBtn::OnLogin(EventGPGSLogin&) {}
