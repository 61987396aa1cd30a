#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Collider;
class Transform;
}  // namespace eng

// The player's sensing volume: the interactable objects now inside it, in order of entry, from
// which the interaction panel picks its automatic target. Entering and leaving of the pet shows and
// hides the HUD's pet buttons.
class PlayerAutoTarget : public eng::Component {
    ENGINE_COMPONENT(PlayerAutoTarget)
public:
    static constexpr float kMaxAngle = 60;

    // The candidates, in order of entry.
    std::vector<eng::Ref<eng::Transform>> Resources;
    // The volume's own transform: the reference of GetResource.
    eng::Ref<eng::Transform> thisTransform;

    // The nearest candidate within 60 degrees of the volume's facing, else the first one; null when
    // none is left. Candidates destroyed or deactivated meanwhile leave the list.
    eng::Transform* GetResource();
    void RemoveResource(eng::Transform* t);

    void Awake() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

private:
    bool listed(const eng::Transform* t) const;
    static bool interactable(const eng::Transform& t);
};
