#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Transform;
}  // namespace eng

namespace MEditor::Helper {

// Level design: gathers the children whose name holds a word under one group.
class SortToGrope : public eng::Component {
    ENGINE_COMPONENT(SortToGrope)
public:
    static void reflect(eng::Reflector& r);

    std::string strPrefix;
    eng::Ref<eng::Transform> Groupe;

    void Sort();
    // `Groupe` for a child whose name holds `strPrefix`, else null.
    eng::Transform* GetParent(const eng::Transform& child) const;
};

}  // namespace MEditor::Helper
