// The quest steps of a scripted playthrough: what the quest window's buttons would do, what its lists
// would show, and play time for the quests' timers without waiting for it.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/StepFileRunner.h"
#include "engine/core/Reflection.h"
#include "game/core/Balance.h"
#include "game/core/Currency.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SaveController.h"
#include "game/quests/CurrentIncendentsCollection.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/TimerChecker.h"
#include "platform/text/DateTime.h"

namespace {

using Veldrin::Incendent::Action;
using Veldrin::Incendent::Incendent;
using Veldrin::Incendent::IncendentChecker;
using Veldrin::Incendent::IncendentSlotList;

using SlotLists = IncendentChecker::SlotLists;

// The last record of the quest in the list, or null.
std::shared_ptr<Incendent> recordIn(const IncendentSlotList& list, const std::string& name) {
    // Null entries are stepped over, and an empty list starts at -1 and falls straight through to
    // null. With records of one quest at positions 1 and 4, the one at 4 is returned.
    for (int i = list.count() - 1; i >= 0; --i) {
        if (list[i] && list[i]->Name == name) {
            return list[i];
        }
    }
    return nullptr;
}

// As the quest window would list it: running first, then waiting for its claim or claimed, then failed.
std::string stateOf(const std::optional<SlotLists>& lists, const std::string& name) {
    // No lists at all reads the same as a quest that is in none of them.
    if (!lists) {
        return "none";
    }
    // The order of these checks settles a quest that has records in more than one list: with one
    // in started and an older one in completed, it reads "started".
    if (recordIn(lists->started, name)) {
        return "started";
    }
    // A completed record that carries no Quest data cannot show a claim, so it reads "completed"
    // and claimQuest accepts it.
    if (const auto done = recordIn(lists->completed, name)) {
        return done->Quest && done->Quest->Claimed ? "claimed" : "completed";
    }
    return recordIn(lists->failed, name) ? "failed" : "none";
}

// Looks in the parsed content, not in what the player has taken, so it answers whether a quest
// exists at all. The first match wins, and null also covers content that is not loaded. The
// pointer is the content's own object, not a copy of it.
std::shared_ptr<Incendent> definitionNamed(const std::string& name) {
    const auto definitions = ParseObjects::instance().incendent();
    if (!definitions) {
        return nullptr;
    }
    for (const auto& list : definitions->Incindents) {
        for (const auto& incident : list.Incindents) {
            if (incident && incident->Name == name) {
                return incident;
            }
        }
    }
    return nullptr;
}

std::string money(float amount, Currency currency) {
    return eng::detail::formatDouble(amount) + " " + std::string(eng::enumName(currency));
}

// Empty when the wallet holds the price, else why not.
std::string shortOf(float price, Currency currency) {
    const float held = Balance::Get(currency);
    // Just gold and sapphires are held against the price; with another currency the answer is
    // empty whatever the wallet holds. Holding exactly the price is enough: 50 held against a
    // price of 50 passes.
    if ((currency != Currency::GOLD && currency != Currency::SAPPHIRE) || held >= price) {
        return "";
    }
    return "it costs " + money(price, currency) + ", the wallet holds " + eng::detail::formatDouble(held);
}

}  // namespace

// The text has to be a date that parseXml accepts, because the parsed value is dereferenced here
// without a check.
bool StepFileRunner::networkTime(const ScriptedStep& step) {
    // The playthrough has no time server to ask; the quests date their starts and records by it.
    MyNetworkTime::useForTests(*plat::DateTime::parseXml(step.args[0]));
    return true;
}

// Moves the clocks of the current save slot forward by step.number instead of playing frames. The
// quest engine may be absent: its check is then left out and the step still passes.
bool StepFileRunner::questTime(const ScriptedStep& step) {
    Veldrin::Timer::TimerChecker* checker = Veldrin::Timer::TimerChecker::instance();
    const int slot = SaveController::CurrentSlot();
    // The slot is used as an index below, so it must lie within the list of slots: with three of
    // them, 0 to 2 pass, while 3 or a negative slot fails here.
    if (!checker || !checker->Timers || !checker->Timers->Timers || slot < 0 ||
        slot >= static_cast<int>(checker->Timers->Timers->size())) {
        return fail(step, "quest time: no game is being played");
    }
    // Every timer of the slot gets the same amount, added to what it has: two steps of 60 move
    // each of them by 120.
    for (auto& timer : (*checker->Timers->Timers)[static_cast<std::size_t>(slot)]) {
        timer.Ticks += static_cast<float>(step.number);
    }
    // The pass that second would run, at once: what is drawn in it follows a seed step before this one.
    if (IncendentChecker* engine = IncendentChecker::Instance) {
        // Called within the step because several steps can run before the same frame; the steps
        // that follow then come after this check without a wait in between.
        engine->PeriodicCheck();
    }
    return true;
}

