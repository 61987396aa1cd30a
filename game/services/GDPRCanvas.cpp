/*
 * Runs the consent screen from its template to the stored answer. Init records whether a choice is
 * missing, Show gets or makes the canvas, and Open either displays it or closes it straight away.
 * Both ways out go through Close, which destroys the object and runs the caller's action. The
 * state that must outlast a single canvas is kept in one shared ScreenState.
 */
#include "game/services/GDPRCanvas.h"

#include <utility>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/Settings.h"

ENGINE_REGISTER_COMPONENT_NAMED(TRV::GDPR::GDPRCanvas, eng::Component, "GDPRCanvas")

namespace TRV::GDPR {

namespace {

// Kept outside the component because each close destroys the component, while needShow and the
// next opening still rely on this state.
struct ScreenState {
    eng::Ref<GDPRCanvas> _instance;
    bool isShow = false;
    bool needShow = false;
    GDPRCanvas::Action actionAfterClose;
};

ScreenState& screen() {
    static ScreenState state;
    return state;
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { screen() = ScreenState{}; }), true);

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

}  // namespace

void GDPRCanvas::reflect(eng::Reflector& r) {
    r.field("PanelPrivacy", &GDPRCanvas::PanelPrivacy)
        .field("PanelGDPR", &GDPRCanvas::PanelGDPR)
        .field("imageAccept", &GDPRCanvas::imageAccept)
        .field("btnOkEnable", &GDPRCanvas::btnOkEnable)
        .field("href", &GDPRCanvas::href)
        .field("hrefPrivacy", &GDPRCanvas::hrefPrivacy);
    r.method("ClickBtnAccept", &GDPRCanvas::ClickBtnAccept)
        .method("ClickBtnOk", &GDPRCanvas::ClickBtnOk)
        .method("OpenHref", &GDPRCanvas::OpenHref)
        .method("PanelPrivacyClickShowPrivacy", &GDPRCanvas::PanelPrivacyClickShowPrivacy)
        .method("PanelPrivacyClickShowGDPR", &GDPRCanvas::PanelPrivacyClickShowGDPR);
}

GDPRCanvas* GDPRCanvas::instance() {
    ScreenState& s = screen();
    // The reference tests false once its canvas is gone, which leads to a new one being made.
    if (s._instance) {
        return s._instance.get();
    }
    eng::GameObject* made = eng::Instantiate(kTemplate);
    GDPRCanvas* canvas = made ? made->GetComponent<GDPRCanvas>() : nullptr;
    if (!canvas) {
        eng::Log::warning(std::string("consent screen: the template ") + kTemplate +
                          " cannot be placed or has no GDPRCanvas");
        // A placed template without the component would otherwise stay in the scene with nothing
        // to close it.
        if (made) {
            eng::Destroy(made);
        }
        return nullptr;
    }
    made->SetActive(false);
    s._instance = eng::Ref<GDPRCanvas>(canvas);
    return canvas;
}

void GDPRCanvas::Init() {
    // Must run before an unforced Show: needShow starts false, and Open would then skip the screen
    // and run the action at once.
    screen().needShow = !Settings::ConsentIsSelect();
}

void GDPRCanvas::Show(bool force, Action actionAfterClose) {
    if (screen().isShow) {
        return;
    }
    if (GDPRCanvas* canvas = instance()) {
        canvas->Open(force, std::move(actionAfterClose));
    } else if (actionAfterClose) {
        actionAfterClose();
    }
}

bool GDPRCanvas::isShow() {
    return screen().isShow;
}

bool GDPRCanvas::needShow() {
    return screen().needShow;
}

// The action is stored first because the early Close below takes it from the shared state. In that
// case the object is never activated and isShow never becomes true.
void GDPRCanvas::Open(bool force, Action actionAfterClose) {
    ScreenState& s = screen();
    s.actionAfterClose = std::move(actionAfterClose);
    setActive(PanelPrivacy, true);
    setActive(PanelGDPR, false);
    if (!force && !s.needShow) {
        Close();
        return;
    }
    s.isShow = true;
    gameObject()->SetActive(true);
    ShowConsentMarks(Settings::Consent());
}

// Works as a toggle: with consent stored as false, one click stores and shows true, and the next
// returns it to false. The screen stays open.
void GDPRCanvas::ClickBtnAccept() {
    // Read before the choice is marked made, so a stray stored consent never flips what the player saw.
    const bool consent = !Settings::Consent();
    Settings::ConsentIsSelect(true);
    Settings::Consent(consent);
    ShowConsentMarks(consent);
}

void GDPRCanvas::ClickBtnOk() {
    // Closing is a choice too, with consent as it shows now.
    const bool consent = Settings::Consent();
    Settings::ConsentIsSelect(true);
    Settings::Consent(consent);
    Close();
}

void GDPRCanvas::OpenHref() {
    OpenAddress(href, "href");
}

void GDPRCanvas::PanelPrivacyClickShowPrivacy() {
    OpenAddress(hrefPrivacy, "hrefPrivacy");
}

void GDPRCanvas::PanelPrivacyClickShowGDPR() {
    setActive(PanelPrivacy, false);
    setActive(PanelGDPR, true);
}

void GDPRCanvas::OnDestroy() {
    ScreenState& s = screen();
    // After a normal Close the slot is already empty or holds a newer canvas, so the old one's
    // destruction must not reset that canvas's state or drop its action.
    if (s._instance.get() == this) {
        s._instance = {};
        // Destroyed while open (its scene went away): a later Show must be able to open a new one.
        s.isShow = false;
        s.actionAfterClose = nullptr;
    }
}

void GDPRCanvas::Close() {
    ScreenState& s = screen();
    s.isShow = false;
    // Moved to a local because the action may call Show, which stores a new action in the same
    // place. isShow is already false, so that call is not ignored.
    Action action = std::move(s.actionAfterClose);
    // A moved-from function has an unspecified value, so it is emptied explicitly.
    s.actionAfterClose = nullptr;
    // Forgotten before the action runs: an action that shows the screen again gets a fresh one.
    if (s._instance.get() == this) {
        s._instance = {};
    }
    eng::Destroy(gameObject());
    if (action) {
        action();
    }
}

// Both marks follow consent, so btnOkEnable is hidden while consent is off; ClickBtnOk itself does
// not check it.
void GDPRCanvas::ShowConsentMarks(bool consent) {
    setActive(imageAccept, consent);
    setActive(btnOkEnable, consent);
}

// The second argument names the empty field in the warning, so the content fault can be found.
void GDPRCanvas::OpenAddress(const std::string& address, const char* what) {
    if (address.empty()) {
        eng::Log::warning(std::string("consent screen: no address is set in ") + what);
        return;
    }
    eng::Engine::instance().device().openURL(address);
}

}  // namespace TRV::GDPR
