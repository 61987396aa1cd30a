/*
 * Gives a whole group of objects a new look in one call. Two reflected methods without arguments
 * each pick an entry of the materials list, and the static helpers carry that material to the
 * renderers below the owner. The walk starts at the owner's children, so a renderer on the owner
 * itself keeps its material.
 */
#include "game/devtools/MaterialsSwap.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

ENGINE_REGISTER_COMPONENT(MaterialsSwap, eng::Component)

namespace {

// The shared material is the first of the renderer's materials, the one it draws.
void share(eng::MeshRenderer& renderer, const std::shared_ptr<eng::Material>& material) {
    // Slot 0 alone changes: a renderer with materials {A, B} given M ends up with {M, B}, and one
    // with an empty list gets {M}.
    if (renderer.sharedMaterials.empty()) {
        renderer.sharedMaterials.push_back(material);
    } else {
        renderer.sharedMaterials.front() = material;
    }
}

}  // namespace

void MaterialsSwap::reflect(eng::Reflector& r) {
    r.field("materials", &MaterialsSwap::materials);
    r.method("SetMaterial1", &MaterialsSwap::SetMaterial1);
    r.method("SetMaterial2", &MaterialsSwap::SetMaterial2);
}

void MaterialsSwap::SetMaterial1() {
    setEntry(0);
}

void MaterialsSwap::SetMaterial2() {
    setEntry(1);
}

void MaterialsSwap::setEntry(std::size_t entry) {
    // Handing out nothing would strip every renderer below of its look.
    if (entry >= materials.size() || !materials[entry]) {
        eng::Log::error("MaterialsSwap on " + gameObject()->path() + ": no material in materials entry " +
                        std::to_string(entry));
        return;
    }
    SetMaterialWithChild(*transform(), materials[entry]);
}

void MaterialsSwap::SetMaterialWithChild(const eng::Transform& transform,
                                         const std::shared_ptr<eng::Material>& material) {
    for (int i = 0; i < transform.childCount(); ++i) {
        SetMaterialFromChild(*transform.GetChild(i), material);
    }
}

void MaterialsSwap::SetMaterialFromChild(const eng::Transform& child,
                                         const std::shared_ptr<eng::Material>& material) {
    // The false leaves out inactive objects, so one that is switched off during the call still has
    // its old material when it is switched on later.
    for (eng::MeshRenderer* renderer :
         child.gameObject()->GetComponentsInChildren<eng::MeshRenderer>(false)) {
        share(*renderer, material);
    }
}

void MaterialsSwap::SetMaterial(const eng::Transform& child, const std::shared_ptr<eng::Material>& material) {
    if (auto* renderer = child.gameObject()->GetComponent<eng::MeshRenderer>()) {
        share(*renderer, material);
    }
}
