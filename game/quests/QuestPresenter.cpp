/*
 * Chooses the quests to present, sorts them and works out the indicator each one shows.
 * CheckPresentedQuests gathers from the current slot's started and completed lists, sorts with a
 * QuestSorter made for that one pass, then replaces PresentedQuest. The sorter reads time left and
 * completion through the engine and timers given to Init, and counts them as 0 when those are
 * null. CheckIndicator works apart from the list and can change the quest it is asked about, by
 * marking its card as looked at.
 */
#include "game/quests/QuestPresenter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/quests/Incendent.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/TimerChecker.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::QuestPresenter, eng::Component, "QuestPresenter")

namespace Veldrin::Incendent {

namespace {

// Matches by name, not by pointer, so another object of the same quest counts too. With no current
// slot nothing is completed.
bool inCompleted(const Incendent& quest) {
    std::optional<IncendentChecker::SlotLists> lists = IncendentChecker::CurrentSlotLists();
    if (!lists) {
        return false;
    }
    return std::any_of(lists->completed.begin(), lists->completed.end(),
                       [&](const std::shared_ptr<Incendent>& c) { return c && c->Name == quest.Name; });
}

const IncendentTimerProperties* limitOf(const Incendent& quest) {
    return quest.Properties && quest.Properties->Timer ? &*quest.Properties->Timer : nullptr;
}

const IncendentRepeatProperties* repeatsOf(const Incendent& quest) {
    return quest.Properties && quest.Properties->Repeats ? &*quest.Properties->Repeats : nullptr;
}

bool sellsTime(const Incendent& quest) {
    const IncendentTimerProperties* limit = limitOf(quest);
    return limit && limit->Cost.has_value();
}

bool sellsRepeat(const Incendent& quest) {
    const IncendentRepeatProperties* rules = repeatsOf(quest);
    return rules && rules->Cost.has_value();
}

float orderable(float value) {
    return std::isnan(value) ? 0.0f : value;
}

int byName(const Incendent& x, const Incendent& y) {
    const int c = x.Name.compare(y.Name);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// -1 when only x has it, 1 when only y has it, 0 when neither; `both` when both.
template <class Has>
std::optional<int> firstWith(const Incendent& x, const Incendent& y, Has has, bool& both) {
    // The tests of Compare run as tiers: a result here settles the order, `both` sends the pair to
    // a tie-break inside the tier, and neither lets it fall to the next tier.
    const bool hx = has(x);
    const bool hy = has(y);
    both = hx && hy;
    if (hx != hy) {
        return hx ? -1 : 1;
    }
    return std::nullopt;
}

}  // namespace

void QuestPresenter::reflect(eng::Reflector& r) {
    r.method("CheckPresentedQuests", &QuestPresenter::CheckPresentedQuests)
        .method("UpdateQuestScroll", &QuestPresenter::UpdateQuestScroll);
}

void QuestPresenter::Init(::Veldrin::Incendent::IncendentChecker* engine,
                          Veldrin::Timer::TimerChecker* timers) {
    IncendentChecker = engine;
    TimerCheck = timers;
}

void QuestPresenter::CheckPresentedQuests() {
    std::optional<IncendentChecker::SlotLists> lists = IncendentChecker::CurrentSlotLists();
    // Without a current slot the previous PresentedQuest is left as it was.
    if (!lists) {
        return;
    }
    std::vector<std::shared_ptr<Incendent>> shown;
    // A quest can stand in both the started and the completed list; the pointer check keeps it to
    // one entry.
    auto add = [&shown](const std::shared_ptr<Incendent>& quest) {
        if (std::find(shown.begin(), shown.end(), quest) == shown.end()) {
            shown.push_back(quest);
        }
    };
    for (const std::shared_ptr<Incendent>& quest : lists->started) {
        if (quest && quest->Quest) {
            add(quest);
        }
    }
    for (const std::shared_ptr<Incendent>& quest : lists->completed) {
        if (!quest) {
            continue;
        }
        const IncendentRepeatProperties* rules = repeatsOf(*quest);
        const bool waitsForClaim = quest->Quest && !quest->Quest->Claimed;
        // A repeat rule without a count is taken as having runs left. With a count of 0 and a
        // claimed card, only a price keeps the quest in the list.
        const bool runsAgain = rules && (!rules->Repeats || *rules->Repeats > 0);
        // Its runs used up, a repeat with a price is still offered: the list is where it is bought.
        const bool repeatForSale = rules && rules->Cost.has_value();
        if (waitsForClaim || runsAgain || repeatForSale) {
            add(quest);
        }
    }
    // Made anew for each refresh, because its cached figures would not follow later changes to the
    // quests.
    const QuestSorter sorter(IncendentChecker, TimerCheck);
    std::sort(shown.begin(), shown.end(),
              [&sorter](const std::shared_ptr<Incendent>& x, const std::shared_ptr<Incendent>& y) {
                  return sorter.Compare(x, y) < 0;
              });
    PresentedQuest = std::move(shown);
}

QuestIndicatorState QuestPresenter::CheckIndicator(Incendent& quest, Veldrin::Timer::TimerChecker* timers) {
    if (!quest.Quest) {
        return QuestIndicatorState::None;
    }
    Quest& card = *quest.Quest;
    const IncendentTimerProperties* limit = limitOf(quest);
    // Three states: unset when the quest has no limit or no timers were given, false while time
    // remains, true once it has run out.
    std::optional<bool> timeUp;
    if (limit && timers) {
        timeUp = timers->CheckTimer(limit->TimerGuid, limit->Timer);
    }
    // A running limit comes before everything else, so even a card not looked at yet shows Time
    // rather than Alert.
    if (timeUp.has_value() && !*timeUp) {
        card.Looked = true;
        return QuestIndicatorState::Time;
    }
    const bool completed = inCompleted(quest);
    // A completed quest with something to claim or buy skips Alert, so that Complete or Repeat can
    // show at once. One that is claimed and sells no repeat still shows Alert until looked at.
    if (completed && (!card.Claimed || sellsRepeat(quest))) {
        card.Looked = true;
    }
    if (!card.Looked) {
        return QuestIndicatorState::Alert;
    }
    // timeUp is true only if `limit` was found above, so reading its Cost here needs no null check
    // of its own.
    if (timeUp.value_or(false) && limit->Cost) {
        return QuestIndicatorState::Question;
    }
    if (!completed) {
        return QuestIndicatorState::None;
    }
    if (!card.Claimed) {
        return QuestIndicatorState::Complete;
    }
    return sellsRepeat(quest) ? QuestIndicatorState::Repeat : QuestIndicatorState::None;
}

bool QuestPresenter::IsCompleted(const Incendent& quest) {
    return inCompleted(quest);
}

bool QuestPresenter::IsClaimable(const Incendent& quest) {
    // A quest without a card counts as unclaimed. The flag is tested first, which spares the walk
    // of the completed list.
    return !(quest.Quest && quest.Quest->Claimed) && inCompleted(quest);
}

void QuestPresenter::ShowSelectedQuest(const std::shared_ptr<Incendent>& quest) {
    if (IncendentChecker) {
        IncendentChecker->ShowSelectedQuest(quest);
    }
}

const QuestSorter::Figures& QuestSorter::figuresOf(Incendent& quest) const {
    // Keyed by address, so the quests must outlive the sorter; during the sort the shared pointers
    // in the list see to that. Only a new key has its figures computed.
    auto [at, added] = _figures.try_emplace(&quest);
    Figures& f = at->second;
    if (added) {
        f.completed = inCompleted(quest);
        // A value the order cannot compare (NaN) counts as 0, so the order stays a strict weak one.
        if (const IncendentTimerProperties* limit = limitOf(quest); limit && _timerChecker) {
            f.timeLeft = orderable(_timerChecker->LeftTime(limit->TimerGuid, limit->Timer));
        }
        if (_incendentChecker) {
            f.completion = orderable(_incendentChecker->ComputeCompletionPercentage(quest));
        }
    }
    return f;
}

int QuestSorter::Compare(const std::shared_ptr<Incendent>& xp, const std::shared_ptr<Incendent>& yp) const {
    // Null entries go last, and two nulls are equal.
    if (!xp || !yp) {
        return !xp && !yp ? 0 : (!xp ? 1 : -1);
    }
    const Incendent& x = *xp;
    const Incendent& y = *yp;
    // Both references stay good although the second call may insert: an unordered_map does not
    // move its elements when it grows.
    const Figures& fx = figuresOf(*xp);
    const Figures& fy = figuresOf(*yp);
    bool both = false;
    if (auto first = firstWith(
            x, y, [&](const Incendent& q) { return (&q == &x ? fx : fy).completed; }, both)) {
        return *first;
    }
    if (both) {
        return byName(x, y);
    }
    if (auto first = firstWith(x, y, sellsTime, both)) {
        return *first;
    }
    if (both) {
        return byName(x, y);
    }
    if (auto first = firstWith(x, y, sellsRepeat, both)) {
        return *first;
    }
    if (both) {
        return byName(x, y);
    }
    if (auto first = firstWith(
            x, y, [](const Incendent& q) { return limitOf(q) != nullptr; }, both)) {
        return *first;
    }
    if (both) {
        // Less time comes first: 30 left against 45 gives -1.
        if (fx.timeLeft != fy.timeLeft) {
            return fx.timeLeft < fy.timeLeft ? -1 : 1;
        }
        return byName(x, y);
    }
    // A difference below the smallest positive float means equal figures, so only exact ties go to
    // the name. Otherwise 0.8 comes before 0.5.
    if (std::abs(fx.completion - fy.completion) < std::numeric_limits<float>::denorm_min()) {
        return byName(x, y);
    }
    return fx.completion > fy.completion ? -1 : 1;
}

}  // namespace Veldrin::Incendent
