#include "game/world/BuildScript.h"

#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(BuildScript, eng::Component)

void BuildScript::reflect(eng::Reflector&) {}

BuildScript* BuildScript::instance() {
    return SceneSingleton<BuildScript>::find();
}

void BuildScript::SetBuildTypeMove() {
    ++buildTypeMoveCalls;
}
