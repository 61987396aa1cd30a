#include "game/player/ShootController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/SceneSingleton.h"
#include "game/player/Bullet.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerSound.h"
#include "game/world/PullObjects.h"

ENGINE_REGISTER_COMPONENT(ShootController, eng::Component)

void ShootController::reflect(eng::Reflector& r) {
    r.field("arrowPointT", &ShootController::arrowPointT).field("arrowsT", &ShootController::arrowsT);
    r.method("ShootStart", &ShootController::ShootStart).method("ShootEvent", &ShootController::ShootEvent);
}

ShootController* ShootController::instance() {
    return SceneSingleton<ShootController>::find();
}

bool ShootController::CanAttack() {
    const PlayerItemsColection& items = MyPlayer::instance().items;
    if (!items.ShootingWeaponIsEqiped()) {
        return true;
    }
    const ItemStack quiver = items.GetItemInSlot(EquipedSlot::Quiver);
    return quiver && items.GetItemCountByTemplateId(quiver->ItemTemplateId()) > 0;
}

eng::Transform* ShootController::arrowPlayer() const {
    const ItemStack quiver = MyPlayer::instance().items.GetItemInSlot(EquipedSlot::Quiver);
    if (!quiver || !quiver->itemInfo) {
        return nullptr;
    }
    for (const eng::Ref<eng::Transform>& arrow : arrowsT) {
        if (arrow && arrow->gameObject()->name() == quiver->itemInfo->itemName) {
            return arrow.get();
        }
    }
    return nullptr;
}

void ShootController::endDraw() {
    isShoot = false;
    if (eng::Transform* shown = shownArrow_.get()) {
        shown->gameObject()->SetActive(false);
    }
    shownArrow_ = nullptr;
    bulletObj = nullptr;
    bulletCmp = nullptr;
}

void ShootController::ShootStart() {
    // A draw whose release never came (the clip was cut short) gives way to the new one.
    if (isShoot) {
        endDraw();
    }
    const PlayerItemsColection& items = MyPlayer::instance().items;
    if (!items.ShootingWeaponIsEqiped()) {
        return;
    }
    const ItemStack quiver = items.GetItemInSlot(EquipedSlot::Quiver);
    if (!quiver || !quiver->itemInfo) {
        return;
    }
    isShoot = true;
    if (eng::Transform* arrow = arrowPlayer()) {
        arrow->gameObject()->SetActive(true);
        shownArrow_ = eng::Ref<eng::Transform>(arrow);
    }
    if (eng::GameObject* projectile = PullObjects::Get(quiver->itemInfo->itemName)) {
        bulletObj = eng::Ref<eng::GameObject>(projectile);
        bulletCmp = eng::Ref<Bullet>(projectile->GetComponent<Bullet>());
    }
}

void ShootController::ShootEvent() {
    if (!isShoot) {
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    const ItemStack quiver = player.items.GetItemInSlot(EquipedSlot::Quiver);
    if (!quiver || !quiver->itemInfo) {
        endDraw();
        return;
    }
    PlayerSound::PlayerAttackBow();
    player.statistic->AddShoot();
    Bullet* bullet = bulletCmp.get();
    endDraw();
    const std::string name = quiver->itemInfo->itemName;
    if (bullet) {
        bullet->StartMove(arrowPointT.get(), name);
    }
    player.UpdateDurabilityShoot();
    // Read before the arrow leaves: with one arrow the stack goes with it.
    const int inQuiver = quiver->itemCount;
    player.DeleteItem(name, 1);
    // The quiver is about to run dry (it held one or two): the first stack of the same arrows takes
    // its place, which refills it from another stack or moves it to an earlier one.
    if (inQuiver <= 2) {
        if (const ItemStack next = player.items.GetItemWithName(name)) {
            player.EquipItem(next, true);
        }
    }
}
