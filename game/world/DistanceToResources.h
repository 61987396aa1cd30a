#pragma once

#include "engine/core/Component.h"

class EventChangeCameraDistance;

// Keeps the resource objects near its own position in their right state and switches the region's
// large scenery on near and off far, every 15 rendered frames while physics runs. Far resource objects
// are left as they are.
class DistanceToResources : public eng::Component {
    ENGINE_COMPONENT(DistanceToResources)
public:
    static void reflect(eng::Reflector& r);

    static constexpr int kFrames = 15;

    // Editor values; the culling reads the squared distances made from the view distance.
    float MaxDistanseResource = 70;
    float MaxDistanseStatic = 90;
    float _sqrMaxDistanseResource = 0;
    float _sqrMaxDistanseStatic = 0;

    void Start() override;
    void OnDestroy() override;

    // One pass over the resource spawner's list and the scenery list.
    void Cull();

private:
    void SetDistance(int distance);
    void OnCameraDistance(EventChangeCameraDistance& e);
};
