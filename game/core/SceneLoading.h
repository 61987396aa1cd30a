#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// The loading screen that covers every scene load, and the change of region during play. One for the
// whole process, kept across scene changes.
class SceneLoading : public eng::Component {
    ENGINE_COMPONENT(SceneLoading)
public:
    static void reflect(eng::Reflector& r);

    // How the player enters the next region; the region root reads it when it places the player.
    enum class spawnMode { SPAWNPOINT = 0, GATE = 1 };

    // The loading screen and its spinner.
    eng::Ref<eng::GameObject> sceneLoading;
    eng::Ref<eng::Transform> loader;
    // Degrees the spinner turns about z each frame.
    float SPEED = 10;
    spawnMode SpawnMode = spawnMode::SPAWNPOINT;
    // A region change is under way; a second request is dropped until it ends.
    bool IsLoading = false;

    // The published component; when none is published yet it is looked for in the loaded scenes.
    static SceneLoading* instance();

    // Changes region during play: unloads the current region and its extra scenes behind the loading
    // screen and loads `SceneName` (with the world type's suffix) additively. Callers save first.
    void LoadScene(const std::string& SceneName, spawnMode mode);
    // Loads and unloads the current region's extra scenes to match the quality level.
    void LoadAdditiveScene();
};
