/*
 * Opening a station passes its type string on to WorldEvents and changes nothing here.
 */
#include "game/world/CraftPlace.h"

#include "game/core/WorldEvents.h"

ENGINE_REGISTER_COMPONENT(CraftPlace, eng::Component)

void CraftPlace::reflect(eng::Reflector& r) {
    r.field("type", &CraftPlace::type);
}

void CraftPlace::Open() {
    WorldEvents::OpenCraftPlace(type);
}
