/*
 * One Restore call announces the Heal skill and then adds the same amount, restore, to the
 * player's health, the player's food and the pet's health.
 */
#include "game/world/ChristmasTree.h"

#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/SkillsEnum.h"

ENGINE_REGISTER_COMPONENT(ChristmasTree, eng::Component)

void ChristmasTree::reflect(eng::Reflector& r) {
    r.field("TIME", &ChristmasTree::TIME)
        .field("restore", &ChristmasTree::restore)
        .method("Restore", &ChristmasTree::Restore);
}

void ChristmasTree::Restore() {
    WorldEvents::UseSkill(SkillsEnum::Heal);
    MyPlayer& player = MyPlayer::instance();
    player.AddHP("cristmas_tree", restore, false);
    player.AddFood(restore);
    // A pet id of 0 counts as having no pet.
    if (player.pet.id != 0) {
        player.pet.AddHP(restore);
    }
}
