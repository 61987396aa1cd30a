/*
 * Turns a scene definition document into a list of shared scene templates that can be looked up by
 * name. The document layer gets the name table and hands over one definition at a time; this code
 * then leaves out repeated names, reports bad quality levels with their position and keeps the
 * rest in document order. Faults go into the caller's error list and do not stop the reading of
 * later definitions.
 */
#include "game/core/SceneCollection.h"

#include <map>
#include <string>

#include "game/core/DesignDocument.h"
#include "platform/xml/XmlSerializer.h"

namespace {

// The names the scene reader knows.
const DesignNames kNames{{
    {"scene_templates", {}, {"scene_template"}},
    {"scene_template", {"name", "use_weather", "use_pet", "can_build"}, {"additional_scene"}},
    {"additional_scene", {"name", "quality_levels_string"}, {}},
}};

}  // namespace

std::shared_ptr<SceneCollection> SceneCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<SceneCollection>(path);
}

std::shared_ptr<SceneCollection> SceneCollection::LoadFromText(std::string_view text,
                                                               const std::string& source,
                                                               std::vector<std::string>& errors) {
    return DesignDocument::Read<SceneCollection>(
        text, source, kNames, errors, [&](SceneCollection& collection, const pugi::xml_node& root) {
            // Where each name was first defined: a second definition would never be found by name.
            std::map<std::string, std::string> firstAt;
            DesignDocument::ReadEntries<SceneTemplate>(
                root, "scene_template", errors, [&](SceneTemplate&& scene, const pugi::xml_node& node) {
                    const std::string at = DesignDocument::Where(node);
                    if (auto [first, fresh] = firstAt.emplace(scene.name, at); !fresh) {
                        // The position text is a prefix meant to stand before a message, so
                        // trailing colons and spaces are cut before it goes mid-sentence:
                        // "a.xml:12: " becomes "a.xml:12".
                        const std::string kept =
                            first->second.substr(0, first->second.find_last_not_of(": ") + 1);
                        errors.push_back(at + "scene \"" + scene.name +
                                         "\" is defined again; the first, at " + kept +
                                         ", is kept (this one left out)");
                        return;
                    }
                    // The lists are converted by the registry after loading; their faults are found here,
                    // where the line is known.
                    auto extra = node.children("additional_scene").begin();
                    // Each entry is converted as a copy, so the scene itself stays unconverted for
                    // the registry. `extra` walks the XML nodes in step with the list and must
                    // advance once per entry, or a fault would be reported at another element's
                    // line.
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
                    // A bad quality level does not keep the scene out. The move comes last because
                    // the messages above still read the scene's name.
                    collection.Scenes.push_back(std::make_shared<SceneTemplate>(std::move(scene)));
                });
        });
}

std::shared_ptr<SceneTemplate> SceneCollection::GetScene(const std::string& sceneName) const {
    // The comparison is exact, including case.
    for (const auto& scene : Scenes) {
        if (scene->name == sceneName) {
            return scene;
        }
    }
    return nullptr;
}
