/*
 * Runs the quests of the current save slot: once a second it fails those out of time, starts those
 * whose conditions hold and completes the running ones, moving records between the slot's started,
 * completed and failed lists. Logged actions are matched to a quest's actions through an index and
 * running sums, while held items and timers are asked directly. Claims, bought time, bought
 * repeats and skips change the same records between passes. Changes are reported to stateChanged,
 * and an open Batch gathers them into one commit. Init has to come first, as it fills the kind
 * table and the references.
 */
#include "game/quests/IncendentChecker.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/fx/Observables.h"
#include "engine/math/Random.h"
#include "game/core/Balance.h"
#include "game/core/Localization.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/economy/GoToShop.h"
#include "game/economy/RewardPanel.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhatCurrency.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/ActionEntityWhereFromIncendent.h"
#include "game/quests/ActionEntityWhereWithCurrency.h"
#include "game/quests/ActionEntityWhereWithInstrument.h"
#include "game/quests/ActionReports.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/Get.h"
#include "game/quests/MenuQuestContainer.h"
#include "game/quests/PanelQuest.h"
#include "game/quests/QuestInfoPanel.h"
#include "game/quests/Time.h"
#include "game/quests/TimerChecker.h"
#include "game/services/MyAnalytics.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::IncendentChecker, eng::Component, "IncendentChecker")

namespace Veldrin::Incendent {

namespace {

// Both constants exist for the side effects of their initializers; the comma operator gives the
// hook registration a value to store. The hook clears Instance on an engine reset, so the static
// pointer does not outlive the checker it names.
[[maybe_unused]] const bool injectable = eng::Injection::Register<IncendentChecker>();
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { IncendentChecker::Instance = nullptr; }), true);

using plat::DateTime;

// Record kinds by the tests that read them.
constexpr std::string_view kGet = "atomic_get";
constexpr std::string_view kDestruction = "atomic_destruction";
constexpr std::string_view kDrop = "atomic_throw";
constexpr std::string_view kSpend = "atomic_spend";
constexpr std::string_view kUse = "atomic_use";
constexpr std::string_view kAccustom = "atomic_accustom";
constexpr std::string_view kCallPet = "atomic_call_pet";
constexpr std::string_view kImplement = "atomic_implement";
constexpr std::string_view kResurrect = "atomic_resurrect";
constexpr std::string_view kButton = "atomic_button";
constexpr std::string_view kDeath = "atomic_death";

