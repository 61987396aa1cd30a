#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}  // namespace eng

// The HUD objects the tutorial points at and locks. The tutorial's own references come with it; the
// build button, which the regions show and hide, is here.
class TutorialObject : public eng::Component {
    ENGINE_COMPONENT(TutorialObject)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::GameObject> bntbuild;
};
