/*
 * Passes clicks on the links of a text to the consent canvas. Awake looks up the TextLinks on the
 * same object, and OnEnable and OnDisable add and remove the listener as a pair, so a disabled
 * component does not react.
 */
#include "game/services/OpenUrlInHref.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/services/GDPRCanvas.h"

ENGINE_REGISTER_COMPONENT_NAMED(TRV::GDPR::OpenUrlInHref, eng::Component, "OpenUrlInHref")

namespace TRV::GDPR {

void OpenUrlInHref::Awake() {
    links_ = eng::Ref<eng::TextLinks>(gameObject()->GetComponent<eng::TextLinks>());
    if (!links_) {
        eng::Log::warning("OpenUrlInHref on " + gameObject()->path() + " has no TextLinks beside it");
    }
}

void OpenUrlInHref::OnEnable() {
    if (links_) {
        links_->onLinkClicked.AddListener(this, &OpenUrlInHref::OnLinkClicked);
    }
}

void OpenUrlInHref::OnDisable() {
    if (links_) {
        links_->onLinkClicked.RemoveListener(this, &OpenUrlInHref::OnLinkClicked);
    }
}

// The clicked link's value is not used, and without a canvas the click does nothing.
void OpenUrlInHref::OnLinkClicked(std::string) {
    if (GDPRCanvas* canvas = GDPRCanvas::instance()) {
        canvas->OpenHref();
    }
}

}  // namespace TRV::GDPR
