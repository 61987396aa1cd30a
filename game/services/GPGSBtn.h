#pragma once

#include "engine/core/Component.h"

class EventGPGSLogin;

// The settings page's game-services button. No sign-in service is on this machine, so nothing
// answers it; in the Amazon market it hides itself.
class GPGSBtn : public eng::Component {
    ENGINE_COMPONENT(GPGSBtn)
public:
    static void reflect(eng::Reflector& r);

    void Awake() override;
    void OnDestroy() override;

    void SetActive(bool active);
    // On the button of the same object, when there is one.
    void SetInteractable(bool interactable);

private:
    void OnLogin(EventGPGSLogin& e);
    bool listening_ = false;
};
