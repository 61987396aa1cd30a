/*
 * Applies a tester's tick on one quest row to the quest records of the current save slot and
 * mirrors the state back into the row. A click reaches SetComplete through toggled; it updates
 * Complete, whose subscription redraws the toggle, and then changes the slot's lists, through the
 * running quest engine when there is one. Turning a quest on records the check flags it raised in
 * a map shared by all rows, and turning it off uses that map to lower the same flags.
 */
#include "game/devtools/PanelAdminQuestPrefab.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/quests/Incendent.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/QuestSave.h"

ENGINE_REGISTER_COMPONENT(PanelAdminQuestPrefab, eng::Component)

using Veldrin::Incendent::Action;
using Veldrin::Incendent::Condition;
using Veldrin::Incendent::IncendentChecker;
using Veldrin::Incendent::IncendentSlotList;

namespace {

// The check flags the editor turned on, by quest name, so that taking a completion back clears
// those and no others: left on, the next check would complete the quest again.
std::map<std::string, std::vector<std::weak_ptr<Action>>>& flagsSet() {
    // Held here rather than in a row, so the record outlives the row that made it. The weak
    // pointers keep the map from holding actions alive.
    static std::map<std::string, std::vector<std::weak_ptr<Action>>> set;
    return set;
}

// Runs during static initialisation; the comma expression yields true only to give the constant a
// value. The hook forgets every recorded flag on an engine reset.
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { flagsSet().clear(); }), true);

int indexOfName(const IncendentSlotList& list, const std::string& name) {
    for (int i = 0; i < list.count(); ++i) {
        if (list[i] && list[i]->Name == name) {
            return i;
        }
    }
    return -1;
}

// Raises the flags that are down and records only those. Of two actions with one already checked,
// one is recorded, so taking the completion back leaves the other checked.
void checkAll(std::vector<Condition>& conditions, std::vector<std::weak_ptr<Action>>& set) {
    for (Condition& condition : conditions) {
        for (const std::shared_ptr<Action>& action : condition.Actions) {
            if (action && !action->Check) {
                action->Check = true;
                set.push_back(action);
            }
        }
    }
}

void commit() {
    if (IncendentChecker* checker = IncendentChecker::Instance) {
        checker->Commit();
    } else {
        Veldrin::Incendent::QuestSave::Commit();
    }
}

}  // namespace

void PanelAdminQuestPrefab::reflect(eng::Reflector& r) {
    r.field("QuestNameText", &PanelAdminQuestPrefab::QuestNameText)
        .field("QuestToggle", &PanelAdminQuestPrefab::QuestToggle);
}

void PanelAdminQuestPrefab::Awake() {
    Name.Subscribe([this](const std::string& name) {
            if (QuestNameText) {
                QuestNameText->setText(name);
            }
        })
        .AddTo(this);
    Complete
        .Subscribe([this](bool on) {
            if (QuestToggle) {
                // Set without notifying, since a notifying write would come back through toggled
                // into SetComplete.
                QuestToggle->SetIsOnWithoutNotify(on);
            }
        })
        .AddTo(this);
    if (QuestToggle) {
        QuestToggle->onValueChanged.AddListener(this, &PanelAdminQuestPrefab::toggled);
    }
}

void PanelAdminQuestPrefab::toggled(bool on) {
    SetComplete(on);
}

void PanelAdminQuestPrefab::SetComplete(bool on, bool commitChange) {
    Complete.setValue(on);
    std::optional<IncendentChecker::SlotLists> lists = IncendentChecker::CurrentSlotLists();
    if (!Incendent || !lists) {
        return;
    }
    const std::string name = Incendent->Name;
    if (on) {
        // A quest already completed is left as it is, so the list gets no second entry and no
        // flags are recorded.
        if (indexOfName(lists->completed, name) >= 0) {
            return;
        }
        IncendentChecker* checker = IncendentChecker::Instance;
        if (!checker) {
            // No quest engine runs (no island): the records alone, as the engine would leave them.
            std::vector<std::weak_ptr<Action>>& set = flagsSet()[name];
            checkAll(Incendent->Completes, set);
            checkAll(Incendent->Starts, set);
            lists->completed.Add(Incendent);
            if (commitChange) {
                commit();
            }
            return;
        }
        // Through the engine's own start and completion, so that the run has its start time and an
        // unclaimed reward; one commit for both (or for the page, which holds its own batch).
        IncendentChecker::Batch batch(*checker);
        if (indexOfName(lists->started, name) < 0) {
            checker->StartIncendent(Incendent);
        }
        std::vector<std::weak_ptr<Action>>& set = flagsSet()[name];
        checkAll(Incendent->Completes, set);
        checkAll(Incendent->Starts, set);
        // Searched again because a quest started just above had no index before; without an entry
        // nothing is completed.
        if (const int running = indexOfName(lists->started, name); running >= 0) {
            checker->CompleteIncendent(running);
        }
        return;
    }
    const int done = indexOfName(lists->completed, name);
    if (done < 0) {
        return;
    }
    lists->completed.RemoveAt(done);
    if (auto it = flagsSet().find(name); it != flagsSet().end()) {
        for (const std::weak_ptr<Action>& weak : it->second) {
            // An action that no longer exists does not lock and is skipped.
            if (std::shared_ptr<Action> action = weak.lock()) {
                action->Check = false;
            }
        }
        flagsSet().erase(it);
    }
    if (commitChange) {
        commit();
    }
}
