#include "game/animals/PlayerPet.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneTemplate.h"
#include "game/core/WorldEvents.h"
#include "game/devtools/PanelAdmin.h"
#include "game/player/MyPlayer.h"
#include "game/services/MyAnalytics.h"
#include "game/world/SceneIsland.h"

namespace {

// Outside a region, or in one without a scene definition, there is no place for a pet.
bool regionAllowsPets() {
    const SceneIsland* island = SceneIsland::instance;
    return island && island->CurrentScene && island->CurrentScene->usePet;
}

}  // namespace

void PlayerPet::AddHP(float amount) {
    if (PanelAdmin::InfinityStat) {
        return;
    }
    // Without a species the clamp would read 0 and kill a pet that is not there.
    if (!template_) {
        return;
    }
    HP = std::clamp(HP + amount, 0.0f, MAX_HP());
    MyPlayer::instance().petCollection.SetHP(template_->name, HP);
    if (HP <= 0) {
        PetDie();
    } else {
        WorldEvents::TamePetUpdateHP();
    }
}

bool PlayerPet::IsInit() const {
    return regionAllowsPets() && id != 0;
}

void PlayerPet::Load() {
    if (!regionAllowsPets()) {
        isRiding = false;  // the pet stays behind in a region without pets; hits are the player's
        return;
    }
    template_.reset();
    if (id != 0) {
        std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
        template_ = npcs ? npcs->GetTemplateById(id) : nullptr;
        if (!template_) {
            // A species that left the design data cannot be shown or fed; the saved pet goes.
            eng::Log::warning("PlayerPet: no creature definition with id " + std::to_string(id) +
                              "; the saved pet is dropped");
            id = 0;
            HP = 0;
            isRiding = false;  // a pet that is not there cannot take the rider's hits
        }
    }
    WorldEvents::TameNewPet();
    WorldEvents::TamePetUpdateHP();
}

float PlayerPet::MAX_HP() const {
    return template_ ? static_cast<float>(template_->stats.max_hp) : 0.0f;
}

void PlayerPet::PetDie() {
    if (template_) {
        MyAnalytics::DinoDied(template_->name);
    }
    WorldEvents::TamePetDie(template_);
    PetRemove();
}

void PlayerPet::PetDieClose() {
    clear();
    WorldEvents::TamePetUpdateHP();
    // The tame panel learns that the pet is gone once the HUD has one.
}

void PlayerPet::PetRemove() {
    // Raised while the species is still set: the HUD dismounts the player and the body goes back to
    // the pool on it.
    WorldEvents::TamePetRemove(template_);
    clear();
    WorldEvents::TamePetUpdateHP();
    // The tame panel and the HUD's pet buttons follow once the HUD has them.
}

void PlayerPet::clear() {
    id = 0;
    HP = 0;
    isRiding = false;
    template_.reset();
}

void PlayerPet::SetPet(const std::string&, NPCColorEnum, float, eng::Vector3, eng::Quaternion) {}

void PlayerPet::Attacked(UniqueObject*, float) {}
