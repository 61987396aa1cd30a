#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Veldrin::Building {

class OpenDoorScript;

// On each of a door's two trigger zones: passes walkers entering and leaving to the door.
class OpenDoorHelp : public eng::Component {
    ENGINE_COMPONENT(OpenDoorHelp)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<OpenDoorScript> ODS;

    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
};

}  // namespace Veldrin::Building
