#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Veldrin::Incendent {

class MenuQuestContainer;

// The full-screen quest window. Its list, cells and detail panel come with the quest windows; the
// engine closes it and asks it to rebuild its list.
class PanelQuest : public eng::Component {
    ENGINE_COMPONENT(PanelQuest)
public:
    static void reflect(eng::Reflector& r);

    // The HUD quest container whose list follows this window's.
    eng::Ref<MenuQuestContainer> QuestContainer;

    void Hide();
    void UpdateQuestScroll();
};

}  // namespace Veldrin::Incendent
