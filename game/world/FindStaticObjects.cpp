/*
 * Rebuilds, on demand, the list of large scenery objects below one parent.
 */
#include "game/world/FindStaticObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/LODGroup.h"

ENGINE_REGISTER_COMPONENT(FindStaticObjects, eng::Component)

void FindStaticObjects::reflect(eng::Reflector& r) {
    r.field("objects", &FindStaticObjects::objects)
        .field("Parent", &FindStaticObjects::Parent)
        .method("Set", &FindStaticObjects::Set);
}

void FindStaticObjects::Set() {
    // The old list goes before the parent is checked, so a missing Parent leaves it empty, not
    // stale.
    objects.clear();
    eng::GameObject* parent = Parent.get();
    if (!parent) {
        return;
    }
    const int layer = eng::LayerMask::NameToLayer(kLayer);
    // Passing true takes inactive objects in too, so scenery currently switched off is still
    // listed.
    for (eng::LODGroup* group : parent->GetComponentsInChildren<eng::LODGroup>(true)) {
        if (group->gameObject()->layer() == layer) {
            objects.emplace_back(group->gameObject());
        }
    }
}
