#include "game/world/ChristmasTreeTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/BuildBlock.h"
#include "game/world/BuildBlockMoving.h"
#include "game/world/ChristmasTree.h"

ENGINE_REGISTER_COMPONENT(ChristmasTreeTrigger, eng::Component)

namespace {
// The avatar's body, whose capsules sit on untagged children of the tagged body.
bool isPlayerBody(const eng::Collider* other) {
    if (!other || !other->gameObject() || other->isTrigger) {
        return false;
    }
    const eng::Rigidbody* body = other->attachedRigidbody();
    return other->CompareTag("Player") || (body && body->CompareTag("Player"));
}
}  // namespace

void ChristmasTreeTrigger::reflect(eng::Reflector& r) {
    r.field("tree", &ChristmasTreeTrigger::tree);
}

void ChristmasTreeTrigger::OnTriggerEnter(eng::Collider* other) {
    // One heal per period however many of the avatar's colliders are inside.
    if (isPlayerBody(other) && ++playerColliders_ == 1) {
        StartCoroutine(Heal());
    }
}

void ChristmasTreeTrigger::OnTriggerExit(eng::Collider* other) {
    if (isPlayerBody(other) && playerColliders_ > 0 && --playerColliders_ == 0) {
        StopAllCoroutines();
    }
}

void ChristmasTreeTrigger::OnDisable() {
    playerColliders_ = 0;  // its routines stop with it; the physics reports the player anew
}

bool ChristmasTreeTrigger::treeStands() const {
    return tree && tree->isActiveAndEnabled();
}

bool ChristmasTreeTrigger::treeIsGhost() const {
    const Veldrin::Building::BuildBlock* piece =
        tree ? tree->gameObject()->GetComponentInParent<Veldrin::Building::BuildBlock>() : nullptr;
    return piece && piece->Moving;
}

eng::Routine ChristmasTreeTrigger::Heal() {
    if (!tree) {
        co_return;
    }
    co_await eng::WaitForSeconds(tree->TIME);
    // A tree taken down or switched off while the player stands there stops healing.
    while (treeStands()) {
        // The ghost of a tree being placed heals nobody; once built it heals whoever stands by it.
        if (!treeIsGhost()) {
            tree->Restore();
        }
        co_await eng::WaitForSeconds(tree->TIME);
    }
}
