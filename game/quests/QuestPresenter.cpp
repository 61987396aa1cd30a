#include "game/quests/QuestPresenter.h"

#include "game/quests/Incendent.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/TimerChecker.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::QuestPresenter, eng::Component, "QuestPresenter")

namespace Veldrin::Incendent {

void QuestPresenter::reflect(eng::Reflector& r) {
    r.method("CheckPresentedQuests", &QuestPresenter::CheckPresentedQuests)
        .method("UpdateQuestScroll", &QuestPresenter::UpdateQuestScroll);
}

void QuestPresenter::Init(::Veldrin::Incendent::IncendentChecker* engine,
                          Veldrin::Timer::TimerChecker* timers) {
    IncendentChecker = engine;
    TimerCheck = timers;
}

// To be built with the quest window.
void QuestPresenter::CheckPresentedQuests() {}

QuestIndicatorState QuestPresenter::CheckIndicator(Incendent&, Veldrin::Timer::TimerChecker*) {
    return QuestIndicatorState::None;
}

void QuestPresenter::ShowSelectedQuest(const std::shared_ptr<Incendent>& quest) {
    if (IncendentChecker) {
        IncendentChecker->ShowSelectedQuest(quest);
    }
}

int QuestSorter::Compare(const std::shared_ptr<Incendent>&, const std::shared_ptr<Incendent>&) const {
    return 0;
}

}  // namespace Veldrin::Incendent
