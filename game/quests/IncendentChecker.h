#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "game/core/Currency.h"
#include "game/quests/AtomicActionIndex.h"
#include "game/quests/CurrentIncendentsCollection.h"
#include "game/quests/Incendent.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/QuestSave.h"
#include "game/quests/RunningMatchSums.h"
#include "platform/text/DateTime.h"

class GoToShop;
class RewardPanel;

namespace eng {
class DiContainer;
}

namespace Veldrin::Timer {
class TimerChecker;
}

namespace Veldrin::Incendent {

class AtomicActionChecker;
class Get;
class PanelQuest;
class QuestInfoPanel;
class Time;

// The records that count for an action, in order; a record may be there more than once.
using MatchedRecords = std::vector<const AtomicAction*>;

// The quest engine. Once a second of real time, in the current save slot, it fails started quests
// whose time is up, starts those whose start conditions hold and completes those whose completion
// conditions hold. It pays a claimed quest's rewards, sells extra time, repeats and skips, and gives
// the windows their progress figures and texts. The quest state is committed after every start,
// completion, failure, claim and purchase, and when the window loses focus.
class IncendentChecker : public eng::Component {
    ENGINE_COMPONENT(IncendentChecker)
public:
    static void reflect(eng::Reflector& r);

    // The engine, published by Init.
    static inline IncendentChecker* Instance = nullptr;

    // The definitions, taken when the engine starts; the operations read the registry again.
    std::shared_ptr<IncendentConfigCollection> Incendents;
    // The record kind ("atomic_get") each action kind ("get") counts.
    std::unordered_map<std::string, std::string> ActionToAtomics;
    // The quest window whose lists are refreshed; set in the scene.
    eng::Ref<PanelQuest> Panel;
    // Set by the quest window's list while the player drags it.
    bool InDrag = false;
    // Writes the quest state with the records a change touched (QuestSave::Commit); tests count it.
    std::function<void()> Commit = [] { QuestSave::Commit(); };

    void Init(AtomicActionChecker* atomicChecker, RewardPanel* rewardPanel, QuestInfoPanel* questInfoPanel,
              Veldrin::Timer::TimerChecker* timerChecker, GoToShop* goToShop, PanelQuest* panelQuest);
    void inject(eng::DiContainer& container);

    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // --- Lifecycle ---------------------------------------------------------------------------------

    // The pass of every second: the expiry pass, then the gated pass; nothing outside slots 0 to 2.
    void PeriodicCheck();
    // Starts, then completions, once the slot has its game-start timer.
    void CheckIncendents();
    // Fails the started quests whose time is up and that sell no extra time.
    void CheckTimer();
    void CheckStarts();
    void StartIncendent(const std::shared_ptr<Incendent>& incident);
    void CheckCompletes();
    void CompleteIncendent(int index);
    void FailIncendent(int index);
    // By name in the started list; nothing when it is not there.
    void FailIncendent(const Incendent& incident);
    // Pays the slot's completed, unclaimed run of the quest, once; refused otherwise.
    void ClaimReward(const std::shared_ptr<Incendent>& claimed);
    void AddTime(const std::shared_ptr<Incendent>& incident);
    void AddRepeat(const std::shared_ptr<Incendent>& incident);
    bool CheckIncendentStart(const AtomicList& log, Incendent& incident);
    bool CheckIncendentComplete(const AtomicList& log, Incendent& incident);
    bool CheckFailTimer(Incendent& incident);
    void SetTimer(Incendent& incident);
    void SetConditionActionTimer(Time& action);
    // "07:09", "05:07" or "002:05" (days:hours); empty without a time limit.
    std::string ParseTimer(const Incendent& incident);
    std::string ParseTimer(const Incendent& incident, float& secondsLeft);
    void ShowSelectedQuest(const std::shared_ptr<Incendent>& incident);
    void SaveIncendents();
    static bool CheckWhen(const AtomicAction& record, const plat::DateTime& min, const plat::DateTime& max);

    // --- Conditions --------------------------------------------------------------------------------

    bool CheckAllConditions(const AtomicList& records, std::vector<Condition>& conditions,
                            Incendent& incident);
    bool CheckIncendentAction(const AtomicList& records, Action& action, Incendent& incident);
    static bool CheckInventory(const Get& action);
    bool CheckIncendentGenericAction(const AtomicList& records, Action& action, Incendent& incident);
    bool CheckTimer(const AtomicList& records, Time& action, Incendent& incident);
    static bool CheckWhatAmount(const MatchedRecords& matched, float amount);
    static bool CheckWhatAmount(const MatchedRecords& matched, float amount, float& difference, float& sum);
    static void SetActionByWeight(Condition& condition);
    static void SetRandomAmount(Action& action);
    float ComputeCompletionPercentage(Incendent& incident);
    float PercentEntities(Action& action, Incendent& incident);
    float PercentEntities(Action& action, Incendent& incident, float& sum);
    static float PercentInventory(const Get& action, float& sum);
    float PercentGenericEntities(Action& action, Incendent& incident, float& sum);
    float PercentTimer(const Time& action, float& sum);
    float DiffEntities(Action& action, Incendent& incident);
    void SkipAction(Action& action, Incendent& incident);

    // --- Record matching ---------------------------------------------------------------------------