// An unknown name fails by itself. Without that check a misspelt quest would read "none", and a
// step expecting "none" would pass for the wrong reason.
bool StepFileRunner::expectQuest(const ScriptedStep& step) {
    const std::string& name = step.args[0];
    if (!definitionNamed(name)) {
        return fail(step, "expect quest " + name + ": there is no quest of that name");
    }
    const std::string state = stateOf(IncendentChecker::CurrentSlotLists(), name);
    if (state != step.args[1]) {
        return fail(step, "expect quest " + name + ": it is " + state + ", expected " + step.args[1]);
    }
    return true;
}

// The arguments are the count as written, the state, then the quest names from index 2 on.
// Expecting 2 "completed" of A, B and C, where A and C are completed and B is started, gathers "A,
// C" and passes. An unknown name fails before the counts are compared.
bool StepFileRunner::expectQuests(const ScriptedStep& step) {
    // Fetched once, so that all the names are judged against the same lists.
    const std::optional<SlotLists> lists = IncendentChecker::CurrentSlotLists();
    std::string matching;
    int count = 0;
    for (std::size_t i = 2; i < step.args.size(); ++i) {
        if (!definitionNamed(step.args[i])) {
            return fail(step, "expect quests: there is no quest named " + step.args[i]);
        }
        if (stateOf(lists, step.args[i]) == step.args[1]) {
            // The separator is chosen by the count before it goes up: nothing before the first
            // name, a comma before the later ones.
            matching += (count++ ? ", " : "") + step.args[i];
        }
    }
    if (count != static_cast<int>(step.number)) {
        return fail(step, "expect quests: " + std::to_string(count) + " of them are " + step.args[1] +
                              (count ? " (" + matching + ")" : "") + ", expected " + step.args[0]);
    }
    return true;
}

bool StepFileRunner::claimQuest(const ScriptedStep& step) {
    const std::string& name = step.args[0];
    IncendentChecker* engine = IncendentChecker::Instance;
    if (!engine) {
        return fail(step, "claim quest " + name + ": no quest engine runs here");
    }
    const std::optional<SlotLists> lists = IncendentChecker::CurrentSlotLists();
    const std::string state = stateOf(lists, name);
    // A claimed quest reads "claimed" and is turned away here. Passing also proves that the lists
    // exist and that completed holds the record, since stateOf would otherwise have said "none";
    // the dereference below relies on it.
    if (state != "completed") {
        return fail(step, "claim quest " + name + ": it is " + state + ", not completed");
    }
    // As the reward button: the completed record itself.
    engine->ClaimReward(recordIn(lists->completed, name));
    return true;
}

// Makes the checks in turn, a running record, a price and enough money, and then leaves the
// purchase to the engine. Passing means that AddTime was called; its outcome is for a later expect
// step to look at.
bool StepFileRunner::buyQuestTime(const ScriptedStep& step) {
    const std::string& name = step.args[0];
    IncendentChecker* engine = IncendentChecker::Instance;
    if (!engine) {
        return fail(step, "buy quest time " + name + ": no quest engine runs here");
    }
    const std::optional<SlotLists> lists = IncendentChecker::CurrentSlotLists();
    const std::shared_ptr<Incendent> record = lists ? recordIn(lists->started, name) : nullptr;
    if (!record) {
        return fail(step, "buy quest time " + name + ": it is " + stateOf(lists, name) + ", not started");
    }
    if (!record->Properties || !record->Properties->Timer || !record->Properties->Timer->Cost) {
        return fail(step, "buy quest time " + name + ": it sells no extra time");
    }
    const auto& limit = *record->Properties->Timer;
    // A negative price counts as 0, so even an empty wallet can meet it.
    if (const std::string why = shortOf(std::max(0.0f, *limit.Cost), limit.Currency); !why.empty()) {
        return fail(step, "buy quest time " + name + ": " + why);
    }
    engine->AddTime(record);
    return true;
}

