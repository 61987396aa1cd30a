#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ChristmasTree;

// The tree's zone: heals every TIME seconds while the player is inside.
class ChristmasTreeTrigger : public eng::Component {
    ENGINE_COMPONENT(ChristmasTreeTrigger)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<ChristmasTree> tree;

    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    void OnDisable() override;

private:
    eng::Routine Heal();
    bool treeStands() const;
    bool treeIsGhost() const;

    int playerColliders_ = 0;  // the player's colliders inside the zone
};
