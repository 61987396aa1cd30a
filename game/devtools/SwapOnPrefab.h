#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Transform;
}  // namespace eng

namespace MEditor::Helper {

// Level design: replaces placed objects by copies of another template.
class SwapOnPrefab : public eng::Component {
    ENGINE_COMPONENT(SwapOnPrefab)
public:
    static void reflect(eng::Reflector& r);

    std::string Template;             // the template's resource path ("prefabs/world/Stone")
    eng::Ref<eng::Transform> Parent;  // where SwapFromParent takes its positions from

    // Every child replaced by a copy in its place, ids kept.
    void Swap();
    // Own children renamed "OLD"; copies placed where `Parent`'s children stand.
    void SwapFromParent();
    // The average local scale of the children, to the log.
    void DeltaScale();
};

}  // namespace MEditor::Helper
