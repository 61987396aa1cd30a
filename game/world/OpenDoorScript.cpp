#include "game/world/OpenDoorScript.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::OpenDoorScript, eng::Component, "OpenDoorScript")

namespace Veldrin::Building {

void OpenDoorScript::reflect(eng::Reflector& r) {
    r.field("DoorAnimator", &OpenDoorScript::DoorAnimator)
        .field("OpenDoorIn", &OpenDoorScript::OpenDoorIn)
        .field("OpenDoorOut", &OpenDoorScript::OpenDoorOut)
        .field("CloseDoorIn", &OpenDoorScript::CloseDoorIn)
        .field("CloseDoorOut", &OpenDoorScript::CloseDoorOut)
        .field("InWhatWay", &OpenDoorScript::InWhatWay)
        .field("DoorOpen", &OpenDoorScript::DoorOpen)
        .method("TimeCloseDoor", &OpenDoorScript::TimeCloseDoor);
}

void OpenDoorScript::Start() {
    if (!DoorAnimator) {
        DoorAnimator = eng::Ref<eng::Animator>(GetComponent<eng::Animator>());
    }
}

void OpenDoorScript::Enter(const std::string& zone) {
    if (DoorOpen) {
        return;
    }
    InWhatWay = zone == "OpenDoorIn" ? "In" : "Out";
    play(InWhatWay == "In" ? "OpenDoorIn" : "OpenDoorOut");
    DoorOpen = true;
}

void OpenDoorScript::Exit(const std::string& zone) {
    // A walker's second collider leaving does not start a second swing back.
    if (!DoorOpen || IsInvoking("TimeCloseDoor")) {
        return;
    }
    const bool behindIn = InWhatWay == "In" && zone == "OpenDoorIn";
    const bool behindOut = InWhatWay == "Out" && zone == "OpenDoorOut";
    if (!behindIn && !behindOut) {
        return;
    }
    play(behindIn ? "CloseDoorIn" : "CloseDoorOut");
    // The door counts as open until the swing back is over, so that nobody reopens it half shut.
    Invoke("TimeCloseDoor", CloseDoorIn ? CloseDoorIn->length : 0.0f);
}

void OpenDoorScript::TimeCloseDoor() {
    DoorOpen = false;
    InWhatWay.clear();
}

void OpenDoorScript::play(std::string_view state) {
    // A door model without an animator still keeps its state, so it opens and closes on schedule.
    if (DoorAnimator) {
        DoorAnimator->Play(state);
    }
}

}  // namespace Veldrin::Building
