/*
 * Puts copies of one template where other objects stand. Swap works on this object's children and
 * destroys each one once its copy is complete, while SwapFromParent reads the children of
 * `Parent`, places the copies under this object and destroys nothing. DeltaScale changes nothing
 * and only logs a figure.
 */
#include "game/devtools/SwapOnPrefab.h"

#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathFields.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/devtools/PlacedCopies.h"
#include "game/world/UniqueObject.h"

ENGINE_REGISTER_COMPONENT_NAMED(MEditor::Helper::SwapOnPrefab, eng::Component, "SwapOnPrefab")

namespace MEditor::Helper {

void SwapOnPrefab::reflect(eng::Reflector& r) {
    r.field("Template", &SwapOnPrefab::Template);
    r.field("Parent", &SwapOnPrefab::Parent);
    r.method("Swap", &SwapOnPrefab::Swap);
    r.method("SwapFromParent", &SwapOnPrefab::SwapFromParent);
    r.method("DeltaScale", &SwapOnPrefab::DeltaScale);
}

void SwapOnPrefab::Swap() {
    const auto original = PlacedCopies::Load(Template, "SwapOnPrefab on " + gameObject()->path());
    if (!original) {
        return;
    }
    eng::Transform* t = transform();
    // Counting down from the last original child keeps the copies, which are added under the same
    // parent, out of the loop.
    for (int i = t->childCount() - 1; i >= 0; --i) {
        eng::Transform* child = t->GetChild(i);
        // A child already marked for destruction can still be listed; without this check another
        // Swap would place a second copy for it.
        if (child->gameObject()->destroyRequested()) {
            continue;
        }
        eng::GameObject* copy = PlacedCopies::Place(*original, child->parent());
        // When no copy can be made the child stays, because its Destroy is not reached.
        if (!copy) {
            continue;
        }
        copy->transform()->SetPositionAndRotation(child->position(), child->rotation());
        copy->transform()->setLocalScale(child->localScale());
        auto* from = child->gameObject()->GetComponent<UniqueObject>();
        // The ids move only if both objects have a UniqueObject; otherwise the copy keeps what its
        // template gave it.
        if (auto* to = copy->GetComponent<UniqueObject>(); from && to) {
            to->typeId = from->typeId;
            to->uniqueId = from->uniqueId;
        }
        copy->setName(original->document().roots.front().name);
        // This comes last because the pose, scale and ids above are read from the child.
        eng::Destroy(child->gameObject());
    }
}

void SwapOnPrefab::SwapFromParent() {
    if (!Parent) {
        eng::Log::error("SwapOnPrefab on " + gameObject()->path() + ": SwapFromParent needs a Parent");
        return;
    }
    const auto original = PlacedCopies::Load(Template, "SwapOnPrefab on " + gameObject()->path());
    if (!original) {
        return;
    }
    eng::Transform* t = transform();
    // The renaming must precede the placing: the copies go under this same object and would be
    // called "OLD" too.
    for (int i = 0; i < t->childCount(); ++i) {
        t->GetChild(i)->gameObject()->setName("OLD");
    }
    // `Parent` may be this very object, and counting down then keeps the new copies from becoming
    // sources themselves.
    for (int i = Parent->childCount() - 1; i >= 0; --i) {
        eng::Transform* source = Parent->GetChild(i);
        if (eng::GameObject* copy = PlacedCopies::Place(*original, t)) {
            copy->transform()->SetPositionAndRotation(source->position(), source->rotation());
            copy->transform()->setLocalScale(source->localScale());
        }
    }
}

void SwapOnPrefab::DeltaScale() {
    eng::Transform* t = transform();
    const int count = t->childCount();
    // An average over nothing is not a number; say so instead.
    if (count == 0) {
        eng::Log::warning("SwapOnPrefab.DeltaScale: " + gameObject()->name() + " has no children to average");
        return;
    }
    eng::Vector3 sum;
    for (int i = 0; i < count; ++i) {
        sum = sum + t->GetChild(i)->localScale();
    }
    // Scales of (1, 1, 1) and (2, 2, 2) add up to (3, 3, 3), and times 1/2 that logs 1.5 on each
    // axis.
    eng::Log::info(gameObject()->name() + " " + std::to_string(count) + " " +
                   eng::FieldTraits<eng::Vector3>::format(sum * (1.0f / static_cast<float>(count))));
}

}  // namespace MEditor::Helper
