/*
 * Tames, recolours, calls and revives pet species, working on one table keyed by species name.
 * Lookups go through find, so a key with a null entry counts as not tamed throughout. BuyPet,
 * BuyColor and Resurrect change the table first and then call commit, all inside an open
 * SaveGeneration; SetHP and tame change memory only and leave the writing to their caller. CallPet
 * changes no entry: it passes the stored hit points to PlayerPet::SetPet and then checks whether
 * the pet really came out.
 */
#include "game/animals/PlayerPetCollection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PetTimerChecker.h"
#include "game/animals/TamePetsInfo.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/economy/ShopTemplateActionsPet.h"
#include "game/persistence/PetResurrectionTimersCollection.h"
#include "game/persistence/PetsData.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/player/UserControlPerson.h"
#include "game/quests/ActionReports.h"
#include "game/services/MyAnalytics.h"

using Veldrin::Interface::Game::Pet::PetTimerChecker;

namespace {

// The saved timers of the current slot without the species' one: a revival committed beside its
// running countdown would be taken back by the countdown after a kill. The checker's own list is left
// alone (it may be walking it); the window or the checker deletes the timer right after.
void commitWithoutTimer(const std::string& species) {
    ParseObjects& registry = ParseObjects::instance();
    std::shared_ptr<Veldrin::Save::PetResurrectionTimersCollection> saved =
        PetTimerChecker::instance ? PetTimerChecker::instance->Timers : registry.TimerResPetCollection();
    const int slot = SaveController::CurrentSlot();
    if (!saved || !saved->Timers || slot < 0 || static_cast<std::size_t>(slot) >= saved->Timers->size()) {
        return;
    }
    // The erase runs on a local copy of the slot's list, so iterators over the list being read
    // stay valid.
    std::vector<PetRessurectionTimer> list = (*saved->Timers)[static_cast<std::size_t>(slot)];
    const auto gone = std::remove_if(list.begin(), list.end(), [&](const PetRessurectionTimer& timer) {
        return timer.DinoName == species;
    });
    // No timer for this species means the registry is not handed a record at all.
    if (gone == list.end()) {
        return;
    }
    list.erase(gone, list.end());
    auto copy = std::make_shared<Veldrin::Save::PetResurrectionTimersCollection>(*saved);
    (*copy->Timers)[static_cast<std::size_t>(slot)] = std::move(list);
    registry.TimerResPetCollection(copy);
}

}  // namespace

void PlayerPetCollection::BuyPet(const std::shared_ptr<NPCTemplate>& t, NPCColorEnum color) {
    if (!t) {
        eng::Log::warning("PlayerPetCollection: BuyPet without a creature definition; nothing tamed");
        return;
    }
    // A dead species is still tamed, so it stops here too and keeps its 0 hit points; only
    // Resurrect restores them. The check also protects the entry from tame, which would replace
    // it.
    if (isTame(t->name)) {
        return;
    }
    if (!pets) {
        pets = std::make_shared<SavePlayerPetCollection::Table>();
    }
    Veldrin::SaveGeneration generation;
    MyAnalytics::DinoTame(t->name);
    tame(*t, color);
    Veldrin::Incendent::ActionReports::Accustom(t->name);
    commit();
}

// Writes a whole new entry: with max_hp 300 the species gets HP 300 and just the one given colour.
// A live entry would lose its hit points and other colours, so callers must check first.
void PlayerPetCollection::tame(const NPCTemplate& t, NPCColorEnum color) {
    if (!pets) {
        pets = std::make_shared<SavePlayerPetCollection::Table>();
    }
    auto info = std::make_shared<TamePetsInfo>();
    info->HP = static_cast<float>(t.stats.max_hp);
    info->buyColor = {color};
    if (auto* slot = pets->Find(t.name)) {
        *slot = std::move(info);  // an entry read as nothing from a damaged save
    } else {
        pets->Add(t.name, std::move(info));
    }
}

void PlayerPetCollection::commit() const {
    MyPlayer& player = MyPlayer::instance();
    // The table pointers are compared, not their contents, so a copy of the player's collection
    // that shares the table also takes this path.
    if (player.petCollection.pets == pets) {
        player.CommitPets();
        return;
    }
    // A collection that is not the player's writes only itself.
    auto record = std::make_shared<Veldrin::Save::PetsData>();
    record->PetCollection = std::make_shared<SavePlayerPetCollection>(pets);
    ParseObjects::instance().Pets(record);
}

