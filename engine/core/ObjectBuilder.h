#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Document.h"

namespace eng {

class GameObject;

// Makes detached objects from a parsed document: no hook runs until they join a scene.
class ObjectBuilder {
public:
    // On failure nothing is kept and `error` reads "file:line: message".
    static bool build(const DocumentDesc& document, std::vector<std::unique_ptr<GameObject>>& roots,
                      std::string& error);
};

}  // namespace eng
