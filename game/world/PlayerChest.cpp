/*
 * Plays the chest's lid animations and raises the opening event for its building piece. Open
 * starts the lid, schedules OpenChest and listens for the loot-close event, whose handler calls
 * Close; Close and OnDisable both end the listening.
 */
#include "game/world/PlayerChest.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/world/BuildBlock.h"

ENGINE_REGISTER_COMPONENT(PlayerChest, eng::Component)

void PlayerChest::reflect(eng::Reflector& r) {
    r.method("Open", &PlayerChest::Open);
    r.method("Close", &PlayerChest::Close);
    r.method("OpenChest", &PlayerChest::OpenChest);
}

eng::Animator* PlayerChest::animator() {
    if (!animator_) {
        animator_ = eng::Ref<eng::Animator>(GetComponent<eng::Animator>());
    }
    return animator_.get();
}

int PlayerChest::buildingId() {
    // Looked up on first use and then kept; while nothing is found, each call looks again.
    if (!block_) {
        block_ = eng::Ref<Veldrin::Building::BuildBlock>(GetComponent<Veldrin::Building::BuildBlock>());
    }
    if (!block_) {
        eng::Log::warning("PlayerChest: " + gameObject()->path() + " has no building piece; chest 0");
        return 0;
    }
    return block_->uniqueId;
}

void PlayerChest::Open() {
    Invoke("OpenChest", kOpenDelay);
    if (eng::Animator* a = animator()) {
        a->Play("Open");
    }
    Events::instance().AddListener(this, &PlayerChest::OnLootClose);
}

void PlayerChest::OpenChest() {
    WorldEvents::PlayerChestOpen(buildingId());
}

void PlayerChest::Close() {
    if (eng::Animator* a = animator()) {
        a->Play("Close");
    }
    Events::instance().RemoveListener(this, &PlayerChest::OnLootClose);
}

void PlayerChest::OnDisable() {
    // A chest switched off while open never reaches Close through the event, so the listener is
    // dropped here as well.
    Events::instance().RemoveListener(this, &PlayerChest::OnLootClose);
}

void PlayerChest::OnLootClose(EventLootClose&) {
    Close();
}
