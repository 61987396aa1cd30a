/*
 * Counts the region's collected eggs. Awake publishes the component and restores the count from
 * the save; CheckCollection then matches used-up objects by type id, raises the count and asks the
 * HUD panel to show it.
 */
#include "game/player/CollectingController.h"

#include "engine/core/Engine.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SaveTemp.h"
#include "game/player/PanelInteraction.h"
#include "game/world/UniqueObject.h"

ENGINE_REGISTER_COMPONENT(CollectingController, eng::Component)

namespace {
// Clears the static pointer on an engine reset, so it does not outlast the component it points to.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { CollectingController::instance = nullptr; }), true);
}  // namespace

void Collection::Add() {
    // At the maximum a further pick-up changes nothing: 20 of 20 stays 20.
    if (currentCount < maxCount) {
        ++currentCount;
    }
}

void CollectingController::reflect(eng::Reflector& r) {
    r.field("NasatoceratopsEggs", &CollectingController::NasatoceratopsEggs);
}

void CollectingController::Awake() {
    instance = this;
    const std::shared_ptr<Veldrin::Save::SaveTemp> saved = ParseObjects::instance().Temp();
    // Without a saved record the count starts at 0.
    NasatoceratopsEgg = {"Nasatoceratops_Egg", 100011, 20,
                         saved ? saved->NasatoceratopsEggCollectionCount : 0};
}

CollectingController::~CollectingController() {
    // If another component has since taken the pointer, destroying this one must not clear it.
    if (instance == this) {
        instance = nullptr;
    }
}

void CollectingController::CheckCollection(const UniqueObject& object) {
    if (object.typeId != NasatoceratopsEgg.id) {
        return;
    }
    NasatoceratopsEgg.Add();
    if (PanelInteraction* panel = PanelInteraction::instance()) {
        panel->ShowCollection();
    }
}
