/*
 * Thins out the transform's direct children: each child still standing removes the later ones less
 * than 1 unit away, so the earliest keeps its place. With children at x 0, 0.5 and 1.2, just the
 * second goes.
 */
#include "game/devtools/ChechPosition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(ChechPosition, eng::Component)

void ChechPosition::reflect(eng::Reflector& r) {
    r.method("Check", &ChechPosition::Check);
}

void ChechPosition::Check() {
    eng::Transform* t = transform();
    int destroyed = 0;
    for (int i = 0; i < t->childCount(); ++i) {
        const eng::Vector3 reference = t->GetChild(i)->position();
        // At once, so that the next child takes the index of the one destroyed.
        for (int j = i + 1; j < t->childCount();) {
            // A child exactly 1 unit away stays.
            if (eng::Vector3::distance(t->GetChild(j)->position(), reference) < 1) {
                eng::DestroyImmediate(t->GetChild(j)->gameObject());
                ++destroyed;
            } else {
                ++j;
            }
        }
    }
    eng::Log::info("Check end. Destroy: " + std::to_string(destroyed));
}
