#include "game/core/SceneCollection.h"

#include "game/core/DesignDocument.h"
#include "platform/xml/XmlSerializer.h"

std::shared_ptr<SceneCollection> SceneCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<SceneCollection>(path);
}

std::shared_ptr<SceneCollection> SceneCollection::LoadFromText(std::string_view text,
                                                               const std::string& source,
                                                               std::vector<std::string>& errors) {
    return DesignDocument::Read<SceneCollection>(
        text, source, errors, [&](SceneCollection& collection, const pugi::xml_node& root) {
            DesignDocument::ReadEntries<SceneTemplate>(
                root, "scene_template", errors, [&](SceneTemplate&& scene, const pugi::xml_node& node) {
                    // The lists are converted by the registry after loading; their faults are found here,
                    // where the line is known.
                    auto extra = node.children("additional_scene").begin();
                    for (AdditionalScene copy : scene.additional_scene) {
                        std::string bad;
                        if (!copy.ConvertQualityLevels(&bad)) {
                            errors.push_back(
                                DesignDocument::Where(*extra) + "attribute \"quality_levels_string\" of " +
                                "<additional_scene> \"" + copy.name + "\" in scene \"" + scene.name +
                                "\": \"" + bad + "\" is not a whole number (left out)");
                        }
                        ++extra;
                    }
                    collection.Scenes.push_back(std::make_shared<SceneTemplate>(std::move(scene)));
                });
        });
}

std::shared_ptr<SceneTemplate> SceneCollection::GetScene(const std::string& sceneName) const {
    for (const auto& scene : Scenes) {
        if (scene->name == sceneName) {
            return scene;
        }
    }
    return nullptr;
}
