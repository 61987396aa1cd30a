/*
 * Records sound events by name: the operations hand a fixed text to play, which appends it to the
 * list of the component found in the loaded scenes.
 */
#include "game/player/PlayerSound.h"

#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(PlayerSound, eng::Component)

PlayerSound* PlayerSound::instance() {
    return SceneSingleton<PlayerSound>::find();
}

void PlayerSound::play(const char* what) {
    // With no component loaded the event is dropped, so callers need no check of their own.
    if (PlayerSound* sound = instance()) {
        sound->played.emplace_back(what);
    }
}

void PlayerSound::Breakitem() {
    play("Breakitem");
}
void PlayerSound::EatItem() {
    play("EatItem");
}
void PlayerSound::EatingDino() {
    play("EatingDino");
}
void PlayerSound::PlayerDeath() {
    play("PlayerDeath");
}
void PlayerSound::GetDamage() {
    play("GetDamage");
}
void PlayerSound::SetBuilding() {
    play("SetBuilding");
}
void PlayerSound::SetRide(bool mounted) {
    play(mounted ? "Horseback" : "Foot");
}
void PlayerSound::SwimDown() {
    play("SwimDown");
}
void PlayerSound::PlayerResourcesTake() {
    play("PlayerResourcesTake");
}
void PlayerSound::PlayerResourcesAction(int type) {
    // Only type 3 is recorded as the pickaxe; any other number, 0 included, counts as the axe.
    play(type == 3 ? "PlayerResourcesAction Pickaxe" : "PlayerResourcesAction Axe");
}
void PlayerSound::PlayerAttackAnimal() {
    play("PlayerAttackAnimal");
}
void PlayerSound::TakeItem() {
    play("TakeItem");
}
