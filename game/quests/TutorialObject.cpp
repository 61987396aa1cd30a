/*
 * Registers the component and exposes its bntbuild reference under that name.
 */
#include "game/quests/TutorialObject.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER_COMPONENT(TutorialObject, eng::Component)

void TutorialObject::reflect(eng::Reflector& r) {
    r.field("bntbuild", &TutorialObject::bntbuild);
}
