/*
 * Places a copy of the new template for each child of this object and leaves the children
 * themselves where they are. Swap loads both templates through PlacedCopies before it touches the
 * scene, so a failed load changes nothing. Each copy then takes its child's scale and rotation,
 * and its position corrected by the distance between the two templates' roots.
 */
#include "game/devtools/SwapAndCorrectPrefab.h"

#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/devtools/PlacedCopies.h"

ENGINE_REGISTER_COMPONENT_NAMED(MEditor::Helper::SwapAndCorrectPrefab, eng::Component, "SwapAndCorrectPrefab")

namespace MEditor::Helper {

void SwapAndCorrectPrefab::reflect(eng::Reflector& r) {
    r.field("newTemplate", &SwapAndCorrectPrefab::newTemplate);
    r.field("oldTemplate", &SwapAndCorrectPrefab::oldTemplate);
    r.method("Swap", &SwapAndCorrectPrefab::Swap);
}

void SwapAndCorrectPrefab::Swap() {
    const std::string user = "SwapAndCorrectPrefab on " + gameObject()->path();
    const auto placed = PlacedCopies::Load(newTemplate, user);
    const auto old = PlacedCopies::Load(oldTemplate, user);
    if (!placed || !old) {
        return;
    }
    // With the old root at x = 2 and the new one at x = 5 the offset is -3, so a child at x = 10
    // gets its copy at 10 - (-3) = 13.
    const eng::Vector3 offset =
        old->document().roots.front().position - placed->document().roots.front().position;
    eng::Transform* t = transform();
    // The copies go after the children and are not visited.
    for (int i = t->childCount() - 1; i >= 0; --i) {
        eng::Transform* child = t->GetChild(i);
        if (eng::GameObject* copy = PlacedCopies::Place(*placed, child->parent())) {
            copy->transform()->setLocalScale(child->localScale());
            copy->transform()->SetPositionAndRotation(child->position() - offset, child->rotation());
        }
    }
}

}  // namespace MEditor::Helper
