/*
 * Links drop events to bag records and bag records to scene objects. A drop request goes through
 * DropOverload to the player's dropBox; a new bag made there is announced, and OnDropItem hands it
 * to SetBox, which creates its object. filing_ is raised around that call so that SetBox can tell
 * a fresh drop from a restored bag, which works only while the announcement is handled before
 * PlayerDropItem returns.
 */
#include "game/world/DropItems.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/core/Events.h"
#include "game/core/QualityManager.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/world/DropBox.h"
#include "game/world/DropboxController.h"
#include "game/world/SceneIsland.h"
#include "game/world/SetOnTerrain.h"

ENGINE_REGISTER_COMPONENT(DropItems, eng::Component)

void DropItems::reflect(eng::Reflector&) {}

void DropItems::Awake() {
    // Loaded once for all bags; if nothing is found, Box stays empty and SetBox warns and returns
    // null.
    Box = eng::Resources::Load<eng::Template>(std::string(kBoxTemplate) + QualityManager::prefixScene());
}

void DropItems::OnEnable() {
    Events::instance().AddListener(this, &DropItems::OnPlayerDropItem);
    Events::instance().AddListener(this, &DropItems::OnDropItem);
}

void DropItems::OnDisable() {
    Events::instance().RemoveListener(this, &DropItems::OnPlayerDropItem);
    Events::instance().RemoveListener(this, &DropItems::OnDropItem);
}

void DropItems::OnPlayerDropItem(EventPlayerDropItem& e) {
    // The flag marks the entries as taken, so a request that is already filed is not filed again.
    // It stays false when DropOverload had no player to drop at.
    if (!e.filed && DropOverload(&e.items)) {
        e.filed = true;
    }
}

void DropItems::OnDropItem(EventDropItem& e) {
    SetBox(e.box);
}

bool DropItems::DropOverload(const std::vector<std::shared_ptr<SavePlayerItems>>* items) {
    if (!items) {
        return false;
    }
    eng::GameObject* player = SceneIsland::instance ? SceneIsland::instance->player.get() : nullptr;
    // Returns before the entries are touched, so their counts are intact after a false result.
    if (!player) {
        return false;
    }
    const eng::Transform* t = player->transform();
    // A drop merged into a near bag announces nothing, so SetBox runs under this flag only when a
    // new bag is made.
    filing_ = true;
    MyPlayer::instance().dropBox.PlayerDropItem(*items, t->position() + t->forward() + t->up());
    filing_ = false;
    return true;
}

eng::GameObject* DropItems::SetBox(const std::shared_ptr<DropBox>& box) {
    if (!box) {
        return nullptr;
    }
    if (!Box) {
        eng::Log::warning("DropItems: no bag model " + std::string(kBoxTemplate) +
                          QualityManager::prefixScene() + "; loot bag " + std::to_string(box->id) +
                          " has no object");
        return nullptr;
    }
    // A saved place that is not a number keeps the bag out of the physics world, where it can never be
    // selected and emptied: it is put down at the player instead, like a fresh drop.
    const eng::Vector3 saved = box->position;
    // One NaN or infinite coordinate is enough to count the place as lost.
    const bool lost = !(std::isfinite(saved.x) && std::isfinite(saved.y) && std::isfinite(saved.z));
    eng::GameObject* player = SceneIsland::instance ? SceneIsland::instance->player.get() : nullptr;
    if (lost && player) {
        const eng::Transform* t = player->transform();
        // Written to the shared record and not just to the object, because GetNear measures from
        // the record; a distance from a non-finite place never passes its test.
        box->position = SerializableVector3(t->position() + t->forward() + t->up());
        eng::Log::warning("DropItems: loot bag " + std::to_string(box->id) +
                          " has a position that is not finite; put down at the player");
    }
    eng::GameObject* obj = eng::Instantiate(*Box, transform());
    if (!obj) {
        return nullptr;
    }
    obj->transform()->setPosition(box->position);
    DropboxController* controller = obj->GetComponent<DropboxController>();
    if (!controller) {
        eng::Log::warning("DropItems: the bag model has no DropboxController; one is added");
        controller = obj->AddComponent<DropboxController>();
    }
    // The object is given the bag's id, not the record; this has to follow the step above that
    // makes sure there is a controller.
    controller->Set(box->id);
    ThirdPersonCharacter* character =
        SceneIsland::instance ? SceneIsland::instance->thirdPersonCharacter.get() : nullptr;
    // A missing character counts as being on land, so the bag is still set on the ground.
    if (!character || !(character->inWater || character->onWater)) {
        // A lost bag is treated like a fresh drop here, since its recorded place no longer means
        // anything.
        MEditor::Helper::SetOnTerrain::Set(obj, 10, true, 0, filing_ || lost);
    }
    return obj;
}
