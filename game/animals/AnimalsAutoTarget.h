#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace eng {
class Collider;
class GameObject;
class Transform;
}  // namespace eng

class EventPlayerTeleport;

// A creature's sense of danger: the objects with a wanted tag inside its trigger sphere, nearest first.
class AnimalsAutoTarget : public eng::Component {
    ENGINE_COMPONENT(AnimalsAutoTarget)
public:
    static void reflect(eng::Reflector& r);

    // Beyond this squared distance a teleport drops a candidate.
    static constexpr float kTeleportCutSqr = 4000;

    std::vector<eng::Ref<eng::GameObject>> Resources;
    std::vector<std::string> Targets{"Player"};

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    void SetRadius(float r);
    // The nearest living candidate; null when none.
    eng::Transform* GetTaret();
    void Remove(eng::GameObject* object);

private:
    void OnTeleport(EventPlayerTeleport& e);
    eng::Vector3 origin() const;
    eng::Ref<eng::Transform> thisTransform;
};
