#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/ReactiveProperty.h"

namespace eng {
class Text;
class Toggle;
}  // namespace eng

namespace Veldrin::Incendent {
class Incendent;
}

// One row of the quest-state editor: a quest's name and whether the current slot has it completed.
// Its toggle completes the quest through the quest engine or takes the completion back.
class PanelAdminQuestPrefab : public eng::Component {
    ENGINE_COMPONENT(PanelAdminQuestPrefab)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Text> QuestNameText;
    eng::Ref<eng::Toggle> QuestToggle;
    eng::ReactiveProperty<std::string> Name;
    eng::ReactiveProperty<bool> Complete;
    std::shared_ptr<Veldrin::Incendent::Incendent> Incendent;

    void Awake() override;

    // The row toggle: on completes the quest in the current slot, off takes the completion back.
    // Each change is committed unless `commit` is off (the page commits once for all its rows).
    void SetComplete(bool on, bool commit = true);

private:
    void toggled(bool on);
};
