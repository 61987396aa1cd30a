/*
 * Periodically measures resource objects and scenery against this object's own position and acts
 * on what is in range. Start takes the current camera distance and then listens for changes; both
 * go through SetDistance, which makes the two squared limits that Cull compares with.
 */
#include "game/world/DistanceToResources.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/Observables.h"
#include "game/core/Events.h"
#include "game/core/MyGameManager.h"
#include "game/core/WorldEvents.h"
#include "game/world/FindStaticObjects.h"
#include "game/world/ResourceObject.h"
#include "game/world/SceneIsland.h"
#include "game/world/SpawnResourceController.h"

ENGINE_REGISTER_COMPONENT(DistanceToResources, eng::Component)

void DistanceToResources::reflect(eng::Reflector& r) {
    r.field("MaxDistanseResource", &DistanceToResources::MaxDistanseResource)
        .field("MaxDistanseStatic", &DistanceToResources::MaxDistanseStatic);
}

void DistanceToResources::Start() {
    // Set before the first pass, since the squared limits start at 0 and would put nearly
    // everything out of range.
    SetDistance(MyGameManager::cameraDistance());
    Events::instance().AddListener(this, &DistanceToResources::OnCameraDistance);
    // The lambda holds a bare this, so AddTo ties the subscription to the component.
    eng::Observables::EveryFixedUpdate()
        .SampleFrame(kFrames)
        .Subscribe([this](const std::int64_t&) { Cull(); })
        .AddTo(this);
}

void DistanceToResources::OnDestroy() {
    // Undoes the registration made in Start, which refers to this object.
    Events::instance().RemoveListener(this, &DistanceToResources::OnCameraDistance);
}

void DistanceToResources::SetDistance(int distance) {
    const float d = static_cast<float>(distance);
    // The factor scales the square, not the distance: a view distance of 100 gives 8000 here, a
    // reach of about 89 units, against 10000 and the full 100 for scenery.
    _sqrMaxDistanseResource = d * d * 0.8f;
    _sqrMaxDistanseStatic = d * d;
}

void DistanceToResources::OnCameraDistance(EventChangeCameraDistance& e) {
    SetDistance(e.Distance);
}

void DistanceToResources::Cull() {
    const SceneIsland* island = SceneIsland::instance;
    if (!island) {
        return;
    }
    const eng::Vector3 centre = transform()->position();
    if (SpawnResourceController* spawner = island->spawnResourceController.get()) {
        for (const eng::Ref<UniqueObject>& listed : spawner->objects) {
            UniqueObject* object = listed.get();
            // Entries whose object is gone, or that have no resource part, are passed over.
            if (!object || !object->ResourceObject) {
                continue;
            }
            if ((object->transform()->position() - centre).sqrMagnitude() <= _sqrMaxDistanseResource) {
                object->ResourceObject->ShowToDistance();
            }
        }
    }
    if (FindStaticObjects* scenery = island->StaticObjects.get()) {
        for (const eng::Ref<eng::GameObject>& listed : scenery->objects) {
            if (eng::GameObject* object = listed.get()) {
                // The comparison's result goes straight to SetActive, so this loop switches
                // objects off as well as on, unlike the resource loop above.
                object->SetActive((object->transform()->position() - centre).sqrMagnitude() <=
                                  _sqrMaxDistanseStatic);
            }
        }
    }
}
