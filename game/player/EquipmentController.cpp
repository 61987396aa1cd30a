#include "game/player/EquipmentController.h"

#include "game/player/MyPlayer.h"

ENGINE_REGISTER_COMPONENT(EquipmentController, eng::Component)

void EquipmentController::ReEquipWeapons() {
    weaponsHidden = false;
    MyPlayer::instance().ReEquipWeapons();
}

void EquipmentController::ReEquipWeaponsNoAnimation() {
    weaponsHidden = false;
    MyPlayer::instance().ReEquipWeaponsNoAnimation();
}
