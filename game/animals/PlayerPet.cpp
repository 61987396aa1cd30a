#include "game/animals/PlayerPet.h"

#include <cmath>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelInteractionTame.h"
#include "game/core/Localization.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneController.h"
#include "game/core/SceneTemplate.h"
#include "game/core/WorldEvents.h"
#include "game/devtools/PanelAdmin.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/services/MyAnalytics.h"
#include "game/world/SceneIsland.h"

namespace {

// Outside a region, or in one without a scene definition, there is no place for a pet.
bool regionAllowsPets() {
    const SceneIsland* island = SceneIsland::instance;
    return island && island->CurrentScene && island->CurrentScene->usePet;
}

// The HUD's share of every dismissal: the dismount and the body going back, which it skips when done.
void hudPetRemove() {
    if (SceneController* hud = SceneController::instance) {
        if (PanelInteractionTame* tame = hud->panelInteractionTame.get()) {
            tame->PetRemove();
        }
    }
}

}  // namespace

bool PlayerPet::MayBeWhereThePlayerIs(const NPCTemplate& species) {
    const ThirdPersonCharacter* motor = ThirdPersonCharacter::instance();
    const NPCTemplateTame& tame = species.tame;
    if (motor && motor->inWater) {
        return tame.canUnderwater || tame.canBottom;
    }
    if (motor && motor->onWater) {
        return tame.canSwim || tame.canBottom;
    }
    // A bottom walker can walk out of the sea; a swimmer cannot.
    return !tame.canSwim && !tame.canUnderwater;
}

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
    // The death, the timer it starts and the dismissal are one commit: after a kill the pet is either
    // alive and out or dead with its countdown.
    Veldrin::SaveGeneration generation;
    if (template_) {
        MyAnalytics::DinoDied(template_->name);
    }
    WorldEvents::TamePetDie(template_);
    PetRemove();
    MyPlayer::instance().CommitPets();
}

void PlayerPet::PetDieClose() {
    clear();
    WorldEvents::TamePetUpdateHP();
    hudPetRemove();
}

void PlayerPet::PetRemove() {
    // Raised while the species is still set: the HUD dismounts the player and the body goes back to
    // the pool on it.
    WorldEvents::TamePetRemove(template_);
    clear();
    WorldEvents::TamePetUpdateHP();
    hudPetRemove();
    if (SceneController* hud = SceneController::instance) {
        hud->EnableDinoButtons(false);
    }
}

void PlayerPet::clear() {
    id = 0;
    HP = 0;
    isRiding = false;
    template_.reset();
}

void PlayerPet::SetPet(const std::string& petName, NPCColorEnum petColor, float hp, eng::Vector3 at,
                       eng::Quaternion facing) {
    // A dead species is not called: at 0 hit points one feed would bring it back for nothing.
    if (hp <= 0) {
        eng::Log::warning("PlayerPet: \"" + petName + "\" has no hit points and is not called");
        return;
    }
    if (id != 0) {
        NowPetRemove();
    }
    std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
    std::shared_ptr<NPCTemplate> species = npcs ? npcs->GetTemplateByName(petName) : nullptr;
    if (!species) {
        eng::Log::warning("PlayerPet: no creature definition \"" + petName + "\"; no pet is called");
        return;
    }
    name = petName;
    color = petColor;
    position = at;
    rotation = facing;
    if (!MayBeWhereThePlayerIs(*species)) {
        WorldEvents::SystemMsg(Localization::GetText("#CannotDoItHere"));
        return;
    }
    // The sampled point is the same on every try, so one sample decides.
    if (const auto snapped = eng::NavMesh::SamplePosition(
            position, static_cast<float>(species->properties.spawn_radius), eng::NavMesh::AllAreas)) {
        position = snapped->position;
    }
    template_ = species;
    HP = std::isfinite(hp) ? std::min(hp, MAX_HP()) : MAX_HP();
    id = species->npc_id;
    WorldEvents::TameNewPet();
    WorldEvents::TamePetUpdateHP();
    MyAnalytics::DinoTame(species->name);
}

void PlayerPet::Attacked(UniqueObject* attacker, float damage) {
    if (!template_) {
        return;
    }
    AddHP(damage > 0 ? -damage : -1.0f);
    WorldEvents::PetAttacked(attacker);
}
