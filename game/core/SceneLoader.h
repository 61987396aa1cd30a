#pragma once

#include <string>

#include "engine/core/Component.h"

// The transition scene's component: shows the loading screen and loads the next scene in single mode.
class SceneLoader : public eng::Component {
    ENGINE_COMPONENT(SceneLoader)
public:
    static void reflect(eng::Reflector& r);

    static constexpr const char* kSceneName = "SceneLoader";
    static constexpr const char* kMenuScene = "Menu";

    // The scene the transition scene loads next: "Menu" at start, else a region scene with the
    // world type's suffix. Reset to "Menu" with the engine.
    static inline std::string NextScene = kMenuScene;
    // Set by the main menu when it starts a game; the region root clears it once it has placed the player.
    static inline bool LoadedInMenu = false;

    // Leaves to `nextScene` through the transition scene.
    static void LoadThroughLoader(const std::string& nextScene);

    void Start() override;
};
