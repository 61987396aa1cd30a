#include "game/player/CollectingController.h"

#include "engine/core/Engine.h"
#include "game/world/UniqueObject.h"

ENGINE_REGISTER_COMPONENT(CollectingController, eng::Component)

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { CollectingController::NasatoceratopsEgg = nullptr; }), true);
}  // namespace

void CollectingController::Awake() {
    NasatoceratopsEgg = this;
}

CollectingController::~CollectingController() {
    if (NasatoceratopsEgg == this) {
        NasatoceratopsEgg = nullptr;
    }
}

void CollectingController::reflect(eng::Reflector& r) {
    r.field("currentCount", &CollectingController::currentCount)
        .field("NasatoceratopsEggs", &CollectingController::NasatoceratopsEggs);
}

void CollectingController::CheckCollection(const UniqueObject& object) {
    if (object.typeId == kCollectionId && currentCount < maxCount) {
        ++currentCount;
    }
}
