#include "game/player/PlayerMoveSound.h"

#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(PlayerMoveSound, eng::Component)

PlayerMoveSound* PlayerMoveSound::instance() {
    return SceneSingleton<PlayerMoveSound>::find();
}

void PlayerMoveSound::PlayIsGrounded(bool grounded) {
    if (PlayerMoveSound* sound = instance()) {
        sound->played.emplace_back(grounded ? "land" : "jump");
    }
}

void PlayerMoveSound::SetIsMove(bool moving) {
    if (PlayerMoveSound* sound = instance()) {
        sound->isMove = moving;
    }
}

void PlayerMoveSound::SetIsWalk(bool walking) {
    if (PlayerMoveSound* sound = instance()) {
        sound->isWalk = walking;
    }
}

void PlayerMoveSound::SetOnWaterSwim(bool swimming) {
    if (PlayerMoveSound* sound = instance()) {
        sound->_isSwim = swimming;
    }
}

void PlayerMoveSound::SetInWaterSwim(bool swimming) {
    if (PlayerMoveSound* sound = instance()) {
        sound->_isUnderwater = swimming;
    }
}
