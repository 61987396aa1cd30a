#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/ReactiveProperty.h"

namespace eng {
class Toggle;
}  // namespace eng

namespace Veldrin::Incendent {
class Incendent;
}

class PanelAdminQuestPrefab;

// One page of the quest-state editor: up to kPageSize rows and a toggle for all of them.
class AdminQuestContainer : public eng::Component {
    ENGINE_COMPONENT(AdminQuestContainer)
public:
    static void reflect(eng::Reflector& r);

    static constexpr int kPageSize = 29;

    std::vector<eng::Ref<PanelAdminQuestPrefab>> questList;
    eng::Ref<eng::Toggle> CheckAllToggle;
    eng::ReactiveProperty<bool> CompleteAll;

    void Awake() override;

    // Fills the page with the rows of block `pageNumber` of `incidents`, each a copy of `rowTemplate`.
    void UpdateQuest(const std::string& rowTemplate,
                     const std::vector<std::shared_ptr<Veldrin::Incendent::Incendent>>& incidents,
                     int pageNumber);

private:
    void checkAll(bool on);
};
