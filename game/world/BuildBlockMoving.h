#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Veldrin::Building {

class BuildBlock;

// On a ghost: re-runs its validity check every physics step.
class BuildBlockMoving : public eng::Component {
    ENGINE_COMPONENT(BuildBlockMoving)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<BuildBlock> buildBlock;

    void FixedUpdate() override;
};

}  // namespace Veldrin::Building
