#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Template;
class Transform;
}  // namespace eng

// The copies the level-design helpers place, with the template each came from, so that writing the
// scene back can place the same template there.
class PlacedCopies {
public:
    struct Copy {
        eng::Ref<eng::GameObject> object;
        std::string templatePath;
    };

    // The template at a resource path; null, with an error naming the path and `user`, when it does
    // not load.
    static std::shared_ptr<eng::Template> Load(const std::string& path, const std::string& user);
    // A copy of `original` under `parent`, recorded.
    static eng::GameObject* Place(const eng::Template& original, eng::Transform* parent);
    static const std::vector<Copy>& All() { return copies(); }
    static void Clear() { copies().clear(); }

private:
    static std::vector<Copy>& copies();
};
