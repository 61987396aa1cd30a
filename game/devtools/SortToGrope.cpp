/*
 * Moves the direct children whose name matches under Groupe, with GetParent deciding for each
 * child; without a Groupe, Sort logs an error and moves nothing.
 */
#include "game/devtools/SortToGrope.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT_NAMED(MEditor::Helper::SortToGrope, eng::Component, "SortToGrope")

namespace MEditor::Helper {

void SortToGrope::reflect(eng::Reflector& r) {
    r.field("strPrefix", &SortToGrope::strPrefix);
    r.field("Groupe", &SortToGrope::Groupe);
    r.method("Sort", &SortToGrope::Sort);
}

eng::Transform* SortToGrope::GetParent(const eng::Transform& child) const {
    // The text may stand anywhere in the name, not just at its start, and case counts.
    return child.gameObject()->name().find(strPrefix) != std::string::npos ? Groupe.get() : nullptr;
}

void SortToGrope::Sort() {
    if (!Groupe) {
        eng::Log::error("SortToGrope on " + gameObject()->path() + ": no Groupe to move the children to");
        return;
    }
    eng::Transform* t = transform();
    // From the last, so that a move does not shift the children still to visit.
    for (int i = t->childCount() - 1; i >= 0; --i) {
        eng::Transform* child = t->GetChild(i);
        // Groupe may itself be a child with a matching name, and it cannot become its own parent.
        if (eng::Transform* group = GetParent(*child); group && group != child) {
            child->SetParent(group, true);
        }
    }
}

}  // namespace MEditor::Helper
