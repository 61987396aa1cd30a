// The creature steps of a scripted playthrough: what the region's creature spawner and the player's
// animal records say of a creature, how far apart two objects stand, and play time for the creatures'
// returns without waiting for it.

#include <memory>
#include <string>
#include <vector>

#include "app/StepFileRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerDriver.h"
#include "game/animals/AnimalController.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/AnimalsManager.h"
#include "game/animals/SpawnAnimalController.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerStatistic.h"
#include "game/world/SceneIsland.h"

namespace {

// The brain that runs the creature: the enabled one (a tamed model keeps its wild brain disabled),
// else the first.
const AnimalController* brainOf(const AnimalObject& creature) {
    const std::vector<AnimalController*> brains = creature.gameObject()->GetComponents<AnimalController>();
    for (const AnimalController* brain : brains) {
        if (brain->enabled()) {
            return brain;
        }
    }
    return brains.empty() ? nullptr : brains.front();
}

// alive: shown with a living brain; dying: shown, its brain dead, until the despawn delay ends; gone:
// deactivated after its death, waiting in the despawn list; hidden: put away (RESPAWN) at a load or
// under a building. Anything else is described as it is.
std::string stateOf(const AnimalObject& creature, bool despawned) {
    const bool active = creature.gameObject()->activeInHierarchy();
    const bool waiting = creature.thisState == UniqueObject::ResourceState::RESPAWN;
    const AnimalController* brain = brainOf(creature);
    if (active && !waiting && brain) {
        return brain->isDie ? "dying" : "alive";
    }
    if (!active && waiting) {
        return "hidden";
    }
    if (!active && despawned) {
        return "gone";
    }
    std::string what = std::string(active ? "active" : "inactive") + ", " + (waiting ? "RESPAWN" : "ACTIVE");
    what += brain ? (brain->isDie ? ", its brain dead" : ", its brain living") : ", without a brain";
    return what + (despawned ? ", despawned" : ", not despawned");
}

}  // namespace

bool StepFileRunner::expectCreature(const ScriptedStep& step) {
    const std::string& id = step.args[0];
    const SpawnAnimalController* spawner =
        SceneIsland::instance ? SceneIsland::instance->spawnAnimalController.get() : nullptr;
    if (!spawner) {
        return fail(step, "expect creature: this region has no creature spawner");
    }
    const int uid = static_cast<int>(step.number);
    const auto* creature = dynamic_cast<const AnimalObject*>(spawner->GetObjectsById(uid));
    if (!creature) {
        return fail(step, "expect creature " + id + ": the region has no creature of that id");
    }
    AnimalsManager& animals = MyPlayer::instance().animals;
    const bool despawned = !animals.isNotDespawned(uid);
    if (step.numbers.empty()) {
        const std::string state = stateOf(*creature, despawned);
        if (state != step.args[1]) {
            return fail(step, "expect creature " + id + ": it is " + state + ", expected " + step.args[1]);
        }
        return true;
    }
    if (despawned) {
        return fail(step, "expect creature " + id + " hp: it is despawned and has no hit points");
    }
    // The record the attacks change; a creature nothing has hit yet gets its first one at full health,
    // as the first look-up of its brain or a blow would make it.
    const std::shared_ptr<AttackAnimal> record = animals.GetAnimal(uid, creature->typeId);
    if (!record) {
        return fail(step, "expect creature " + id + " hp: no species has its type id " +
                              std::to_string(creature->typeId));
    }
    if (record->hp != static_cast<int>(step.numbers[0])) {
        return fail(step, "expect creature " + id + " hp: it has " + std::to_string(record->hp) +
                              ", expected " + step.args[2]);
    }
    return true;
}

bool StepFileRunner::expectDistance(const ScriptedStep& step) {
    const eng::GameObject* first = objectOf(step, "expect distance");
    if (!first) {
        return false;
    }
    const eng::GameObject* second = eng::findUiObject(step.args[1]);
    if (!second) {
        return fail(step, "expect distance " + step.args[1] + ": there is no object there");
    }
    const float apart =
        eng::Vector3::distance(first->transform()->position(), second->transform()->position());
    if (apart < step.numbers[0] || apart > step.numbers[1]) {
        return fail(step, "expect distance " + step.args[0] + " " + step.args[1] + ": they are " +
                              eng::detail::formatDouble(apart) + " apart, expected " + step.args[2] + " to " +
                              step.args[3]);
    }
    return true;
}

// The play clock the creatures' returns are dated by; the spawner's next check (every 5 seconds of game
// time) lets the due ones back.
bool StepFileRunner::playTime(const ScriptedStep& step) {
    PlayerStatistic* statistic = MyPlayer::instance().statistic.get();
    if (!statistic || !SceneIsland::instance) {
        return fail(step, "play time: no region is being played");
    }
    statistic->AddTime(static_cast<std::int64_t>(step.number));
    return true;
}
