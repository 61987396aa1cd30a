#include "game/world/OpenDoorScript.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::OpenDoorScript, eng::Component, "OpenDoorScript")

namespace Veldrin::Building {

void OpenDoorScript::reflect(eng::Reflector& r) {
    r.field("InWhatWay", &OpenDoorScript::InWhatWay).field("DoorOpen", &OpenDoorScript::DoorOpen);
}

void OpenDoorScript::Start() {}
void OpenDoorScript::Enter(const std::string&) {}
void OpenDoorScript::Exit(const std::string&) {}
void OpenDoorScript::TimeCloseDoor() {}

}  // namespace Veldrin::Building