bool StepFileRunner::repeatQuest(const ScriptedStep& step) {
    const std::string& name = step.args[0];
    IncendentChecker* engine = IncendentChecker::Instance;
    if (!engine) {
        return fail(step, "repeat quest " + name + ": no quest engine runs here");
    }
    const std::optional<SlotLists> lists = IncendentChecker::CurrentSlotLists();
    std::shared_ptr<Incendent> record;
    // Completed records come first here, unlike in stateOf: a quest with both a completed and a
    // started record is repeated through the completed one.
    if (lists) {
        record = recordIn(lists->completed, name);
        record = record ? record : recordIn(lists->started, name);
        record = record ? record : recordIn(lists->failed, name);
    }
    // A quest the player has no record of is repeated through its definition in the content.
    record = record ? record : definitionNamed(name);
    if (!record) {
        return fail(step, "repeat quest " + name + ": there is no quest of that name");
    }
    // Points into the record, so it holds good as long as the shared pointer above keeps that
    // record.
    const auto* rules =
        record->Properties && record->Properties->Repeats ? &*record->Properties->Repeats : nullptr;
    if (!rules || !rules->Cost) {
        return fail(step, "repeat quest " + name + ": it sells no repeats");
    }
    // No Count means no limit is checked here. A Count of 1 still passes, 0 does not.
    if (rules->Count && *rules->Count <= 0) {
        return fail(step, "repeat quest " + name + ": it has no repeats left for sale");
    }
    if (const std::string why = shortOf(std::max(0.0f, *rules->Cost), rules->Currency); !why.empty()) {
        return fail(step, "repeat quest " + name + ": " + why);
    }
    engine->AddRepeat(record);
    return true;
}

bool StepFileRunner::skipQuest(const ScriptedStep& step) {
    const std::string what = "skip quest " + step.args[0] + " " + step.args[1];
    IncendentChecker* engine = IncendentChecker::Instance;
    if (!engine) {
        return fail(step, what + ": no quest engine runs here");
    }
    const std::optional<SlotLists> lists = IncendentChecker::CurrentSlotLists();
    const std::shared_ptr<Incendent> record = lists ? recordIn(lists->started, step.args[0]) : nullptr;
    if (!record) {
        return fail(step, what + ": it is " + stateOf(lists, step.args[0]) + ", not started");
    }
    // Numbered as the quest window lists them: every completion condition's actions in order.
    std::vector<Action*> actions;
    // Null actions get no number: in a condition holding A, null and B, B is number 2.
    for (auto& condition : record->Completes) {
        for (const auto& action : condition.Actions) {
            if (action) {
                actions.push_back(action.get());
            }
        }
    }
    // Numbers start at 1, and the index below needs at least that. With three actions, 3 picks the
    // last and 4 fails.
    const auto number = static_cast<std::size_t>(step.number);
    if (number > actions.size()) {
        return fail(step, what + ": it has " + std::to_string(actions.size()) + " completion actions");
    }
    Action& action = *actions[number - 1];
    if (!action.CurrencySkip) {
        return fail(step, what + ": that action cannot be skipped");
    }
    // A constant price is Cost as it stands; otherwise Cost is the price per unit of DiffEntities.
    // With 3 units at 2.5 the raw price is 7.5.
    const float raw = action.Switch == Veldrin::Incendent::SkipSwitch::constant
                          ? action.Cost
                          : engine->DiffEntities(action, *record) * action.Cost;
    // The fraction is cut before the wallet is asked, so a raw 7.5 needs 7, and a result below
    // zero counts as 0.
    if (const std::string why = shortOf(std::max(0.0f, std::trunc(raw)), *action.CurrencySkip);
        !why.empty()) {
        return fail(step, what + ": " + why);
    }
    engine->SkipAction(action, *record);
    return true;
}

bool StepFileRunner::expectWallet(const ScriptedStep& step) {
    const auto currency = static_cast<Currency>(static_cast<int>(step.number));
    const float held = Balance::Get(currency);
    // The room of 0.001 is for float rounding: 10.0005 held passes for an expected 10, and 10.01
    // does not.
    if (std::fabs(held - static_cast<float>(step.numbers[0])) > 1e-3f) {
        return fail(step, "expect wallet " + step.args[0] + ": the wallet holds " +
                              eng::detail::formatDouble(held) + ", expected " + step.args[1]);
    }
    return true;
}