bool isOneOf(const AtomicAction& record, std::initializer_list<std::string_view> kinds) {
    const std::string_view kind = record.kind();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Linear search that passes over null slots and returns the first match, or -1. A name can occur
// more than once in the failed list, because each failed run is appended there.
int indexOfName(const IncendentSlotList& list, const std::string& name) {
    for (int i = 0; i < list.count(); ++i) {
        if (list[i] && list[i]->Name == name) {
            return i;
        }
    }
    return -1;
}

// Compares the pointers, not the names: after a restart the list may hold a different record under
// the same name, and that one must not be taken for the record asked about.
int indexOfRecord(const IncendentSlotList& list, const std::shared_ptr<Incendent>& record) {
    for (int i = 0; i < list.count(); ++i) {
        if (list[i] == record) {
            return i;
        }
    }
    return -1;
}

bool holds(const IncendentSlotList& list, const std::string& name) {
    return indexOfName(list, name) >= 0;
}

// The latest stored run of a quest in the slot: its completed record, else its latest failure.
const Incendent* storedRun(const IncendentSlotList& completed, const IncendentSlotList& failed,
                           const std::string& name) {
    if (const int at = indexOfName(completed, name); at >= 0) {
        return completed[at].get();
    }
    // Failures are appended, so walking from the end finds the newest one first, and with it the
    // current count of runs left.
    for (int i = failed.count() - 1; i >= 0; --i) {
        if (failed[i] && failed[i]->Name == name) {
            return failed[i].get();
        }
    }
    return nullptr;
}

// Null when the quest has no properties or no repeat rules, which callers read as "cannot repeat".
// The pointer leads into the incident, so replacing its Properties or Repeats makes it stale.
IncendentRepeatProperties* repeatRules(Incendent& incident) {
    return incident.Properties && incident.Properties->Repeats ? &*incident.Properties->Repeats : nullptr;
}

// A failure uses up a run, but never takes the count below 0.
void failureUsesARun(Incendent& incident) {
    if (IncendentRepeatProperties* rules = repeatRules(incident);
        rules && rules->Repeats && *rules->Repeats > 0) {
        --*rules->Repeats;
    }
}

// Pads to two digits: 7 gives "07", 12 gives "12", and 100 stays "100". Meant for values of 0 or
// more.
std::string twoDigits(std::int64_t value) {
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

// Picks the localization key by entity kind. A quest name is already a key, a creature name needs
// a leading "#", and everything else is looked up by its icon text: the name "Wood" gives
// "#GameIconWoodInfo".
std::string entityText(const char* kind, const std::string& name) {
    const std::string_view k = kind;
    if (k == "incendent") {
        return Localization::GetText(name);
    }
    if (k == "dino") {
        return Localization::GetText("#" + name);
    }
    return Localization::GetText("#GameIcon" + name + "Info");
}

template <class Entity>
void appendTexts(const std::optional<std::vector<std::shared_ptr<Entity>>>* list, std::string& out) {
    if (!list || !*list) {
        return;
    }
    // The separator depends on the first entry written, not on the first in the list, so a null
    // entry at the front leaves no stray comma. Text already in out is kept and appended to.
    bool first = true;
    for (const auto& entity : **list) {
        if (!entity) {
            continue;
        }
        if (!first) {
            out += ", ";
        }
        out += entityText(entity->kind(), entity->Name);
        first = false;
    }
}

// A name, when given, decides alone and the subtype is not looked at. Only an unnamed entity falls
// through to the category tests for its kind.
bool whatTest(const AtomicAction& record, const ActionEntityWhat& entity) {
    if (!entity.Name.empty()) {
        return IncendentChecker::CheckWhatName(record, entity);
    }
    const std::string_view kind = entity.kind();
    if (kind == ActionEntityWhatItem::xmlType) {
        return IncendentChecker::CheckWhatItemCategory(record, entity);
    }
    if (kind == ActionEntityWhatCurrency::xmlType) {
        return IncendentChecker::CheckWhatCurrencyCategory(record, entity);
    }
    return kind == "dino";  // an unnamed creature takes every record; other unnamed kinds none
}

// Works like whatTest, except that an unnamed entity of a kind without a category test lets the
// record through instead of rejecting it.
bool withTest(const AtomicAction& record, const ActionEntityWhereWith& entity) {
    if (!entity.Name.empty()) {
        return IncendentChecker::CheckWhereWithName(record, entity);
    }
    const std::string_view kind = entity.kind();
    if (kind == ActionEntityWhereWithInstrument::xmlType) {
        return IncendentChecker::CheckWhereWithInstrumentCategory(record, entity);
    }
    if (kind == ActionEntityWhereWithCurrency::xmlType) {
        return IncendentChecker::CheckWhereWithCurrencyCategory(record, entity);
    }
    return true;
}

// The class of the source has to match with or without a name, so two sources of different classes
// that share a name are kept apart. A record without a source passes neither branch.
bool fromTest(const AtomicAction& record, const ActionEntityWhereFrom& entity) {
    if (!entity.Name.empty()) {
        return IncendentChecker::CheckWhereFromName(record, entity) &&
               IncendentChecker::CheckWhereFromType(record, entity);
    }
    return IncendentChecker::CheckWhereFromType(record, entity);
}

// One entity stage: absent lets every candidate through, present appends per entity the candidates
// that pass its test, so a record passing two entities is there twice.
template <class Entity, class Test>
void entityStage(const MatchedRecords& candidates, MatchedRecords& result,
                 const std::optional<std::vector<std::shared_ptr<Entity>>>& entities, Test test) {
    // The result is cleared because callers hand in a buffer that may hold the previous stage. A
    // list that is present but empty therefore ends with no records, whereas an absent list copies
    // all candidates.
    result.clear();
    if (!entities) {
        result = candidates;
        return;
    }
    for (const auto& entity : *entities) {
        if (!entity) {
            continue;
        }
        for (const AtomicAction* record : candidates) {
            if (test(*record, *entity)) {
                result.push_back(record);
            }
        }
    }
}

// The entities of a where-with or where-from stage; a stage the kind lacks, or an absent list, lets
// every record through (null).
template <class Entity>
std::vector<const Entity*> stageEntities(const std::optional<std::vector<std::shared_ptr<Entity>>>* list) {
    // The single null entry stands for one test that lets everything pass. An empty vector would
    // mean no entity to pass, and so a sum of 0, which is what a present but empty list gives.
    if (!list || !*list) {
        return {nullptr};
    }
    std::vector<const Entity*> entities;
    for (const auto& entity : **list) {
        if (entity) {
            entities.push_back(entity.get());
        }
    }
    return entities;
}

// The length in front keeps neighbouring texts apart: "ab" and "c" become "2:ab1:c", while "a" and
// "bc" become "1:a2:bc". Without it both pairs would give the same key, and two different queries
// would share one sum.
void keyText(std::string& key, std::string_view text) {
    key += std::to_string(text.size());
    key += ':';
    key += text;
}

// What the entity tests read besides the name and the class.
int keySubtype(const ActionEntityWhat& entity) {
    if (const auto* item = dynamic_cast<const ActionEntityWhatItem*>(&entity)) {
        return static_cast<int>(item->Subtype);
    }
    if (const auto* currency = dynamic_cast<const ActionEntityWhatCurrency*>(&entity)) {
        return static_cast<int>(currency->Subtype);
    }
    return -1;
}
// Returns -1 for entities without a subtype. The value has to cover whatever the category tests
// compare, since two entities that differ only in subtype select different records.
int keySubtype(const ActionEntityWhereWith& entity) {
    if (const auto* instrument = dynamic_cast<const ActionEntityWhereWithInstrument*>(&entity)) {
        return static_cast<int>(instrument->Subtype);
    }
    if (const auto* currency = dynamic_cast<const ActionEntityWhereWithCurrency*>(&entity)) {
        return static_cast<int>(currency->Subtype);
    }
    return -1;
}
int keySubtype(const ActionEntityWhereFrom&) {
    return -1;
}

// An absent list is written as "*" and an empty one as "[]", because the first lets every record
// through and the second none. Null entries are left out, as the matching skips them too. Entity
// order is kept, so the same entities in another order give another key, which costs a second sum
// but no wrong result.
template <class Entity>
void keyList(std::string& key, const std::optional<std::vector<std::shared_ptr<Entity>>>* list) {
    if (!list || !*list) {
        key += '*';
        return;
    }
    key += '[';
    for (const auto& entity : **list) {
        if (entity) {
            keyText(key, typeid(*entity).name());
            keyText(key, entity->Name);
            key += std::to_string(keySubtype(*entity));
            key += ',';
        }
    }
    key += ']';
}

// Everything the records that count for an action depend on, besides the log: two actions with the
// same key count the same records.
std::string queryKey(const std::string& recordKind, const Action& action, std::int64_t fromTicks) {
    // The key starts with the record kind and the start of the window, for example "10:atomic_get"
    // followed by the tick count. A restarted quest has a new start time and so a new key, which
    // keeps it from picking up the sum of its earlier run.
    std::string key;
    key.reserve(96);
    keyText(key, recordKind);
    key += std::to_string(fromTicks);
    if (action.Coords) {
        for (float bound : {action.Coords->AX, action.Coords->AY, action.Coords->BX, action.Coords->BY}) {
            key += ' ';
            // The bits of the float are written instead of its decimal text, so zones that differ
            // by less than the printed precision still get different keys.
            key += std::to_string(std::bit_cast<std::uint32_t>(bound));
        }
    }
    keyList(key, action.whats());
    keyList(key, action.withs());
    keyList(key, action.froms());
    return key;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Set-up

void IncendentChecker::reflect(eng::Reflector& r) {
    r.field("Panel", &IncendentChecker::Panel)
        .method("CheckIncendents", &IncendentChecker::CheckIncendents)
        .method("SaveIncendents", &IncendentChecker::SaveIncendents);
}

// Sets the shared Instance and everything the passes rely on. The pointers for the reward panel
// and the shop prompt may be null; the code that uses the prompt tests it first.
void IncendentChecker::Init(AtomicActionChecker* atomicChecker, RewardPanel* rewardPanel,
                            QuestInfoPanel* questInfoPanel, Veldrin::Timer::TimerChecker* timerChecker,
                            GoToShop* goToShop, PanelQuest* panelQuest) {
    Instance = this;
    // Pairs the kind() text of an action with the kind() text of the records that count for it.
    // The keys have to equal those texts letter for letter, "ressurect" included. A kind without
    // an entry finds no records: its sum is 0 and CheckIncendentAction answers false for it.
    ActionToAtomics = {{"get", "atomic_get"},
                       {"time", "atomic_time"},
                       {"use", "atomic_use"},
                       {"destruction", "atomic_destruction"},
                       {"accustom", "atomic_accustom"},
                       {"spend", "atomic_spend"},
                       {"implement", "atomic_implement"},
                       {"ressurect", "atomic_resurrect"},
                       {"call_pet", "atomic_call_pet"},
                       {"button_action", "atomic_button"}};
    _atomicChecker = eng::Ref<AtomicActionChecker>(atomicChecker);
    _rewardPanel = rewardPanel;
    _questInfoPanel = eng::Ref<QuestInfoPanel>(questInfoPanel);
    _timerChecker = eng::Ref<Veldrin::Timer::TimerChecker>(timerChecker);
    _goToShop = eng::Ref<GoToShop>(goToShop);
    _panelQuest = eng::Ref<PanelQuest>(panelQuest);
}

void IncendentChecker::inject(eng::DiContainer& container) {
    // The reward panel and the shop prompt come from the offer scene, which loads first; without it
    // (a scene loaded alone) a claim still reaches the reward queue and a short charge only says no.
    Init(&container.Resolve<AtomicActionChecker>(), container.TryResolve<RewardPanel>(),
         &container.Resolve<QuestInfoPanel>(), &container.Resolve<Veldrin::Timer::TimerChecker>(),
         container.TryResolve<GoToShop>(), &container.Resolve<PanelQuest>());
}

void IncendentChecker::Start() {
    Incendents = ParseObjects::instance().incendent();
    // One pass per second of real time. The subscription is tied to this component and also to
    // _subscriptions, which OnApplicationQuit disposes so that no pass runs after the quit commit.
    eng::Observables::Interval(1, eng::TimeKind::Real)
        .Subscribe([this](std::int64_t) { PeriodicCheck(); })
        .AddTo(this)
        .AddTo(_subscriptions);
}

void IncendentChecker::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        QuestSave::CommitAtFocusLoss(Commit);
    }
}

void IncendentChecker::OnApplicationPause(bool paused) {
    if (paused) {
        Commit();
    }
}

void IncendentChecker::OnApplicationQuit() {
    // The joint commit of the pause path, made once for all the quit hooks.
    QuestSave::CommitAtQuit();
    _subscriptions.Dispose();
}

void IncendentChecker::OnDestroy() {
    // Tested first because another checker may already have made itself the Instance in Init;
    // clearing it without the test would cut that one off.
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Batches nest, for example PeriodicCheck around CheckIncendents around CheckStarts. The depth
// counts the open ones, and only the end of the outermost may commit.
IncendentChecker::Batch::Batch(IncendentChecker& checker) : checker_(checker) {
    ++checker_._batchDepth;
}

IncendentChecker::Batch::~Batch() {
    // The pending flag is cleared before the commit. If nothing called stateChanged while the
    // batch was open, no commit is made, so an idle pass writes nothing.
    if (--checker_._batchDepth == 0 && checker_._commitPending) {
        checker_._commitPending = false;
        checker_.Commit();
    }
}

// To be called after each change to quest state. Outside a batch it commits at once, so several
// related changes made without a batch could be committed half done.
void IncendentChecker::stateChanged() {
    if (_batchDepth > 0) {
        _commitPending = true;
        return;
    }
    Commit();
}

// Returns the three lists of the current slot together or nothing at all, so callers need a single
// test. It is empty when the slot number is out of range, the state is not loaded, or one of the
// lists has no entry for the slot.
std::optional<IncendentChecker::SlotLists> IncendentChecker::CurrentSlotLists() {
    const int slot = SaveController::CurrentSlot();
    std::shared_ptr<CurrentIncendentsCollection> state = ParseObjects::instance().CurrentUserIncendents();
    if (slot < 0 || slot >= SaveController::kSlotCount || !state || !state->Started || !state->Completed ||
        !state->Failed) {
        return std::nullopt;
    }
    const auto at = static_cast<std::size_t>(slot);
    if (state->Started->size() <= at || state->Completed->size() <= at || state->Failed->size() <= at) {
        return std::nullopt;
    }
    // The registry keeps the state for the process, so the lists outlive this call.
    return SlotLists{(*state->Started)[at], (*state->Completed)[at], (*state->Failed)[at]};
}

const AtomicList& IncendentChecker::slotLog() const {
    // The empty list is static because the function returns a reference. The reference itself
    // matters: indexOf recognises a slot's log by its address, so a copy of the log would miss the
    // index kept with it.
    static const AtomicList none;
    const int slot = SaveController::CurrentSlot();
    const AtomicActionChecker* checker = _atomicChecker.get();
    if (!checker || !checker->Log || !checker->Log->AtomicActionsSlot || slot < 0 ||
        static_cast<int>(checker->Log->AtomicActionsSlot->size()) <= slot) {
        return none;
    }
    return (*checker->Log->AtomicActionsSlot)[static_cast<std::size_t>(slot)];
}

// ---------------------------------------------------------------------------------------------------
// The passes

void IncendentChecker::PeriodicCheck() {
    const int slot = SaveController::CurrentSlot();
    if (slot < 0 || slot >= SaveController::kSlotCount) {
        return;
    }
    // The outer batch turns everything the pass changes into one commit. The time limits come
    // first, so a quest that has run out fails before the completion pass can look at that run.
    Batch batch(*this);
    CheckTimer();
    CheckIncendents();
}

void IncendentChecker::CheckIncendents() {
    Veldrin::Timer::TimerChecker* timers = _timerChecker.get();
    // No quest is started or completed until the timer checker confirms the slot's start timer.
    // The limits in CheckTimer are not held back by this.
    if (!timers || !timers->CheckInitStartTimer(SaveController::CurrentSlot())) {
        return;
    }
    Batch batch(*this);
    CheckStarts();
    CheckCompletes();
}

void IncendentChecker::CheckTimer() {
    std::optional<SlotLists> lists = CurrentSlotLists();
    if (!lists) {
        return;
    }
    // Runs from the end because FailIncendent removes the entry at i; the entries still to be
    // visited keep their indices.
    for (int i = lists->started.count() - 1; i >= 0; --i) {
        const std::shared_ptr<Incendent> incident = lists->started[i];
        // A limit with a cost does not fail the quest when it runs out: the quest stays in the
        // started list so that AddTime can sell more time. The dereference of Properties and Timer
        // relies on CheckFailTimer returning true only when both exist.
        if (incident && CheckFailTimer(*incident) && !incident->Properties->Timer->Cost) {
            FailIncendent(i);
        }
    }
}

bool IncendentChecker::CheckFailTimer(Incendent& incident) {
    // A limit of 0 means no limit, the same reading as in SetTimer, which creates no timer for it.
    if (!incident.Properties || !incident.Properties->Timer || incident.Properties->Timer->Timer == 0) {
        return false;
    }
    Veldrin::Timer::TimerChecker* timers = _timerChecker.get();
    if (!timers) {
        return false;
    }
    IncendentTimerProperties& limit = *incident.Properties->Timer;
    // There are three answers: true when the limit is reached, false when it is not, and no value
    // when the timer is unknown. The last must not be read as "reached", or a lost timer would
    // fail the quest.
    const std::optional<bool> up = timers->CheckTimer(limit.TimerGuid, limit.Timer);
    if (!up) {
        // The timers and the state were written at different moments: the time is not up, and it
        // counts again from now.
        eng::Log::warning("IncendentChecker: quest \"" + incident.Name +
                          "\" had lost its timer; it counts again");
        limit.TimerGuid = timers->AddTimer();
        stateChanged();
        return false;
    }
    return *up;
}

bool IncendentChecker::eligible(const Incendent& incident, const SlotLists& lists) const {
    // With no stored run the quest has never ended in this slot and is free to start. Otherwise
    // the stored record decides, and the definition's own repeat count is not consulted.
    const Incendent* stored = storedRun(lists.completed, lists.failed, incident.Name);
    if (!stored) {
        return true;
    }
    // A reward waiting to be claimed holds the quest back.
    if (holds(lists.completed, incident.Name) && !(stored->Quest && stored->Quest->Claimed)) {
        return false;
    }
    // The runs left are those of the stored run: the definition is read afresh at every start.
    const IncendentRepeatProperties* rules =
        stored->Properties && stored->Properties->Repeats ? &*stored->Properties->Repeats : nullptr;
    // A stored run without repeat rules bars the quest for good. Rules without a count allow any
    // number of runs; with a count, 1 still allows a start and 0 does not.
    return rules && (!rules->Repeats || *rules->Repeats > 0);
}

void IncendentChecker::carryRunsLeft(Incendent& incident, const SlotLists& lists) const {
    // The stored record can be the definition itself when the run was started from it, and then
    // there is nothing to copy. The whole set of repeat rules is taken over, so a raised price and
    // the purchases left travel along with the run count.
    const Incendent* stored = storedRun(lists.completed, lists.failed, incident.Name);
    if (stored && stored != &incident && stored->Properties && stored->Properties->Repeats &&
        incident.Properties) {
        incident.Properties->Repeats = stored->Properties->Repeats;
    }
}

void IncendentChecker::CheckStarts() {
    std::optional<SlotLists> lists = CurrentSlotLists();
    std::shared_ptr<IncendentConfigCollection> definitions = ParseObjects::instance().incendent();
    if (!lists || !definitions) {
        return;
    }
    // Without the network clock a start would date itself to the clock's first moment, and every
    // record ever logged would count for it.
    if (!MyNetworkTime::Instance().isNetworkTime) {
        if (!_saidNoNetworkTime) {
            eng::Log::info("IncendentChecker: no quest starts until the network time is known");
            _saidNoNetworkTime = true;
        }
        return;
    }
    _saidNoNetworkTime = false;
    Batch batch(*this);
    const AtomicList& log = slotLog();
    for (const IncendentList& list : definitions->Incindents) {
        // By name: after a continue the running hunt is the state file's record, not the definition.
        const bool weightedRunning =
            std::any_of(list.Incindents.begin(), list.Incindents.end(),
                        [&](const auto& d) { return d && d->Weight && holds(lists->started, d->Name); });
        // At most one weighted quest of a list runs at a time. While it runs the whole list is
        // skipped, including quests in it that have no weight.
        if (weightedRunning) {
            continue;
        }
        std::vector<std::shared_ptr<Incendent>> candidates;
        // Quests without a weight start as soon as they qualify. Weighted ones are only collected
        // here, because the draw needs the total weight of all that qualify. Eligibility is tested
        // before the start conditions, which spares the record matching for quests that could not
        // run anyway.
        for (const std::shared_ptr<Incendent>& d : list.Incindents) {
            if (!d || holds(lists->started, d->Name) || !eligible(*d, *lists) ||
                !CheckIncendentStart(log, *d)) {
                continue;
            }
            carryRunsLeft(*d, *lists);
            if (d->Weight) {
                candidates.push_back(d);
            } else {
                StartIncendent(d);
            }
        }
        if (candidates.empty()) {
            continue;
        }
        // Draws one candidate in proportion to its weight. With weights 1 and 3 the total is 4; a
        // draw of 2.5 passes the first running sum, 1, and stops at the second, 4, so the second
        // is picked.
        float total = 0;
        for (const auto& c : candidates) {
            total += *c->Weight;
        }
        const float r = eng::Random::range(0.0f, total);
        // The last candidate is the fallback if no running sum reaches the draw, so picked is
        // never null.
        std::shared_ptr<Incendent> picked = candidates.back();
        float running = 0;
        for (const auto& c : candidates) {
            running += *c->Weight;
            if (running >= r) {
                picked = c;
                break;
            }
        }
        StartIncendent(picked);
        refreshListsNextFrame();
    }
}

// Turns a definition or a finished record into a running quest. The same object goes into the
// started list, not a copy, so whatever is set here is also set on the record passed in.
void IncendentChecker::StartIncendent(const std::shared_ptr<Incendent>& incident) {
    std::optional<SlotLists> lists = CurrentSlotLists();
    if (!incident || !lists) {
        return;
    }
    // A claimed run left in the completed list is over: were it kept, the running quest would show
    // there as claimable again, and its next completion would be kept behind the old record.
    if (const int done = indexOfName(lists->completed, incident->Name);
        done >= 0 && lists->completed[done]->Quest && lists->completed[done]->Quest->Claimed) {
        lists->completed.RemoveAt(done);
    }
    // A new run: its reward is not claimed yet and the player has not seen it yet.
    if (incident->Quest) {
        incident->Quest->Claimed = false;
        incident->Quest->Looked = false;
    }
    removeRunTimers(*incident);  // of a run of this record that never ended
    // The old timers had to be removed before this loop, because the choice by weight can drop a
    // time action and its timer id with it. The choice comes before the resets, so they reach the
    // actions that remain for this run.
    for (Condition& condition : incident->Completes) {
        SetActionByWeight(condition);
        for (const std::shared_ptr<Action>& action : condition.Actions) {
            if (action) {
                // Both flags would otherwise carry over from the previous run, and an action met
                // or skipped then would count as met at once.
                action->Check = false;
                action->Skipped.reset();
                SetRandomAmount(*action);
            }
        }
    }
    SetTimer(*incident);
    for (Condition& condition : incident->Completes) {
        for (const std::shared_ptr<Action>& action : condition.Actions) {
            if (auto* time = dynamic_cast<Time*>(action.get())) {
                SetConditionActionTimer(*time);
            }
        }
    }
    MyAnalytics::QuestStart(incident->Name);
    // Added only after the timers and the start time are set, so a pass that finds the quest in
    // the list finds it ready.
    lists->started.Add(incident);
    stateChanged();
}

// The start time is stored even when there is no limit, because windowStart uses it to decide
// which logged records count for the quest.
void IncendentChecker::SetTimer(Incendent& incident) {
    if (!incident.Properties) {
        return;
    }
    incident.Properties->StartTime = MyNetworkTime::Instance().GetTimeUTC();
    if (incident.Properties->Timer && incident.Properties->Timer->Timer != 0) {
        restartLimitTimer(*incident.Properties->Timer);
    }
}

// Takes the limit timer and the timers of the time actions out of the timer checker. The ids stay
// in the record, so the caller must either drop the record from the running quests or assign new
// ids.
void IncendentChecker::removeRunTimers(Incendent& incident) {
    Veldrin::Timer::TimerChecker* timers = _timerChecker.get();
    if (!timers) {
        return;
    }
    if (incident.Properties && incident.Properties->Timer &&
        !incident.Properties->Timer->TimerGuid.isEmpty()) {
        timers->RemoveTimer(incident.Properties->Timer->TimerGuid);
    }
    for (Condition& condition : incident.Completes) {
        for (const std::shared_ptr<Action>& action : condition.Actions) {
            if (auto* time = dynamic_cast<Time*>(action.get()); time && !time->TimerGuid.isEmpty()) {
                timers->RemoveTimer(time->TimerGuid);
            }
        }
    }
}

// Overwrites the id without removing the timer it named. The callers here remove that timer first;
// otherwise it would stay in the timer checker with nothing left to find it by.
void IncendentChecker::restartLimitTimer(IncendentTimerProperties& timer) {
    if (Veldrin::Timer::TimerChecker* timers = _timerChecker.get()) {
        timer.TimerGuid = timers->AddTimer();
    }
}

void IncendentChecker::SetConditionActionTimer(Time& action) {
    if (Veldrin::Timer::TimerChecker* timers = _timerChecker.get()) {
        action.TimerGuid = timers->AddTimer();
    }
}

void IncendentChecker::CheckCompletes() {
    std::optional<SlotLists> lists = CurrentSlotLists();
    if (!lists) {
        return;
    }
    Batch batch(*this);
    const AtomicList& log = slotLog();
    // A time action may fail its quest, and start others, while the quest is being evaluated: the
    // pass walks what was started when it began and looks each quest up again afterwards.
    const std::vector<std::shared_ptr<Incendent>> snapshot = lists->started.items();
    // Walks the copy backwards, starting with the newest quest. The shared pointers in it keep a
    // record alive even if it leaves the started list during its own evaluation.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const std::shared_ptr<Incendent>& incident = *it;
        if (!incident || indexOfRecord(lists->started, incident) < 0) {
            continue;
        }
        const bool complete = CheckIncendentComplete(log, *incident);
        // The index is looked up after the evaluation, because a quest failed or started meanwhile
        // shifts the entries. An index taken before could complete a different quest.
        const int at = indexOfRecord(lists->started, incident);
        if (at < 0) {
            continue;
        }
        if (complete) {
            CompleteIncendent(at);
        } else {
            lists->started.Set(at, incident);  // tells the windows once a second
        }
    }
}

// Moves the record at this index from started to completed; the reward is paid later by
// ClaimReward. The record there must not be null, which CheckCompletes makes sure of. The local
// shared pointer keeps it alive through the removal.
void IncendentChecker::CompleteIncendent(int index) {
    std::optional<SlotLists> lists = CurrentSlotLists();
    if (!lists || index < 0 || index >= lists->started.count()) {
        return;
    }
    const std::shared_ptr<Incendent> incident = lists->started[index];
    // The completed list keeps one record per name, since claims and eligibility look it up by
    // name and take the first match.
    if (!holds(lists->completed, incident->Name)) {
        lists->completed.Add(incident);
    }
    MyAnalytics::QuestComplete(incident->Name);
    removeRunTimers(*incident);
    lists->started.RemoveAt(index);
    WorldEvents::EventCompleteQuest();
    refreshLists();
    stateChanged();
}

// Used by the timer pass, which supplies the index itself. It starts nothing: a quest with runs
// left is taken up again by the next CheckStarts.
void IncendentChecker::FailIncendent(int index) {
    std::optional<SlotLists> lists = CurrentSlotLists();
    if (!lists || index < 0 || index >= lists->started.count()) {
        return;
    }
    const std::shared_ptr<Incendent> incident = lists->started[index];
    // The run is used up before the record goes into the failed list, as eligible reads the count
    // from there. With 1 run left the count becomes 0 and the quest cannot start again.
    failureUsesARun(*incident);
    removeRunTimers(*incident);
    lists->failed.Add(incident);
    lists->started.RemoveAt(index);
    WorldEvents::EventCompleteQuest();
    stateChanged();
}

// Finds the running quest by name, so the caller may pass another record of the same quest. Unlike
// the version by index it runs the start pass at once, and it may therefore be running again on
// return.
void IncendentChecker::FailIncendent(const Incendent& incident) {
    std::optional<SlotLists> lists = CurrentSlotLists();
    if (!lists) {
        return;
    }
    const int at = indexOfName(lists->started, incident.Name);
    if (at < 0) {
        return;
    }
    // Without this batch the CheckStarts call below would commit on its own, ahead of the commit
    // for the failure.
    Batch batch(*this);
    const std::shared_ptr<Incendent> found = lists->started[at];
    failureUsesARun(*found);
    removeRunTimers(*found);
    lists->failed.Add(found);
    lists->started.RemoveAt(at);
    CheckStarts();
    WorldEvents::EventCompleteQuest();
    stateChanged();
}

// ---------------------------------------------------------------------------------------------------
// Claims and purchases

void IncendentChecker::ClaimReward(const std::shared_ptr<Incendent>& claimed) {
    if (!claimed) {
        return;
    }
    // Only the slot's completed run pays: a run restarted by an earlier claim is unclaimed again,
    // but it has not been done.
    std::shared_ptr<Incendent> incident;
    if (std::optional<SlotLists> slot = CurrentSlotLists()) {
        // The record itself is tried first. The name is the fallback for a window that still shows
        // another object for the same quest, such as the definition after the state was loaded.
        if (const int at = indexOfRecord(slot->completed, claimed); at >= 0) {
            incident = claimed;
        } else if (const int named = indexOfName(slot->completed, claimed->Name); named >= 0) {
            incident = slot->completed[named];
        }
    }
    if (!incident) {
        eng::Log::warning("IncendentChecker: quest \"" + claimed->Name +
                          "\" is not completed; its reward is not paid");
        return;
    }
    if (incident->Quest && incident->Quest->Claimed) {
        eng::Log::warning("IncendentChecker: the reward of quest \"" + incident->Name +
                          "\" was claimed already");
        return;
    }
    // Gathers the rewards of all aftermaths sort by sort, so the panel gets one list each of
    // items, money and pets. A quest without aftermaths gives three empty lists and is still
    // marked as claimed.
    std::vector<ShopTemplateActionsItems> items;
    std::vector<ShopTemplateActionsMoney> money;
    std::vector<ShopTemplateActionsPet> pets;
    if (incident->Aftermaths) {
        for (const Aftermath& a : *incident->Aftermaths) {
            items.insert(items.end(), a.Items.begin(), a.Items.end());
        }
        for (const Aftermath& a : *incident->Aftermaths) {
            money.insert(money.end(), a.Money.begin(), a.Money.end());
        }
        for (const Aftermath& a : *incident->Aftermaths) {
            pets.insert(pets.end(), a.Pet.begin(), a.Pet.end());
        }
    }
    // The reward and the claimed flag become current together: after a kill the quest is either
    // unclaimed and unpaid or claimed and paid.
    Veldrin::SaveGeneration generation;
    // Declared after the generation and so destroyed before it: the commit at the end of the batch
    // still falls inside the generation. Swapping the two lines would move that commit out of it.
    Batch batch(*this);
    // The claimed flag lives in the Quest part, so a record without one gets it here. Otherwise
    // the claim could not be remembered and the reward could be claimed again.
    if (!incident->Quest) {
        incident->Quest.emplace();
    }
    incident->Quest->Claimed = true;
    ActionEntityWhereFromIncendent from;
    from.Name = incident->Name;
    // Queued in this generation: claimed if and only if paid or waiting in the reward queue.
    RewardPanel::Show(items, money, pets, Currency::GOLD, from);
    WorldEvents::EventClaimQuest();
    stateChanged();

    IncendentRepeatProperties* rules = repeatRules(*incident);
    std::optional<SlotLists> lists = CurrentSlotLists();
    if (!rules || !lists) {
        return;
    }
    // Each claim uses up one run. A count of 2 becomes 1 and the quest restarts; the next claim
    // makes it 0, and the claimed record then stays in the completed list. Without a count the
    // quest restarts after each claim.
    if (rules->Repeats) {
        if (*rules->Repeats > 0) {
            --*rules->Repeats;
        }
        if (*rules->Repeats < 1) {
            return;
        }
    }
    // Already running again, or no clock to date a new run by: the start pass takes it up later.
    if (holds(lists->started, incident->Name) || !MyNetworkTime::Instance().isNetworkTime) {
        return;
    }
    // The record leaves the completed list before it starts again, because StartIncendent clears
    // its claimed flag; left in place it would look like a finished quest with a reward to claim.
    const int at = indexOfName(lists->completed, incident->Name);
    if (at >= 0) {
        const std::shared_ptr<Incendent> record = lists->completed[at];
        lists->completed.RemoveAt(at);
        StartIncendent(record);
    }
}

std::shared_ptr<Incendent> IncendentChecker::resolve(const std::shared_ptr<Incendent>& incident,
                                                     const SlotLists& lists) const {
    // Finds the slot's own record for a quest that a window passed in, so that a purchase changes
    // the state that gets saved. A completed run is preferred to a running one, and the given
    // object is used if the slot has neither. The incident must not be null.
    if (const int at = indexOfName(lists.completed, incident->Name); at >= 0) {
        return lists.completed[at];
    }
    if (const int at = indexOfName(lists.started, incident->Name); at >= 0) {
        return lists.started[at];
    }
    return incident;
}

// Returns the first definition with this name across all lists, or null. The object belongs to the
// loaded definitions, so a change to it affects the next start from them.
std::shared_ptr<Incendent> IncendentChecker::definitionNamed(const std::string& name) const {
    std::shared_ptr<IncendentConfigCollection> definitions = ParseObjects::instance().incendent();
    if (!definitions) {
        return nullptr;
    }
    for (const IncendentList& list : definitions->Incindents) {
        for (const std::shared_ptr<Incendent>& d : list.Incindents) {
            if (d && d->Name == name) {
                return d;
            }
        }
    }
    return nullptr;
}

// Takes the price from the balance and returns whether the purchase may go on. The caller must
// stop on false and must not pass a negative price, since that would raise the balance.
bool IncendentChecker::charge(float price, Currency currency, const std::string& forQuest) {
    // Other currencies go through without payment. A caller that must not give anything away for
    // them has to test the currency itself, as SkipAction does.
    if (currency != Currency::SAPPHIRE && currency != Currency::GOLD) {
        return true;
    }
    const float held = Balance::Get(currency);
    // A balance equal to the price is enough. When it is too small nothing is taken; the shop
    // prompt opens for the missing currency, and the two quest windows close.
    if (held < price) {
        if (GoToShop* prompt = _goToShop.get()) {
            prompt->PanelShow(currency);
        }
        if (QuestInfoPanel* info = _questInfoPanel.get()) {
            info->Hide();
        }
        if (PanelQuest* window = _panelQuest.get()) {
            window->Hide();
        }
        return false;
    }
    Balance::Set(currency, held - price);
    // A free purchase logs no spend record, so it cannot count towards a quest that asks for
    // spending.
    if (price > 0) {
        ActionReports::Spend(currency, price, ActionReports::Named<ActionEntityWhereFromIncendent>(forQuest));
    }
    return true;
}

void IncendentChecker::AddTime(const std::shared_ptr<Incendent>& incident) {
    std::optional<SlotLists> lists = CurrentSlotLists();
    if (!incident || !lists || !incident->Properties || !incident->Properties->Timer ||
        !incident->Properties->Timer->Cost) {
        return;
    }
    // The record found in the slot may differ from the one passed in, so its limit and cost are
    // tested again before they are used.
    const std::shared_ptr<Incendent> record = resolve(incident, *lists);
    if (!record->Properties || !record->Properties->Timer || !record->Properties->Timer->Cost) {
        return;
    }
    IncendentTimerProperties& limit = *record->Properties->Timer;
    Veldrin::SaveGeneration generation;
    Batch batch(*this);
    if (!charge(std::max(0.0f, *limit.Cost), limit.Currency, record->Name)) {
        return;
    }
    // The limit is replaced by Count, not extended by it, and the timer restarts from zero, so the
    // player gets exactly Count from now on. The next purchase costs more or less by Ratio: a cost
    // of 10 with ratio 1.5 becomes 15, then 22.5.
    limit.Timer = static_cast<float>(limit.Count);
    limit.Cost = *limit.Cost * limit.Ratio;
    // Only the limit starts again: the start time stays, so what was logged since the start counts.
    if (Veldrin::Timer::TimerChecker* timers = _timerChecker.get()) {
        timers->RemoveTimer(limit.TimerGuid);
    }
    restartLimitTimer(limit);
    stateChanged();
}

// Sells one more run and tries to start it at once. The price and the number of purchases left are
// kept in the repeat rules of the record.
void IncendentChecker::AddRepeat(const std::shared_ptr<Incendent>& incident) {
    std::optional<SlotLists> lists = CurrentSlotLists();
    if (!incident || !lists) {
        return;
    }
    const std::shared_ptr<Incendent> record = resolve(incident, *lists);
    IncendentRepeatProperties* rules = repeatRules(*record);
    // Count limits how often a run can be bought, and without it there is no limit. At 0 the sale
    // is over, and nothing is charged.
    if (!rules || !rules->Cost || (rules->Count && *rules->Count <= 0)) {
        return;
    }
    Veldrin::SaveGeneration generation;
    Batch batch(*this);
    if (!charge(std::max(0.0f, *rules->Cost), rules->Currency, record->Name)) {
        return;
    }
    // Without a run count the quest repeats without limit already, and creating a count here would
    // impose one.
    if (rules->Repeats) {
        ++*rules->Repeats;
    }
    rules->Cost = *rules->Cost * rules->Ratio;
    if (rules->Count) {
        --*rules->Count;
    }
    // The record leaves both lists so that CheckStarts can take the quest up: a running quest is
    // skipped there, and a completed one with an unclaimed reward is held back. Remove is called
    // on both because resolve may have found it in either.
    lists->completed.Remove(record);
    lists->started.Remove(record);
    // The next run may be the freshly read definition: it takes the bought runs with it.
    if (std::shared_ptr<Incendent> definition = definitionNamed(record->Name);
        definition && definition != record && definition->Properties) {
        definition->Properties->Repeats = *rules;
    }
    CheckStarts();
    stateChanged();
}

// ---------------------------------------------------------------------------------------------------
// Windows

std::string IncendentChecker::ParseTimer(const Incendent& incident) {
    float secondsLeft = 0;
    return ParseTimer(incident, secondsLeft);
}

// Shows days and hours, hours and minutes, or minutes and seconds, depending on the largest unit
// left. The remaining seconds are also returned through the parameter, unclamped, so a caller can
// tell that the limit has passed. Without a limit or the timer checker the text is empty and the
// seconds are 0.
std::string IncendentChecker::ParseTimer(const Incendent& incident, float& secondsLeft) {
    secondsLeft = 0;
    Veldrin::Timer::TimerChecker* timers = _timerChecker.get();
    if (!incident.Properties || !incident.Properties->Timer || !timers) {
        return "";
    }
    const IncendentTimerProperties& limit = *incident.Properties->Timer;
    secondsLeft = timers->LeftTime(limit.TimerGuid, limit.Timer);
    // Past the limit (extra time for sale) the clock stays at zero.
    const auto ms = static_cast<std::int64_t>(std::llround(std::max(0.0f, secondsLeft) * 1000.0));
    // Each unit is cut out of the rounded milliseconds. 3661 seconds are 1 hour, 1 minute and 1
    // second and show as "01:01", hours and minutes; 59.9996 seconds round up to 60000 ms and show
    // as "01:00".
    const std::int64_t seconds = ms / 1000 % 60;
    const std::int64_t minutes = ms / 60'000 % 60;
    const std::int64_t hours = ms / 3'600'000 % 24;
    const std::int64_t days = ms / 86'400'000;
    if (days > 0) {
        // Days are padded to three digits: 5 gives "005", 12 gives "012", and 100 needs no zero
        // because 100 / 10 is above 9. One day and one hour show as "001:01".
        return std::string(days / 10 <= 9 ? "0" : "") + twoDigits(days) + ":" + twoDigits(hours);
    }
    if (hours > 0) {
        return twoDigits(hours) + ":" + twoDigits(minutes);
    }
    return twoDigits(minutes) + ":" + twoDigits(seconds);
}

void IncendentChecker::ShowSelectedQuest(const std::shared_ptr<Incendent>& incident) {
    if (QuestInfoPanel* info = _questInfoPanel.get()) {
        info->Show(incident);
    }
}

void IncendentChecker::SaveIncendents() {
    ParseObjects& registry = ParseObjects::instance();
    registry.CurrentUserIncendents(registry.CurrentUserIncendents());
}

// Both ends are excluded, so a record logged exactly at min or max does not pass. CheckTime
// includes both ends.
bool IncendentChecker::CheckWhen(const AtomicAction& record, const DateTime& min, const DateTime& max) {
    return min < record.Time && record.Time < max;
}

// Redraws the quest window and, through it, the quest list of the HUD. Either may be absent, and
// then its part is skipped.
void IncendentChecker::refreshLists() {
    PanelQuest* window = Panel.get();
    if (!window) {
        return;
    }
    window->UpdateQuestScroll();
    if (MenuQuestContainer* hud = window->QuestContainer.get()) {
        hud->UpdateQuestScroll();
    }
}

// Redraws from a very short timer instead of from within the start pass that calls it. The
// subscription is dropped with the component or at quit, so it does not call into a destroyed
// checker.
void IncendentChecker::refreshListsNextFrame() {
    eng::Observables::Timer(5e-7f, eng::TimeKind::Real)
        .Subscribe([this](std::int64_t) { refreshLists(); })
        .AddTo(this)
        .AddTo(_subscriptions);
}

// ---------------------------------------------------------------------------------------------------
// Conditions

bool IncendentChecker::CheckIncendentStart(const AtomicList& log, Incendent& incident) {
    return CheckAllConditions(log, incident.Starts, incident);
}

bool IncendentChecker::CheckIncendentComplete(const AtomicList& log, Incendent& incident) {
    return CheckAllConditions(log, incident.Completes, incident);
}

bool IncendentChecker::CheckAllConditions(const AtomicList& records, std::vector<Condition>& conditions,
                                          Incendent& incident) {
    // Every condition is evaluated even after one has failed, because the Check flags set along
    // the way also feed the progress display. An empty list of conditions counts as met, so a
    // quest without start conditions can start at once.
    bool all = true;
    for (Condition& condition : conditions) {
        // Choice says how many of the actions are enough, and 0 asks for all. With three actions
        // and Choice 2, any two will do. A null action still counts in the size but cannot pass.
        const int needed =
            condition.Choice != 0 ? condition.Choice : static_cast<int>(condition.Actions.size());
        // A time action that fails the quest may start it again at once, which rebuilds this list.
        const std::vector<std::shared_ptr<Action>> actions = condition.Actions;
        int passed = 0;
        for (const std::shared_ptr<Action>& action : actions) {
            if (!action) {
                continue;
            }
            action->Check = CheckIncendentAction(records, *action, incident);
            passed += action->Check ? 1 : 0;
        }
        all = all && passed >= needed;
    }
    return all;
}

// Chooses how an action is measured. The order matters: get and time are also in the kind table,
// so testing the table first would count log records for held items and for timers.
bool IncendentChecker::CheckIncendentAction(const AtomicList& records, Action& action, Incendent& incident) {
    if (auto* get = dynamic_cast<Get*>(&action); get && !get->Accumulate) {
        // Held items are counted anew in each pass, so the action can become unmet again when the
        // player gives items away. A paid skip must survive that, hence the test of Skipped before
        // the count.
        return action.Skipped.value_or(false) || CheckInventory(*get);
    }
    if (auto* time = dynamic_cast<Time*>(&action)) {
        return action.Skipped.value_or(false) || CheckTimer(records, *time, incident);
    }
    if (ActionToAtomics.contains(action.kind())) {
        return CheckIncendentGenericAction(records, action, incident);
    }
    return false;
}

// Compares without truncating, unlike amountMet: an amount of 2.5 needs three items. An amount of
// 0 is met by an empty inventory.
bool IncendentChecker::CheckInventory(const Get& action) {
    float sum = 0;
    PercentInventory(action, sum);
    return action.Amount <= sum;
}

// Returns the share held and puts the raw count into sum. Holding 3 of 4 gives 0.75, and 6 of 4
// gives 1.5, which the caller has to clamp. Entities that are not items add nothing.
float IncendentChecker::PercentInventory(const Get& action, float& sum) {
    int count = 0;
    if (action.Whats) {
        const PlayerItemsColection& items = MyPlayer::instance().items;
        for (const auto& entity : *action.Whats) {
            const auto* item = dynamic_cast<const ActionEntityWhatItem*>(entity.get());
            if (!item) {
                continue;
            }
            // A named entity counts that template only; an unnamed one counts everything of its
            // subtype. If the list has both, an item that fits both is counted twice, in line with
            // the record matching.
            if (!item->Name.empty()) {
                count += items.GetItemCountByTemplateId(item->Name);
            } else if (item->Subtype != WeaponType::None) {
                count += items.GetSubtypeCountByTemplateSubtype(item->Subtype);
            }
        }
    }
    sum = static_cast<float>(count);
    return action.Amount == 0 ? 1.0f : sum / action.Amount;
}

bool IncendentChecker::CheckIncendentGenericAction(const AtomicList& records, Action& action,
                                                   Incendent& incident) {
    // Once met, a logged action stays met until StartIncendent clears the flag, which also saves
    // the sum. This is why a paid skip needs no test of its own here: SkipAction sets the same
    // flag.
    if (action.Check) {
        return true;
    }
    action.Check = amountMet(matchedSum(records, action, incident), action.Amount);
    return action.Check;
}

// Measures a time action against its own timer or, if it has none, against the slot's game-start
// timer. It can also fail the quest or reset the timer, so it changes state and must not be used
// merely to ask for progress.
bool IncendentChecker::CheckTimer(const AtomicList& records, Time& action, Incendent& incident) {
    Veldrin::Timer::TimerChecker* timers = _timerChecker.get();
    if (!timers) {
        return false;
    }
    std::optional<bool> passed;
    if (!action.TimerGuid.isEmpty()) {
        passed = timers->CheckTimer(action.TimerGuid, action.Amount);
        if (!passed) {
            // Lost between two writes: counts again from now, as a quest's own timer does.
            action.TimerGuid = timers->AddTimer();
            passed = false;
        }
    } else {
        // Own timers are created at the start of a quest and only for its completion actions. A
        // time action among the start conditions therefore comes here and measures the time since
        // the slot's game began.
        const int slot = SaveController::CurrentSlot();
        if (timers->Timers && slot >= 0 && static_cast<int>(timers->Timers->GamestartTimers.size()) > slot) {
            passed = timers->CheckTimer(timers->Timers->GamestartTimers[static_cast<std::size_t>(slot)],
                                        action.Amount);
        }
        if (!passed) {
            return false;  // no play time to measure: the slot has no game-start timer
        }
    }
    // Accumulate asks the player to stay alive: a single death record logged since the quest
    // started fails the quest. The failure is made after the walk over the bucket, not inside it,
    // because it runs a start pass that uses the index again.
    if (action.Accumulate) {
        bool died = false;
        if (const AtomicActionIndex::Bucket* deaths = indexOf(records).byKind(kDeath)) {
            deaths->forEachFrom(windowStart(incident).ticks(),
                                [&](const AtomicActionIndex::Entry&) { died = true; });
        }
        if (died) {
            FailIncendent(incident);
        }
    }
    if (action.Coords && !action.TimerGuid.isEmpty()) {
        // Just after a region change there is no player to place: the timer is left alone.
        const SceneIsland* island = SceneIsland::instance;
        const eng::GameObject* player = island ? island->player.get() : nullptr;
        if (player) {
            const eng::Vector3 at = player->transform()->position();
            // Time counts only inside the zone, so leaving it sets the timer back to zero. Only
            // the action's own timer is reset, never the game-start timer, which other actions
            // share. The zone is tested on the ground plane, x and z.
            if (!action.Coords->Contains(at.x, at.z)) {
                timers->ZeroTimer(action.TimerGuid);
            }
        }
    }
    return *passed;
}

// Compares whole units: a sum of 2.9 does not meet 3, while a sum of 3 meets 3.7, because the
// fraction of the amount is dropped too.
bool IncendentChecker::amountMet(float sum, float amount) {
    return std::trunc(sum) >= std::trunc(amount);
}

bool IncendentChecker::CheckWhatAmount(const MatchedRecords& matched, float amount) {
    float difference = 0;
    float sum = 0;
    return CheckWhatAmount(matched, amount, difference, sum);
}

bool IncendentChecker::CheckWhatAmount(const MatchedRecords& matched, float amount, float& difference,
                                       float& sum) {
    sum = 0;
    for (const AtomicAction* record : matched) {
        // Time, enter, exit and death records carry no what and add nothing.
        if (const ActionEntityWhat* what = record->what()) {
            sum += what->Amount;
        }
    }
    // What is still missing; it turns negative once the records exceed the amount. With an amount
    // of 5 and records of 2 and 4, the sum is 6, the difference is -1 and the result is true.
    difference = amount - sum;
    return amountMet(sum, amount);
}

// Keeps one of the weighted actions, drawn as in CheckStarts, and drops the others; actions
// without a weight are untouched. With weights 1, 1 and 2 a draw of 1.5 passes the running sum 1
// and stops at 2, the second action.
void IncendentChecker::SetActionByWeight(Condition& condition) {
    std::vector<std::shared_ptr<Action>> weighted;
    float total = 0;
    for (const std::shared_ptr<Action>& action : condition.Actions) {
        if (action && action->Weight) {
            weighted.push_back(action);
            total += *action->Weight;
        }
    }
    // Leaving here keeps a condition without alternatives as it is; there would also be no last
    // element to fall back on.
    if (weighted.empty()) {
        return;
    }
    const float r = eng::Random::range(0.0f, total);
    std::shared_ptr<Action> kept = weighted.back();
    float running = 0;
    for (const std::shared_ptr<Action>& action : weighted) {
        running += *action->Weight;
        if (running >= r) {
            kept = action;
            break;
        }
    }
    // All weighted actions are erased and the chosen one is put back at the end, so its position
    // can change. The shared pointer in kept holds it alive in between.
    std::erase_if(condition.Actions, [](const std::shared_ptr<Action>& a) { return a && a->Weight; });
    condition.Actions.push_back(kept);
}

void IncendentChecker::SetRandomAmount(Action& action) {
    action.CurrentAmount =
        action.MaxAmount ? eng::Random::range(action.Amount, *action.MaxAmount) : action.Amount;
}

// Each condition has an equal share of the total, and its actions divide that share equally. With
// two conditions, the first holding one finished and one half-finished action and the second
// untouched, the result is 0.25 + 0.125 = 0.375. An empty condition adds nothing.
float IncendentChecker::ComputeCompletionPercentage(Incendent& incident) {
    if (incident.Completes.empty()) {
        return 0;
    }
    const float conditionWeight = 1.0f / static_cast<float>(incident.Completes.size());
    float total = 0;
    for (Condition& condition : incident.Completes) {
        if (condition.Actions.empty()) {
            continue;
        }
        const float actionWeight = conditionWeight / static_cast<float>(condition.Actions.size());
        for (const std::shared_ptr<Action>& action : condition.Actions) {
            if (!action) {
                continue;
            }
            // Clamped so that too much of one action cannot make up for another that is missing. A
            // met or skipped action counts in full without being measured.
            const float part =
                action->Check ? 1.0f : std::clamp(PercentEntities(*action, incident), 0.0f, 1.0f);
            total += actionWeight * part;
        }
    }
    return total;
}

float IncendentChecker::PercentEntities(Action& action, Incendent& incident) {
    float sum = 0;
    return PercentEntities(action, incident, sum);
}

// Follows the same order of cases as CheckIncendentAction, so the progress shown comes from the
// same source as the test: inventory, timer or log. The two have to be changed together.
float IncendentChecker::PercentEntities(Action& action, Incendent& incident, float& sum) {
    sum = 0;
    if (auto* get = dynamic_cast<Get*>(&action); get && !get->Accumulate) {
        return PercentInventory(*get, sum);
    }
    if (auto* time = dynamic_cast<Time*>(&action)) {
        return PercentTimer(*time, sum);
    }
    // Button actions count their logged records like the other logged kinds.
    if (ActionToAtomics.contains(action.kind())) {
        return PercentGenericEntities(action, incident, sum);
    }
    return 0;
}

// Adds up the same records as the completion test. An amount of 0 counts as done, which also
// avoids dividing by it.
float IncendentChecker::PercentGenericEntities(Action& action, Incendent& incident, float& sum) {
    sum = matchedSum(slotLog(), action, incident);
    return action.Amount == 0 ? 1.0f : sum / action.Amount;
}

// Only the action's own timer is read. Without one the elapsed time is 0, and unlike CheckTimer
// nothing is created, failed or reset here, so a window may call it freely.
float IncendentChecker::PercentTimer(const Time& action, float& sum) {
    Veldrin::Timer::TimerChecker* timers = _timerChecker.get();
    sum = timers && !action.TimerGuid.isEmpty() ? timers->ProceedTimer(action.TimerGuid) : 0.0f;
    return action.Amount == 0 ? 1.0f : sum / action.Amount;
}

float IncendentChecker::DiffEntities(Action& action, Incendent& incident) {
    return action.Amount - matchedSum(slotLog(), action, incident);
}

void IncendentChecker::SkipAction(Action& action, Incendent& incident) {
    if (!action.CurrencySkip) {
        return;
    }
    const Currency currency = *action.CurrencySkip;
    // Needed because charge lets other currencies through without payment; the action would then
    // be skipped for nothing.
    if (currency != Currency::SAPPHIRE && currency != Currency::GOLD) {
        return;
    }
    // A constant price is the cost as it stands; otherwise the cost applies to each unit still
    // missing. With an amount of 10, 4 logged and a cost of 1.5 per unit, the price is 6 * 1.5 =
    // 9.
    const float raw =
        action.Switch == SkipSwitch::constant ? action.Cost : DiffEntities(action, incident) * action.Cost;
    // Records beyond the amount would make a formula price negative, which would pay the player.
    const float price = std::max(0.0f, std::trunc(raw));
    Veldrin::SaveGeneration generation;
    // The payment and the skipped flag belong to one generation, and the batch ends before it
    // does, so they are committed together.
    Batch batch(*this);
    if (!charge(price, currency, incident.Name)) {
        return;
    }
    // Both flags are needed: Check holds for actions counted from the log, while get and time
    // actions overwrite it in each pass and look at Skipped instead.
    action.Check = true;
    action.Skipped = true;
    stateChanged();
}

// ---------------------------------------------------------------------------------------------------
// Record matching

DateTime IncendentChecker::windowStart(const Incendent& incident) {
    // Without properties there is no start time, and the earliest date lets every logged record
    // count.
    return incident.Properties ? incident.Properties->StartTime : DateTime::minValue();
}

bool IncendentChecker::CheckActionType(const AtomicAction& record, const Action& action) const {
    auto it = ActionToAtomics.find(action.kind());
    return it != ActionToAtomics.end() && it->second == record.kind();
}

// Includes both ends, so a record logged at the very moment the quest started counts for it.
bool IncendentChecker::CheckTime(const DateTime& start, const DateTime& end, const DateTime& time) {
    return start <= time && time <= end;
}

bool IncendentChecker::CheckCoordinates(const std::optional<RectCoords>& zone, float x, float z) {
    return !zone || zone->Contains(x, z);
}

void IncendentChecker::FillListByWhat(const MatchedRecords& candidates, MatchedRecords& result,
                                      const WhatList& whats) {
    entityStage(candidates, result, whats, whatTest);
}

void IncendentChecker::FillListByWhereWith(const MatchedRecords& candidates, MatchedRecords& result,
                                           const WithList& withs) {
    entityStage(candidates, result, withs, withTest);
}

void IncendentChecker::FillListByWhereFrom(const MatchedRecords& candidates, MatchedRecords& result,
                                           const FromList& froms) {
    entityStage(candidates, result, froms, fromTest);
}

// Narrows the records by the with stage and then the from stage; a null list pointer means the
// kind has no such stage. Repeated entries multiply: a record taken by two what entities and then
// by two with entities is there four times and is summed four times.
MatchedRecords IncendentChecker::entityStages(const Action& action, MatchedRecords afterWhat) const {
    MatchedRecords out;
    if (const WithList* withs = action.withs()) {
        FillListByWhereWith(afterWhat, out, *withs);
        afterWhat.swap(out);
    }
    if (const FromList* froms = action.froms()) {
        FillListByWhereFrom(afterWhat, out, *froms);
        afterWhat.swap(out);
    }
    return afterWhat;
}

// Matches by testing each record of the log in turn, without the index. The result holds plain
// pointers into the log, so it must not be kept after records are removed from it.
MatchedRecords IncendentChecker::WalkAtomicActionList(const AtomicList& records, const Action& action,
                                                      const Incendent& incident) const {
    const DateTime start = windowStart(incident);
    const DateTime end = DateTime::maxValue();
    MatchedRecords candidates;
    for (const std::shared_ptr<AtomicAction>& record : records) {
        if (record && CheckActionType(*record, action) && CheckTime(start, end, record->Time) &&
            CheckCoordinates(action.Coords, record->Position.X, record->Position.Z)) {
            candidates.push_back(record.get());
        }
    }
    MatchedRecords afterWhat;
    if (const WhatList* whats = action.whats()) {
        FillListByWhat(candidates, afterWhat, *whats);
    } else {
        afterWhat = std::move(candidates);
    }
    return entityStages(action, std::move(afterWhat));
}

// The records an unnamed item or currency entity takes by its subtype: those of its sort and subtype,
// of the kinds the category tests accept.
const AtomicActionIndex& IncendentChecker::indexOf(const AtomicList& records) {
    // A slot's log is recognised by its address and answered by the index stored with the log. Any
    // other list, including the empty one from slotLog, is indexed in _logIndex, which the next
    // such call updates for its own list.
    AtomicActionChecker* checker = _atomicChecker.get();
    if (checker && checker->Log && checker->Log->AtomicActionsSlot) {
        const auto& slots = *checker->Log->AtomicActionsSlot;
        for (std::size_t s = 0; s < slots.size() && s < 3; ++s) {
            if (&slots[s] == &records) {
                return checker->Log->IndexOf(s);
            }
        }
    }
    _logIndex.update(records);
    return _logIndex;
}

const AtomicActionIndex::Bucket* IncendentChecker::categoryBucket(const AtomicActionIndex& index,
                                                                  const std::string& kind,
                                                                  const ActionEntityWhat& entity) {
    // These have to stay the kinds that CheckWhatItemCategory and CheckWhatCurrencyCategory
    // accept. If they drifted apart, the index would count other records than the tests do.
    const std::string_view accepted[] = {kGet, kDestruction, kDrop, kSpend, kUse};
    if (std::find(std::begin(accepted), std::end(accepted), kind) == std::end(accepted)) {
        return nullptr;
    }
    if (const auto* item = dynamic_cast<const ActionEntityWhatItem*>(&entity)) {
        return index.byCategory(kind, ActionEntityWhatItem::xmlType, static_cast<int>(item->Subtype));
    }
    if (const auto* currency = dynamic_cast<const ActionEntityWhatCurrency*>(&entity)) {
        return index.byCategory(kind, ActionEntityWhatCurrency::xmlType, static_cast<int>(currency->Subtype));
    }
    return nullptr;
}

std::vector<const AtomicActionIndex::Bucket*> IncendentChecker::whatSources(const AtomicActionIndex& index,
                                                                            const std::string& kind,
                                                                            const Action& action) {
    // Each what-entity's records are one bucket of the index (by kind, by name or by sort and
    // subtype), in log order, so reading the buckets in turn lists the records as the walk does.
    const WhatList* whats = action.whats();
    // An absent list takes the whole bucket of the kind. An empty list leads to no buckets, and so
    // to no records.
    if (!whats || !*whats) {
        return {index.byKind(kind)};
    }
    std::vector<const AtomicActionIndex::Bucket*> sources;
    for (const std::shared_ptr<ActionEntityWhat>& entity : **whats) {
        if (!entity) {
            continue;
        }
        if (!entity->Name.empty()) {
            // Its bucket holds exactly the records of this kind with that what-name.
            sources.push_back(kind != "atomic_time" ? index.byName(kind, entity->Name) : nullptr);
        } else if (std::string_view(entity->kind()) == "dino") {
            sources.push_back(index.byKind(kind));
        } else {
            sources.push_back(categoryBucket(index, kind, *entity));  // null for other unnamed kinds
        }
    }
    return sources;
}

MatchedRecords IncendentChecker::FillAtomicActionList(const AtomicList& records, const Action& action,
                                                      const Incendent& incident) {
    // Gives the same records as WalkAtomicActionList but reads only the buckets the action names,
    // starting at the beginning of the quest's window. A kind without a pairing gives an empty
    // result.
    auto paired = ActionToAtomics.find(action.kind());
    if (paired == ActionToAtomics.end()) {
        return {};
    }
    const AtomicActionIndex& index = indexOf(records);
    const std::int64_t from = windowStart(incident).ticks();
    MatchedRecords afterWhat;
    for (const AtomicActionIndex::Bucket* bucket : whatSources(index, paired->second, action)) {
        if (!bucket) {
            continue;
        }
        // The window and the zone are read from the entries, without reaching the records.
        bucket->forEachFrom(from, [&](const AtomicActionIndex::Entry& entry) {
            if (CheckCoordinates(action.Coords, entry.x, entry.z)) {
                // The entry stores the position of the record in the log, so the index must have
                // been brought up to date for this very list.
                afterWhat.push_back(records[entry.position].get());
            }
        });
    }
    return entityStages(action, std::move(afterWhat));
}

float IncendentChecker::matchedSum(const AtomicList& records, const Action& action,
                                   const Incendent& incident) {
    // Sums the amounts of the records that count for an action. It runs for each logged action in
    // each pass, so it describes the match as a query and lets _runningSums answer under the
    // query's key instead of collecting the records. A kind without a pairing sums to 0.
    auto paired = ActionToAtomics.find(action.kind());
    if (paired == ActionToAtomics.end()) {
        return 0;
    }
    const AtomicActionIndex& index = indexOf(records);
    RunningMatchSums::Query query;
    query.fromTicks = windowStart(incident).ticks();
    query.zone = action.Coords;
    query.sources = whatSources(index, paired->second, action);
    query.withs = stageEntities(action.withs());
    query.froms = stageEntities(action.froms());
    query.withTest = withTest;
    query.fromTest = fromTest;
    // The tests of a named with and of every from, answered by the index's tags as
    // CheckWhereWithName, CheckWhereFromName and CheckWhereFromType answer them by the record.
    const std::string_view kind = paired->second;
    const auto among = [&](std::initializer_list<std::string_view> kinds) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    // These lists repeat the kinds in CheckWhereWithName and CheckWhereFromName. A kind added
    // there has to be added here too, or the tags and the tests will disagree.
    const bool withNamed = among({kGet, kDestruction, kImplement});
    const bool fromNamed = among({kGet, kSpend, kUse});
    for (const ActionEntityWhereWith* with : query.withs) {
        // One entry is added for each entity, also when it stays empty, so the tags line up with
        // query.withs by position. An empty tag leaves an unnamed or absent entity to withTest.
        auto& test = query.withTags.emplace_back();
        if (with && !with->Name.empty()) {
            test.emplace().name = withNamed ? index.nameId(with->Name) : AtomicActionIndex::kUnknown;
        }
    }
    for (const ActionEntityWhereFrom* from : query.froms) {
        auto& test = query.fromTags.emplace_back();
        if (from) {
            // The type is set for each source, named or not, since fromTest requires the class to
            // match in both cases. The name is added only when there is one.
            test.emplace().type = index.typeId(typeid(*from));
            if (!from->Name.empty()) {
                test->name = fromNamed ? index.nameId(from->Name) : AtomicActionIndex::kUnknown;
            }
        }
    }
    query.key = queryKey(paired->second, action, query.fromTicks);
    return _runningSums.sum(query, records, index);
}

bool IncendentChecker::CheckWhatName(const AtomicAction& record, const ActionEntityWhat& entity) {
    // Button records pass too: button quests name the button they count.
    return isOneOf(record, {kGet, kDestruction, kDrop, kSpend, kUse, kAccustom, kCallPet, kImplement,
                            kResurrect, kButton}) &&
           record.what() && record.what()->Name == entity.Name;
}

// Compares subtypes only when both sides really are items; dynamic_cast gives null for a currency,
// for another class and for a record without a what. A currency can therefore not pass by having
// the same subtype number.
bool IncendentChecker::CheckWhatItemCategory(const AtomicAction& record, const ActionEntityWhat& entity) {
    const auto* wanted = dynamic_cast<const ActionEntityWhatItem*>(&entity);
    const auto* what = dynamic_cast<const ActionEntityWhatItem*>(record.what());
    return wanted && what && isOneOf(record, {kGet, kDestruction, kDrop, kSpend, kUse}) &&
           what->Subtype == wanted->Subtype;
}

bool IncendentChecker::CheckWhatCurrencyCategory(const AtomicAction& record, const ActionEntityWhat& entity) {
    const auto* wanted = dynamic_cast<const ActionEntityWhatCurrency*>(&entity);
    const auto* what = dynamic_cast<const ActionEntityWhatCurrency*>(record.what());
    return wanted && what && isOneOf(record, {kGet, kDestruction, kDrop, kSpend, kUse}) &&
           what->Subtype == wanted->Subtype;
}

// Only these kinds are matched by what was used. For a record of another kind a named with entity
// fails, even if the record carries that name.
bool IncendentChecker::CheckWhereWithName(const AtomicAction& record, const ActionEntityWhereWith& entity) {
    return isOneOf(record, {kGet, kDestruction, kImplement}) && record.with() &&
           record.with()->Name == entity.Name;
}

bool IncendentChecker::CheckWhereWithInstrumentCategory(const AtomicAction& record,
                                                        const ActionEntityWhereWith& entity) {
    const auto* wanted = dynamic_cast<const ActionEntityWhereWithInstrument*>(&entity);
    const auto* with = dynamic_cast<const ActionEntityWhereWithInstrument*>(record.with());
    return wanted && with && isOneOf(record, {kGet, kDestruction, kImplement}) &&
           with->Subtype == wanted->Subtype;
}

bool IncendentChecker::CheckWhereWithCurrencyCategory(const AtomicAction& record,
                                                      const ActionEntityWhereWith& entity) {
    const auto* wanted = dynamic_cast<const ActionEntityWhereWithCurrency*>(&entity);
    const auto* with = dynamic_cast<const ActionEntityWhereWithCurrency*>(record.with());
    return wanted && with && isOneOf(record, {kGet, kDestruction, kImplement}) &&
           with->Subtype == wanted->Subtype;
}

bool IncendentChecker::CheckWhereFromName(const AtomicAction& record, const ActionEntityWhereFrom& entity) {
    return isOneOf(record, {kGet, kSpend, kUse}) && record.from() && record.from()->Name == entity.Name;
}

// Compares the exact class on both sides: a class derived from the wanted one does not pass. The
// null test comes first because typeid on a null pointer's target throws.
bool IncendentChecker::CheckWhereFromType(const AtomicAction& record, const ActionEntityWhereFrom& entity) {
    const ActionEntityWhereFrom* from = record.from();
    return from && typeid(*from) == typeid(entity);
}

// ---------------------------------------------------------------------------------------------------
// Texts

void IncendentChecker::CheckSinglePlacer(const Action& action, std::string& whats, std::string& froms,
                                         std::string& withs) {
    // Time and button actions get no entity texts, and the three strings are left as they came in.
    // For the other kinds the texts are appended, so callers should pass empty strings unless they
    // want to add to existing text.
    const std::string_view kind = action.kind();
    if (kind == "time" || kind == "button_action") {
        return;
    }
    appendTexts(action.whats(), whats);
    appendTexts(action.froms(), froms);
    appendTexts(action.withs(), withs);
}

}  // namespace Veldrin::Incendent