    // The records of the slot's log that count for the action, found through an index of the log.
    MatchedRecords FillAtomicActionList(const AtomicList& records, const Action& action,
                                        const Incendent& incident);
    // The same by walking the whole log: what the index must agree with.
    MatchedRecords WalkAtomicActionList(const AtomicList& records, const Action& action,
                                        const Incendent& incident) const;
    bool CheckActionType(const AtomicAction& record, const Action& action) const;
    static bool CheckTime(const plat::DateTime& start, const plat::DateTime& end, const plat::DateTime& time);
    static bool CheckCoordinates(const std::optional<RectCoords>& zone, float x, float z);
    static void FillListByWhat(const MatchedRecords& candidates, MatchedRecords& result,
                               const WhatList& whats);
    static void FillListByWhereWith(const MatchedRecords& candidates, MatchedRecords& result,
                                    const WithList& withs);
    static void FillListByWhereFrom(const MatchedRecords& candidates, MatchedRecords& result,
                                    const FromList& froms);
    static bool CheckWhatName(const AtomicAction& record, const ActionEntityWhat& entity);
    static bool CheckWhatItemCategory(const AtomicAction& record, const ActionEntityWhat& entity);
    static bool CheckWhatCurrencyCategory(const AtomicAction& record, const ActionEntityWhat& entity);
    static bool CheckWhereWithName(const AtomicAction& record, const ActionEntityWhereWith& entity);
    static bool CheckWhereWithInstrumentCategory(const AtomicAction& record,
                                                 const ActionEntityWhereWith& entity);
    static bool CheckWhereWithCurrencyCategory(const AtomicAction& record,
                                               const ActionEntityWhereWith& entity);
    static bool CheckWhereFromName(const AtomicAction& record, const ActionEntityWhereFrom& entity);
    static bool CheckWhereFromType(const AtomicAction& record, const ActionEntityWhereFrom& entity);

    // --- Texts -------------------------------------------------------------------------------------

    // Appends the display texts of the action's what, where-from and where-with entities.
    static void CheckSinglePlacer(const Action& action, std::string& whats, std::string& froms,
                                  std::string& withs);

    struct SlotLists {
        IncendentSlotList& started;
        IncendentSlotList& completed;
        IncendentSlotList& failed;
    };
    // The current slot's lists; nothing when no game is being played.
    static std::optional<SlotLists> CurrentSlotLists();

    // Commits once when the outermost batch ends, however many changes it made; the quest editor
    // completes a page of quests in one.
    class Batch {
    public:
        explicit Batch(IncendentChecker& checker);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        IncendentChecker& checker_;
    };

private:
    const AtomicList& slotLog() const;
    bool eligible(const Incendent& incident, const SlotLists& lists) const;
    void carryRunsLeft(Incendent& incident, const SlotLists& lists) const;
    std::shared_ptr<Incendent> resolve(const std::shared_ptr<Incendent>& incident,
                                       const SlotLists& lists) const;
    std::shared_ptr<Incendent> definitionNamed(const std::string& name) const;
    // Takes the price paid for the quest, logged as a spend; false when the player cannot pay.
    bool charge(float price, Currency currency, const std::string& forQuest);
    // The limit timer and the time actions' timers of the incident's latest run.
    void removeRunTimers(Incendent& incident);
    void restartLimitTimer(IncendentTimerProperties& timer);
    void refreshLists();
    void refreshListsNextFrame();
    void stateChanged();
    // The window's start of an incident: its latest start, or the first moment when it never started.
    static plat::DateTime windowStart(const Incendent& incident);
    MatchedRecords entityStages(const Action& action, MatchedRecords afterWhat) const;
    // The index's buckets the what stage reads for records of `kind`, one per what-entity in order
    // (null for one that takes no record).
    static std::vector<const AtomicActionIndex::Bucket*> whatSources(const AtomicActionIndex& index,
                                                                     const std::string& kind,
                                                                     const Action& action);
    static const AtomicActionIndex::Bucket* categoryBucket(const AtomicActionIndex& index,
                                                           const std::string& kind,
                                                           const ActionEntityWhat& entity);
    // The index of the records, up to date: the live log's own for one of its slot lists (built when
    // it loaded), else the engine's.
    const AtomicActionIndex& indexOf(const AtomicList& records);
    // The amount rule's sum over the records that count for the action.
    float matchedSum(const AtomicList& records, const Action& action, const Incendent& incident);
    // The sum truncated toward zero reaches the amount truncated toward zero.
    static bool amountMet(float sum, float amount);

    eng::Ref<AtomicActionChecker> _atomicChecker;
    RewardPanel* _rewardPanel = nullptr;
    eng::Ref<QuestInfoPanel> _questInfoPanel;
    eng::Ref<GoToShop> _goToShop;
    eng::Ref<PanelQuest> _panelQuest;
    eng::Ref<Veldrin::Timer::TimerChecker> _timerChecker;
    eng::CompositeDisposable _subscriptions;
    AtomicActionIndex _logIndex;  // of a list that is not the live log's
    RunningMatchSums _runningSums;
    int _batchDepth = 0;
    bool _commitPending = false;
    bool _saidNoNetworkTime = false;
};

}  // namespace Veldrin::Incendent
