/*
 * Fits a colour mesh over a building piece: it measures the piece, finds or copies the mesh, then
 * names, parents, moves and scales it to the measured box. An existing mesh is reused, so running
 * the method again adjusts it and adds no second one. When there is nothing to measure or no copy
 * can be made, the piece is left as it was.
 */
#include "game/devtools/AddColorMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/devtools/PlacedCopies.h"

ENGINE_REGISTER_COMPONENT(AddColorMesh, eng::Component)

void AddColorMesh::reflect(eng::Reflector& r) {
    r.field("prefabColorMesh", &AddColorMesh::prefabColorMesh);
    r.method("CreateColorMesh", &AddColorMesh::CreateColorMesh);
}

// Grows one box over everything found. Boxes spanning 0 to 2 and 1 to 5 on an axis give 0 to 5, so
// centre 2.5 and size 5. Taking the same box twice changes nothing.
std::optional<eng::Bounds> AddColorMesh::GetBounds(const eng::Transform& transform) {
    std::optional<eng::Bounds> box;
    auto take = [&](const eng::Bounds& b) {
        if (box) {
            box->encapsulate(b);
        } else {
            box = b;
        }
    };
    const eng::GameObject& o = *transform.gameObject();
    for (auto* r : o.GetComponents<eng::MeshRenderer>()) {
        take(r->bounds());
    }
    for (auto* c : o.GetComponents<eng::Collider>()) {
        take(c->bounds());
    }
    for (auto* r : o.GetComponentsInChildren<eng::MeshRenderer>(false)) {
        take(r->bounds());
    }
    for (auto* c : o.GetComponentsInChildren<eng::Collider>(false)) {
        take(c->bounds());
    }
    return box;
}

void AddColorMesh::CreateColorMesh() {
    eng::Transform* t = transform();
    eng::Transform* mesh = nullptr;
    // Looks at direct children only and stops at the first whose name contains "ColorMesh", so a
    // copy with a suffix in its name counts too.
    for (int i = 0; i < t->childCount() && !mesh; ++i) {
        if (t->GetChild(i)->gameObject()->name().find("ColorMesh") != std::string::npos) {
            mesh = t->GetChild(i);
        }
    }
    // Before the copy is made: a new copy does not count, an existing colour mesh does.
    const std::optional<eng::Bounds> box = GetBounds(*t);
    if (!box) {
        eng::Log::error("AddColorMesh: " + gameObject()->path() +
                        " has no mesh or collider to fit a colour mesh over");
        return;
    }
    if (!mesh) {
        const auto original = PlacedCopies::Load(prefabColorMesh, "AddColorMesh on " + gameObject()->path());
        eng::GameObject* copy = original ? PlacedCopies::Place(*original, t) : nullptr;
        if (!copy) {
            return;
        }
        mesh = copy->transform();
    }
    // The exact name lets the search above find this mesh on the next run.
    mesh->gameObject()->setName("ColorMesh");
    mesh->SetParent(t, true);
    mesh->SetAsFirstSibling();
    mesh->setPosition(box->center);
    mesh->setLocalScale(box->size());
}
