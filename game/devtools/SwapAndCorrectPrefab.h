#pragma once

#include <string>

#include "engine/core/Component.h"

namespace MEditor::Helper {

// Level design: places a copy of a new template beside each child, shifted by how far the old and
// new templates' origins differ.
class SwapAndCorrectPrefab : public eng::Component {
    ENGINE_COMPONENT(SwapAndCorrectPrefab)
public:
    static void reflect(eng::Reflector& r);

    std::string newTemplate;  // resource paths
    std::string oldTemplate;

    void Swap();
};

}  // namespace MEditor::Helper
