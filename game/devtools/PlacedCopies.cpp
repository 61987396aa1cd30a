/*
 * Loads templates and places copies of them, noting each copy with its template's path in one list
 * shared by the whole program.
 */
#include "game/devtools/PlacedCopies.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

std::vector<PlacedCopies::Copy>& PlacedCopies::copies() {
    static std::vector<Copy> all;
    return all;
}

eng::GameObject* PlacedCopies::Place(const eng::Template& original, eng::Transform* parent) {
    eng::GameObject* copy = eng::Instantiate(original, parent);
    if (copy) {
        // Only a copy that was made is recorded; a failed one is returned as null.
        copies().push_back({eng::Ref<eng::GameObject>(copy), original.path()});
    }
    return copy;
}

std::shared_ptr<eng::Template> PlacedCopies::Load(const std::string& path, const std::string& user) {
    // An empty path skips the lookup and is reported like a failed load.
    auto loaded = path.empty() ? nullptr : eng::Resources::Load<eng::Template>(path);
    if (!loaded) {
        eng::Log::error(user + ": no template \"" + path + "\"");
    }
    return loaded;
}
