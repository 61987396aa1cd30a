/*
 * Fills one page of the quest editor with rows and keeps its "all" toggle, the CompleteAll
 * property and the rows in step. UpdateQuest copies a row template for each incident and records
 * the rows in questList. The toggle calls checkAll, which sets CompleteAll and then changes the
 * rows in that list, so it reaches only rows that UpdateQuest has added.
 */
#include "game/devtools/AdminQuestContainer.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/devtools/PanelAdminQuestPrefab.h"
#include "game/quests/Incendent.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/QuestSave.h"

ENGINE_REGISTER_COMPONENT(AdminQuestContainer, eng::Component)

using Veldrin::Incendent::IncendentChecker;

namespace {

// Compares by name, not by pointer. Without slot lists nothing counts as completed, and null
// entries are skipped.
bool completedInSlot(const std::string& name) {
    std::optional<IncendentChecker::SlotLists> lists = IncendentChecker::CurrentSlotLists();
    if (!lists) {
        return false;
    }
    for (const auto& incident : lists->completed) {
        if (incident && incident->Name == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

void AdminQuestContainer::reflect(eng::Reflector& r) {
    r.field("CheckAllToggle", &AdminQuestContainer::CheckAllToggle);
}

void AdminQuestContainer::Awake() {
    CompleteAll
        .Subscribe([this](bool on) {
            // Setting the toggle without notifying keeps the property from calling checkAll again
            // through the toggle's listener.
            if (CheckAllToggle) {
                CheckAllToggle->SetIsOnWithoutNotify(on);
            }
        })
        .AddTo(this);
    if (CheckAllToggle) {
        CheckAllToggle->onValueChanged.AddListener(this, &AdminQuestContainer::checkAll);
    }
}

void AdminQuestContainer::checkAll(bool on) {
    CompleteAll.setValue(on);
    // Completions go through the quest engine, whose batch commits the page once; taking them back
    // is the editor's own change, committed once below.
    std::optional<IncendentChecker::Batch> batch;
    // Kept in an optional outside the loop, so that one batch spans all the rows and ends when the
    // function returns.
    if (on && IncendentChecker::Instance) {
        batch.emplace(*IncendentChecker::Instance);
    }
    bool changed = false;
    for (const eng::Ref<PanelAdminQuestPrefab>& row : questList) {
        if (row && row->Complete.value() != on) {
            row->SetComplete(on, false);
            changed = true;
        }
    }
    // A batch does its own commit, so this covers the rest: unticking, and ticking without a
    // checker. If every row already had the wanted state, nothing is committed here.
    if (changed && !batch) {
        if (IncendentChecker* checker = IncendentChecker::Instance) {
            checker->Commit();
        } else {
            Veldrin::Incendent::QuestSave::Commit();
        }
    }
}

void AdminQuestContainer::UpdateQuest(
    const std::string& rowTemplate,
    const std::vector<std::shared_ptr<Veldrin::Incendent::Incendent>>& incidents, int pageNumber) {
    questList.clear();
    const int first = pageNumber * kPageSize;
    // The size is cast to int before subtracting, so a page past the end gives a negative count
    // and no rows. With 60 incidents, page 2 starts at 58 and gets min(29, 2) = 2 rows; page 3
    // starts at 87 and gets none. The page number must not be negative.
    const int rows = std::min(kPageSize, static_cast<int>(incidents.size()) - first);
    const auto* page = dynamic_cast<const eng::RectTransform*>(transform());
    for (int j = 0; j < rows; ++j) {
        const std::shared_ptr<Veldrin::Incendent::Incendent>& incident =
            incidents[static_cast<std::size_t>(first + j)];
        eng::GameObject* copy = eng::Instantiate(rowTemplate, transform());
        if (!copy) {
            return;
        }
        // Named after its quest, so that a row can be found by path.
        if (incident) {
            copy->setName(incident->Name);
        }
        copy->transform()->setLocalPosition(eng::Vector3::zero());
        if (auto* rect = dynamic_cast<eng::RectTransform*>(copy->transform())) {
            rect->setAnchorMin({0, 0});
            rect->setAnchorMax(page ? page->anchorMax() : eng::Vector2{1, 1});
            rect->setAnchoredPosition({0, 0});
            rect->setOffsetMin({0, 0});
            rect->setOffsetMax({0, 0});
        }
        auto* row = copy->GetComponent<PanelAdminQuestPrefab>();
        // A copy without the row component stays on the page but is not listed, so the "all"
        // toggle does not reach it.
        if (!row) {
            continue;
        }
        row->Name.setValue(incident ? incident->Name : std::string());
        row->Incendent = incident;
        row->Complete.setValue(incident && completedInSlot(incident->Name));
        questList.emplace_back(row);
    }
}
