#pragma once

#include "engine/core/Component.h"

namespace Veldrin::Incendent {

// The HUD's quest container. Its list and its buttons come with the quest windows; the engine only
// asks it to rebuild its list.
class MenuQuestContainer : public eng::Component {
    ENGINE_COMPONENT(MenuQuestContainer)
public:
    static void reflect(eng::Reflector& r);

    void UpdateQuestScroll();
};

}  // namespace Veldrin::Incendent
