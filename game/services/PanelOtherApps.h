#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class OtherAppManager;

// The window listing the makers' other apps; its rows are built anew at every opening.
class PanelOtherApps : public eng::Component {
    ENGINE_COMPONENT(PanelOtherApps)
public:
    static void reflect(eng::Reflector& r);

    // The row copied for each app, inside the content box.
    eng::Ref<eng::GameObject> template_;
    eng::Ref<eng::Transform> content;
    // Shown while the list is not there.
    eng::Ref<eng::GameObject> txtNotWork;

    void OnEnable() override;

    void Show();
    void Hide();

private:
    OtherAppManager* manager();

    eng::Ref<OtherAppManager> otherAppManager;
};
