#include "game/animals/AnimalObject.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/fx/Tweens.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/animals/AnimalController.h"
#include "game/animals/AnimalFlying.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/ParseObjects.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerStatistic.h"

ENGINE_REGISTER_COMPONENT(AnimalObject, UniqueObject)

void AnimalObject::reflect(eng::Reflector& r) {
    r.field("animalController", &AnimalObject::animalController);
}

void AnimalObject::Start() {
    const std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
    template_ = npcs ? npcs->GetTemplateById(typeId) : nullptr;
    if (!template_) {
        eng::Log::error(std::to_string(typeId) + " " + gameObject()->name());
        Despawn();
        return;
    }
    if (!animalController) {
        animalController = gameObject()->GetComponent<AnimalController>();
    }
    if (AnimalController* brain = animalController.get()) {
        brain->SetTemplate(template_);
    }
    // Looked up once: the culling asks every physics step of every creature.
    flight_ = gameObject()->GetComponent<AnimalFlying>();
}

AnimalFlying* AnimalObject::flight() const {
    return flight_.get();
}

void AnimalObject::SpawnObject() {
    if (CheckOnBuilding()) {
        Hide();
        // Its return record is already spent: without a new one it would stay hidden for good.
        if (template_) {
            MyPlayer& player = MyPlayer::instance();
            player.animals.QueueReturn(uniqueId, player.statistic->time + template_->properties.respawn_time);
        }
        return;
    }
    StopAllCoroutines();
    thisState = ResourceState::ACTIVE;
    BackToWhereItDied();
    UniqueObject::SpawnObject();
    SetCollider(true);
    Revive();
}

void AnimalObject::Show() {
    if (CheckOnBuilding()) {
        Hide();
        return;
    }
    BackToWhereItDied();
    UniqueObject::Show();
    Revive();
}

void AnimalObject::DespawnObject() {
    SetCollider(false);
    diedAt_ = transform()->position();
    hasDiedAt_ = true;
    // Killed in the air: the flight ends there, so that it neither flies on dead nor takes off on return,
    // and it comes back on the ground below.
    if (AnimalFlying* flight = flight_.get(); flight && flight->enabled()) {
        flight->Abort();
        if (auto ground = eng::NavMesh::SamplePosition(diedAt_, kAirDrop, eng::NavMesh::AllAreas)) {
            diedAt_ = ground->position;
        }
    }
    if (AnimalController* brain = animalController.get()) {
        brain->SetDie();
    }
    DespawnObjectAfter(template_ ? static_cast<float>(template_->properties.despawn_delay)
                                 : kUnknownDespawnDelay);
}

void AnimalObject::DespawnObjectAfter(float seconds) {
    StopAllCoroutines();
    StartCoroutine(DespawnLater(seconds));
}

void AnimalObject::Despawn() {
    gameObject()->SetActive(false);
}

eng::Routine AnimalObject::DespawnLater(float seconds) {
    co_await eng::WaitForSeconds{seconds};
    Despawn();
}

void AnimalObject::BackToWhereItDied() {
    if (!hasDiedAt_) {
        return;
    }
    hasDiedAt_ = false;
    // A swimmer sinks far below the sea bed as it dies; it must not come back down there.
    eng::Tweens::Kill(transform());
    transform()->setPosition(diedAt_);
    if (eng::NavMeshAgent* agent = gameObject()->GetComponent<eng::NavMeshAgent>();
        agent && agent->enabled() && gameObject()->activeInHierarchy()) {
        agent->Warp(diedAt_);
    }
}

void AnimalObject::Revive() {
    AnimalController* brain = animalController.get();
    if (!brain) {
        return;
    }
    // Back before its despawn delay ran out: the object never went off, so the brain's enable hook
    // (which clears its death and takes its home point anew) has to run here.
    // A flyer killed in the air has its brain switched off by the flight: it comes back thinking.
    if (brain->isDie) {
        if (brain->enabled()) {
            brain->setEnabled(false);
        }
        brain->setEnabled(true);
    }
    brain->SetIdle();
}
