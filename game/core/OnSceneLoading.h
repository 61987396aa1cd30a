#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Transform;
}  // namespace eng

class EventUILoaded;

// The menu's spinner: turns until the user interface reports that it has loaded, then removes its
// own object.
class OnSceneLoading : public eng::Component {
    ENGINE_COMPONENT(OnSceneLoading)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Transform> loader;
    // Degrees the spinner turns about z each frame.
    float SPEED = 10;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnUILoaded(EventUILoaded& e);

private:
    bool loaded_ = false;
};
