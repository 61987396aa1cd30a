#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class AnimationClip;
}  // namespace eng

namespace Veldrin::Building {

// A door that swings away from whoever walks up to it and closes behind them.
class OpenDoorScript : public eng::Component {
    ENGINE_COMPONENT(OpenDoorScript)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Animator> DoorAnimator;
    std::shared_ptr<eng::AnimationClip> OpenDoorIn;
    std::shared_ptr<eng::AnimationClip> OpenDoorOut;
    std::shared_ptr<eng::AnimationClip> CloseDoorIn;
    std::shared_ptr<eng::AnimationClip> CloseDoorOut;
    std::string InWhatWay;  // "In", "Out" or empty
    bool DoorOpen = false;

    void Start() override;
    // A walker entered or left the trigger zone named `zone` ("OpenDoorIn" or "OpenDoorOut").
    void Enter(const std::string& zone);
    void Exit(const std::string& zone);
    void TimeCloseDoor();

private:
    void play(std::string_view state);
};

}  // namespace Veldrin::Building
