/*
 * Gives one material to the qualifying images of all loaded scenes, not just those below this
 * object. allObjects collects the objects scene by scene through the recursive GetChilds, GetAll
 * reduces them to their image components, and Swap filters those by current material and opacity.
 */
#include "game/devtools/SwapMaterial.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "game/world/LowEffectUpdateSize.h"

ENGINE_REGISTER_COMPONENT(SwapMaterial, eng::Component)

namespace {

// A material is named after its resource file: "materials/ui/Default" is "Default".
std::string nameOf(const eng::Material& material) {
    const std::string& path = material.path();
    // Without a '/' rfind returns npos, and npos + 1 wraps to 0, so the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

void SwapMaterial::reflect(eng::Reflector& r) {
    r.field("mat", &SwapMaterial::mat);
    r.method("Swap", &SwapMaterial::Swap);
}

void SwapMaterial::Swap() {
    if (!mat) {
        eng::Log::error("SwapMaterial on " + gameObject()->path() + ": no mat to give the images");
        return;
    }
    const std::string name = nameOf(*mat);
    const std::vector<eng::Image*> images = GetAll<eng::Image>();
    int count = 0;
    for (eng::Image* image : images) {
        const std::string current = image->material ? nameOf(*image->material) : std::string();
        // The names are matched as substrings: "DefaultGray" qualifies as well as "Default". An
        // image that already uses `mat` qualifies through its own name.
        const bool qualifies = !image->material || current.find("Default") != std::string::npos ||
                               current.find("Fast") != std::string::npos ||
                               current.find(name) != std::string::npos;
        // An alpha of exactly 0.5 is skipped, and so is a NaN, for which the negated comparison is
        // true.
        if (!qualifies || !(image->color.a > 0.5f)) {
            continue;
        }
        image->material = mat;
        // Images changed by an earlier run come through here again, so this check keeps them from
        // getting a second component.
        if (!image->gameObject()->GetComponent<LowEffectUpdateSize>()) {
            image->gameObject()->AddComponent<LowEffectUpdateSize>();
        }
        ++count;
    }
    // The first number includes images that already had `mat`; the second is every image found,
    // qualifying or not.
    eng::Log::info(std::to_string(count) + "/" + std::to_string(images.size()));
}

std::vector<eng::GameObject*> SwapMaterial::GetChilds(eng::GameObject& object) {
    std::vector<eng::GameObject*> out{&object};
    for (const auto& child : object.children()) {
        const std::vector<eng::GameObject*> below = GetChilds(*child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

std::vector<eng::GameObject*> SwapMaterial::allObjects() {
    std::vector<eng::GameObject*> out;
    eng::SceneManager& scenes = eng::Engine::instance().scenes();
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        for (eng::GameObject* root : scenes.GetSceneAt(i)->GetRootGameObjects()) {
            const std::vector<eng::GameObject*> objects = GetChilds(*root);
            out.insert(out.end(), objects.begin(), objects.end());
        }
    }
    return out;
}
