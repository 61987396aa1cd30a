#include "game/world/UniqueObject.h"

ENGINE_REGISTER_COMPONENT(UniqueObject, eng::Component)

void UniqueObject::reflect(eng::Reflector& r) {
    r.field("typeId", &UniqueObject::typeId);
    r.field("uniqueId", &UniqueObject::uniqueId);
}
