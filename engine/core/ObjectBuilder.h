#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Document.h"
#include "engine/core/Ref.h"

namespace eng {

class GameObject;

// What the objects of one build were made from, kept so that a live object can be copied the way its
// content made it: the document, and the objects its reference scopes start at.
struct BuildSource {
    std::shared_ptr<const DocumentDesc> document;
    std::vector<Ref<GameObject>> roots;
    std::map<int, Ref<GameObject>> scopeRoots;
};

// Makes detached objects from a parsed document: no hook runs until they join a scene.
class ObjectBuilder {
public:
    // On failure nothing is kept and `error` reads "file:line: message".
    static bool build(const std::shared_ptr<const DocumentDesc>& document,
                      std::vector<std::unique_ptr<GameObject>>& roots, std::string& error);
    // A detached copy of a live object and its children as their content describes them, with each
    // reference into the copied tree pointing at the copy and every other reference where the
    // original's points. The root keeps the original's active flag and local pose. Objects made by
    // code (no content behind them) cannot be copied: null and `error` says which.
    static std::unique_ptr<GameObject> copy(const GameObject& original, std::string& error);
};

}  // namespace eng
