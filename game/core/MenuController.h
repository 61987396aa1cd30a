#pragma once

#include "engine/core/Component.h"

namespace eng {
class Scene;
enum class LoadSceneMode;
}  // namespace eng

// In "Menu": loads the menu's three user-interface scenes and announces, once per menu start, that
// the menu window's scene is in.
class MenuController : public eng::Component {
    ENGINE_COMPONENT(MenuController)
public:
    static void reflect(eng::Reflector& r);

    // Loaded additively in this order; the first is the one whose arrival is announced.
    static constexpr const char* kMenuScenes[] = {"UI_Menu", "UI_Other", "UI_Offer"};

    void Start() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(eng::Scene& scene, eng::LoadSceneMode mode);
    void stopListening();

    int sceneLoadedId_ = 0;
};
