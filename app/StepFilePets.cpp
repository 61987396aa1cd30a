// The pet steps of a scripted playthrough: the active pet, the tamed species, their colours and
// resurrection timers as the player's records hold them, and a species' row of the pet window, tapped
// where a player would tap it.

#include <memory>
#include <string>

#include "app/StepFileRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/core/Reflection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelPet.h"
#include "game/animals/PanelPetTemplate.h"
#include "game/animals/PetTimerChecker.h"
#include "game/animals/TameManager.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/SceneOption.h"
#include "game/persistence/PetResurrectionTimersCollection.h"
#include "game/persistence/SaveController.h"
#include "game/player/MyPlayer.h"
#include "game/world/SceneIsland.h"

namespace {

// Gives the text that expectPet both compares and prints: "none" before a pet is initialised, the
// template's name when there is one, otherwise a phrase with the raw id, so that a failure still
// shows which record is held.
std::string activeSpecies() {
    const PlayerPet& pet = MyPlayer::instance().pet;
    if (!pet.IsInit()) {
        return "none";
    }
    return pet.template_ ? pet.template_->name : "an unknown species of id " + std::to_string(pet.id);
}

}  // namespace

// The first argument picks the form of the check. The words hp and command are tested before
// species names, so a species called either could not be checked here.
bool StepFileRunner::expectPet(const ScriptedStep& step) {
    const PlayerPet& pet = MyPlayer::instance().pet;
    const std::string& what = step.args[0];
    if (what == "hp") {
        if (!pet.IsInit()) {
            return fail(step, "expect pet hp: there is no active pet");
        }
        // The first number is the expected value and the second the tolerance, bounds included:
        // for 50 within 5, 45 and 55 pass and 56 fails.
        if (!(std::abs(pet.HP - step.numbers[0]) <= step.numbers[1])) {  // NaN never matches
            return fail(step, "expect pet hp: it has " + eng::detail::formatDouble(pet.HP) + ", expected " +
                                  step.args[1] + " within " + step.args[2]);
        }
        return true;
    }
    if (what == "command") {
        // The expected command arrives as the enum's numeric value in the step's number; the word
        // in the second argument serves only the failure message.
        if (static_cast<double>(pet.type) != step.number) {
            return fail(step, "expect pet command: it is " + std::string(eng::enumName(pet.type)) +
                                  ", expected " + step.args[1]);
        }
        return true;
    }
    const std::string species = activeSpecies();
    // With no pet initialised, "none" matches here and the body check below is skipped.
    if (species != what) {
        return fail(step, "expect pet: the active pet is " + species + ", expected " + what);
    }
    // A species named is also in the world: its body, from the region's tame manager.
    if (what != "none") {
        // The region, its tame manager and the body may each be absent, and all three cases end in
        // the same failure. A body under an inactive parent fails too, since the whole hierarchy
        // must be active.
        const TameManager* tame = SceneIsland::instance ? SceneIsland::instance->tameManager.get() : nullptr;
        const eng::GameObject* body = tame ? tame->Pet.get() : nullptr;
        if (!body || !body->activeInHierarchy()) {
            return fail(step, "expect pet " + what + ": the pet is active but has no body in the region");
        }
    }
    return true;
}

bool StepFileRunner::expectRiding(const ScriptedStep& step) {
    const bool riding = MyPlayer::instance().pet.isRiding;
    if (riding != step.flag) {
        return fail(step, std::string("expect riding: the player ") + (riding ? "rides" : "does not ride"));
    }
    return true;
}

bool StepFileRunner::expectTamed(const ScriptedStep& step) {
    const PlayerPetCollection& tamed = MyPlayer::instance().petCollection;
    const std::string& name = step.args[0];
    // Being tamed is asked first, so an untamed species reads as "none" whatever isDie would say
    // of it.
    const std::string state = !tamed.isTame(name) ? "none" : tamed.isDie(name) ? "dead" : "alive";
    if (state != step.args[1]) {
        return fail(step, "expect tamed " + name + ": it is " + state + ", expected " + step.args[1]);
    }
    return true;
}

bool StepFileRunner::expectColour(const ScriptedStep& step) {
    // The colour is looked up by number; its written form in the second argument is only for the
    // message.
    const auto colour = static_cast<NPCColorEnum>(static_cast<int>(step.number));
    const bool owned = MyPlayer::instance().petCollection.isBuyColor(step.args[0], colour);
    if (owned != step.flag) {
        return fail(step, "expect colour " + step.args[0] + " " + step.args[1] + ": it is " +
                              (owned ? "owned" : "not owned"));
    }
    return true;
}

// Read from the checker's lists as they stand: asking the checker for the time left could start a
// timer, which a look must not do.
bool StepFileRunner::expectPetTimer(const ScriptedStep& step) {
    using Veldrin::Interface::Game::Pet::PetTimerChecker;
    const PetTimerChecker* checker = PetTimerChecker::instance;
    const int slot = SaveController::CurrentSlot();
    const PetRessurectionTimer* found = nullptr;
    // The timers are kept in one list per save slot. A missing checker, a missing list or a slot
    // out of range leaves the result null, just as a species without a timer does. The pointers
    // must be tested before the size is read.
    if (checker && checker->Timers && checker->Timers->Timers && slot >= 0 &&
        static_cast<std::size_t>(slot) < checker->Timers->Timers->size()) {
        for (const PetRessurectionTimer& timer : (*checker->Timers->Timers)[static_cast<std::size_t>(slot)]) {
            if (timer.DinoName == step.args[0]) {
                found = &timer;
                break;
            }
        }
    }
    // A step without numbers is the "none" form. It is settled before the checker is required, so
    // it passes even when no checker runs.
    if (step.numbers.empty()) {
        if (found) {
            return fail(step, "expect pet timer " + step.args[0] + " none: it has a timer");
        }
        return true;
    }
    if (!checker) {
        return fail(step, "expect pet timer: no pet timer checker runs");
    }
    if (!found) {
        return fail(step, "expect pet timer " + step.args[0] + ": it has no timer");
    }
    // Seconds left by the network clock, negative once the end has passed: a timer 10 s overdue
    // gives -10, which fails an expected 0 within 5.
    const double left = (found->EndTime - MyNetworkTime::Instance().GetTimeUTC()).totalSeconds();
    if (std::abs(left - step.numbers[0]) > step.numbers[1]) {
        return fail(step, "expect pet timer " + step.args[0] + ": " + eng::detail::formatDouble(left) +
                              " s left, expected " + step.args[1] + " within " + step.args[2]);
    }
    return true;
}

// The row is found by its species, then tapped at its centre: covered or hidden, the tap fails as a
// player's finger would find nothing there.
bool StepFileRunner::petRow(const ScriptedStep& step) {
    using Veldrin::Interface::Game::Pet::PanelPet;
    using Veldrin::Interface::Game::Pet::PanelPetTemplate;
    const PanelPet* list = SceneOption::instance ? SceneOption::instance->panelPet.get() : nullptr;
    if (!list) {
        return fail(step, "pet " + step.args[0] + ": the menu has no pet window");
    }
    for (const eng::Ref<PanelPetTemplate>& row : list->childObject) {
        // Empty rows and rows without a species are skipped; the first match is tapped, and the
        // tap's outcome becomes the step's.
        if (row && row->npc && row->npc->name == step.args[0]) {
            return tapObject(step, eng::detail::objectPath(row->gameObject()));
        }
    }
    return fail(step, "pet " + step.args[0] + ": the pet window lists no such species");
}
