#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/SceneTemplate.h"

// The region scene document (root "scene_templates").
class SceneCollection {
public:
    static constexpr const char* kRoot = "scene_templates";

    std::vector<std::shared_ptr<SceneTemplate>> Scenes;

    // Null, with data errors logged, when the document is missing, malformed or has another root; a
    // broken definition is reported and skipped, and so is a quality level that is not a whole number.
    static std::shared_ptr<SceneCollection> LoadFromTextAsset(const std::string& path);
    static std::shared_ptr<SceneCollection> LoadFromText(std::string_view text, const std::string& source,
                                                         std::vector<std::string>& errors);

    // The first definition of that name; null when none.
    std::shared_ptr<SceneTemplate> GetScene(const std::string& sceneName) const;
    bool IsResource(const std::string& sceneName) const { return GetScene(sceneName) != nullptr; }
};
