#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

class SceneTemplate;

// The root of a loaded region scene. For now it carries the region name that region-bound save
// files take as a suffix; the rest of the root comes with the world.
class SceneIsland : public eng::Component {
    ENGINE_COMPONENT(SceneIsland)
public:
    // Set while a region scene is loaded; null otherwise.
    static inline SceneIsland* instance = nullptr;

    // The region's scene name without the world-type suffix.
    std::string Region;
    // The region's scene definition; null when the scene document has no entry for it.
    std::shared_ptr<SceneTemplate> CurrentScene;

    // The current region, or empty while no region scene is loaded.
    static std::string CurrentRegion() { return instance ? instance->Region : std::string(); }

    void Awake() override;
    ~SceneIsland() override;
};
