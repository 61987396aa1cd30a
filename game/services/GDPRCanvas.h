#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace TRV::GDPR {

// The consent screen: asked once before the game goes on, and again on demand from the main menu. Its
// answer goes to the ad service at the next start. The screen may be closed with consent on or off;
// closing stores the choice either way. Closing destroys it; the next access makes a fresh hidden one.
class GDPRCanvas : public eng::Component {
    ENGINE_COMPONENT(GDPRCanvas)
public:
    using Action = std::function<void()>;
    static constexpr const char* kTemplate = "prefabs/ui/GDPRCanvas";

    static void reflect(eng::Reflector& r);

    eng::Ref<eng::GameObject> PanelPrivacy;
    eng::Ref<eng::GameObject> PanelGDPR;
    eng::Ref<eng::GameObject> imageAccept;
    eng::Ref<eng::GameObject> btnOkEnable;
    std::string href;
    std::string hrefPrivacy;

    // The screen, made hidden from its template when there is none; null (and a warning) when the
    // template cannot be placed.
    static GDPRCanvas* instance();
    // Whether a choice is still to be made; the logo scene asks it at start-up.
    static void Init();
    // Opens the screen when forced or when no choice is stored, and runs `actionAfterClose` once it
    // closes; otherwise runs it at once. A call while the screen is open is ignored with its action.
    // Without a screen the action runs at once, so that a content fault never holds the game.
    static void Show(bool force, Action actionAfterClose);

    static bool isShow();
    static bool needShow();

    void ClickBtnAccept();
    void ClickBtnOk();
    void OpenHref();
    void PanelPrivacyClickShowPrivacy();
    void PanelPrivacyClickShowGDPR();

    void OnDestroy() override;

private:
    void Open(bool force, Action actionAfterClose);
    void Close();
    void ShowConsentMarks(bool consent);
    void OpenAddress(const std::string& address, const char* what);
};

}  // namespace TRV::GDPR
