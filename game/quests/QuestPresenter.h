#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/ReactiveProperty.h"
#include "game/quests/QuestIndicatorState.h"

namespace Veldrin::Timer {
class TimerChecker;
}

namespace Veldrin::Incendent {

class Incendent;
class IncendentChecker;

// What the quest window and the HUD's quest corner share: which quests of the current slot are shown,
// in which order, and the state each one shows.
class QuestPresenter : public eng::Component {
    ENGINE_COMPONENT(QuestPresenter)
public:
    static void reflect(eng::Reflector& r);

    // The selected quest's place in PresentedQuest; -1 while none is.
    eng::ReactiveProperty<int> QuestIndex{-1};
    // The shown quests in their order; replaced whole on every refresh.
    std::vector<std::shared_ptr<Incendent>> PresentedQuest;
    // The quest engine (named after its class: the class is written in full below this line).
    ::Veldrin::Incendent::IncendentChecker* IncendentChecker = nullptr;
    Veldrin::Timer::TimerChecker* TimerCheck = nullptr;

    virtual void Init(::Veldrin::Incendent::IncendentChecker* engine, Veldrin::Timer::TimerChecker* timers);
    // Recomputes PresentedQuest from the current slot's started and completed quests.
    virtual void CheckPresentedQuests();
    virtual void UpdateQuestScroll() {}

    // Completed: a quest of its name is in the current slot's completed list.
    static bool IsCompleted(const Incendent& quest);
    // Completed and its reward not taken yet: the only state in which a claim pays.
    static bool IsClaimable(const Incendent& quest);
    // The state a quest shows; marks its card seen where the rule says so. `timers` may be null.
    static QuestIndicatorState CheckIndicator(Incendent& quest, Veldrin::Timer::TimerChecker* timers);
    void ShowSelectedQuest(const std::shared_ptr<Incendent>& quest);
};

// The quests' order in both presenters: completed first, then extra time for sale, paid repeats,
// less time left, higher completion; ties by name.
class QuestSorter {
public:
    QuestSorter(::Veldrin::Incendent::IncendentChecker* engine, Veldrin::Timer::TimerChecker* timers)
        : _incendentChecker(engine), _timerChecker(timers) {}
    // Negative: x first.
    virtual ~QuestSorter() = default;
    virtual int Compare(const std::shared_ptr<Incendent>& x, const std::shared_ptr<Incendent>& y) const;

private:
    // What a quest is compared by that costs a walk of the lists or the log: worked out once per quest
    // for the sorter's life (one sort), so a long list is not evaluated again at every comparison.
    struct Figures {
        bool completed = false;
        float timeLeft = 0;
        float completion = 0;
    };
    const Figures& figuresOf(Incendent& quest) const;

    ::Veldrin::Incendent::IncendentChecker* _incendentChecker;
    Veldrin::Timer::TimerChecker* _timerChecker;
    mutable std::unordered_map<const Incendent*, Figures> _figures;
};

}  // namespace Veldrin::Incendent