// The pointer belongs to the table and must not be kept after the entry is replaced.
TamePetsInfo* PlayerPetCollection::find(const std::string& name) const {
    auto* entry = pets ? pets->Find(name) : nullptr;
    return entry ? entry->get() : nullptr;
}

bool PlayerPetCollection::isTame(const std::string& name) const {
    return find(name) != nullptr;
}

// An untamed species is not dead, whereas GetHP reads 0 for both; this is the call that tells them
// apart.
bool PlayerPetCollection::isDie(const std::string& name) const {
    const TamePetsInfo* info = find(name);
    return info && info->HP <= 0;
}

float PlayerPetCollection::GetHP(const std::string& name) const {
    const TamePetsInfo* info = find(name);
    return info ? info->HP : 0.0f;
}

// Stores the value unclamped; PlayerPet::AddHP limits it to the species' range beforehand.
void PlayerPetCollection::SetHP(const std::string& name, float hp) {
    if (TamePetsInfo* info = find(name)) {
        info->HP = hp;
    }
}

bool PlayerPetCollection::isBuyColor(const std::string& name, NPCColorEnum color) const {
    const TamePetsInfo* info = find(name);
    return info && std::find(info->buyColor.begin(), info->buyColor.end(), color) != info->buyColor.end();
}

void PlayerPetCollection::BuyColor(const std::string& name, NPCColorEnum color) {
    TamePetsInfo* info = find(name);
    // Keeps the colour list free of duplicates and spares a commit that would change nothing.
    if (!info || isBuyColor(name, color)) {
        return;
    }
    Veldrin::SaveGeneration generation;
    info->buyColor.push_back(color);
    commit();
}

void PlayerPetCollection::Buy(const std::vector<ShopTemplateActionsPet>* lines) {
    if (!lines) {
        return;
    }
    // A reward of several pets is one commit.
    Veldrin::SaveGeneration generation;
    std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
    for (const ShopTemplateActionsPet& line : *lines) {
        std::shared_ptr<NPCTemplate> species = npcs ? npcs->GetTemplateByName(line.name) : nullptr;
        if (!species) {
            eng::Log::warning("PlayerPetCollection: a reward names no creature definition \"" + line.name +
                              "\"; that pet is not tamed");
            continue;
        }
        // A species tamed earlier, or named twice in the reward, keeps its first entry; the later
        // line's colour is not added.
        BuyPet(species, line.color);
    }
}

void PlayerPetCollection::CallPet(const std::string& name, NPCColorEnum color) {
    if (!isTame(name)) {
        return;
    }
    if (isDie(name)) {
        eng::Log::info("PlayerPetCollection: \"" + name + "\" is dead and cannot be called");
        return;
    }
    eng::Vector3 at;
    eng::Quaternion facing = eng::Quaternion::identity();
    if (const UserControlPerson* avatar = UserControlPerson::instance()) {
        facing = avatar->rotation();
        at = avatar->position() + facing * eng::Vector3::forward() * 5.0f;
    }
    PlayerPet& pet = MyPlayer::instance().pet;
    pet.SetPet(name, color, GetHP(name), at, facing);
    // SetPet returns nothing and can refuse, for example a swimmer called on land. It sets the
    // pet's own name before that check, so only the id and template_ prove success, and only then
    // is the call reported.
    if (pet.id != 0 && pet.template_ && pet.template_->name == name) {
        Veldrin::Incendent::ActionReports::CallPet(name);
    }
}

void PlayerPetCollection::Resurrect(const std::shared_ptr<NPCTemplate>& t) {
    if (!t) {
        eng::Log::warning("PlayerPetCollection: Resurrect without a creature definition; nothing revived");
        return;
    }
    // The revival, its price and the end of its countdown commit together.
    Veldrin::SaveGeneration generation;
    MyAnalytics::DinoResurrect(t->name);
    // Set before the event and the commit, so listeners already find the species alive and the
    // saved entry holds full hit points.
    SetHP(t->name, static_cast<float>(t->stats.max_hp));
    Veldrin::Incendent::ActionReports::Resurrect(t->name);
    WorldEvents::TamePetResurrect(t);
    commit();
    commitWithoutTimer(t->name);
}
