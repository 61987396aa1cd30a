// Cost of the quest engine's pass of every second in a long game: 200 started quests of mixed kinds,
// most of them counted from an action log of 100,000 records, one new record logged per second, none
// of them met. In the usual game the running quests started within the last 2,000 records (a quest
// that has counted more is done: its pass sticks); the worst case has them started all along the log
// and needing more than it holds. The engine keeps each action's sum over the records it has read, so
// a pass reads only what was logged since the one before; the first pass after a load reads each
// window once, and is measured alone. The matching of all their actions (the lists of records) is
// also measured alone, through the log's index and by walking the whole log as the plain rule reads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "bench/Paired.h"
#include "bench/RatioReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/economy/RewardPanel.h"
#include "game/persistence/SaveController.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhatButton.h"
#include "game/quests/ActionEntityWhatCurrency.h"
#include "game/quests/ActionEntityWhatDino.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/ActionEntityWhereFromCraft.h"
#include "game/quests/ActionEntityWhereWithInstrument.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/AtomicActionsLog.h"
#include "game/quests/AtomicButton.h"
#include "game/quests/AtomicDestruction.h"
#include "game/quests/AtomicGet.h"
#include "game/quests/AtomicImplement.h"
#include "game/quests/AtomicSpend.h"
#include "game/quests/AtomicUse.h"
#include "game/quests/ButtonAction.h"
#include "game/quests/Destruction.h"
#include "game/quests/Get.h"
#include "game/quests/Implement.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/QuestSave.h"
#include "game/quests/Spend.h"
#include "game/quests/Time.h"
#include "game/quests/TimerChecker.h"
#include "game/quests/Use.h"
#include "platform/xml/XmlSerializer.h"

namespace {

namespace fs = std::filesystem;
using namespace Veldrin::Incendent;

constexpr int kQuests = 200;
constexpr int kRecords = 100'000;
const plat::DateTime kNow(2026, 12, 18, 12, 0, 0, 0, plat::DateTimeKind::Utc);

const std::vector<std::string>& items() {
    static const std::vector<std::string> names{
        "Wood",     "Stone",    "Fiber",       "Flint",     "Raw_Meat",   "Feather",     "Stone_Axe",
        "Bone_Axe", "Iron_Axe", "Stone_Sword", "Bone_Club", "Wooden_Bow", "Stone_Arrow", "Iron_Ore",
        "Leather",  "Bone",     "Blue_Lychee", "Charcoal",  "Clay",       "Sand"};
    return names;
}
const std::vector<std::string>& creatures() {
    static const std::vector<std::string> names{"Dodo",         "Raptor",      "Triceratops", "Stego",
                                                "Kentrosaurus", "Pterodactyl", "Lion",        "Mammoth"};
    return names;
}

// The engine and its scene as the quest scene holds them, 200 quests started at moments spread over
// the log, and the log itself.
class Game {
public:
    // The quests started at most `startedWithin` records before the end of the log.
    explicit Game(int startedWithin) {
        fs::copy(eng::Resources::contentRoot() / "data", content_.path() / "data",
                 fs::copy_options::recursive);
        previousRoot_ = eng::Resources::contentRoot();
        eng::Resources::setContentRoot(content_.path());
        RegisterXmlKinds();
        MyNetworkTime::useForTests(kNow);
        SaveController::SetCurrentSlot(0);
        MyPlayer::NewGame();
        writeDefinitions();

        eng::GameObject* root = eng::GameObject::Create("Quest");
        atomic_ = root->AddComponent<AtomicActionChecker>();
        atomic_->Log = ParseObjects::instance().ActionsLog();
        AtomicActionChecker::Instance = atomic_;
        timers_ = root->AddComponent<Veldrin::Timer::TimerChecker>();
        eng::GameObject* engineObject = eng::GameObject::Create("Checker");
        engineObject->SetActive(false);
        checker_ = engineObject->AddComponent<IncendentChecker>();
        checker_->Init(atomic_, nullptr, nullptr, timers_, nullptr, nullptr);
        world_.frame();
        timers_->AddGameStartTimer();

        fillLog();
        for (auto& list : ParseObjects::instance().incendent()->Incindents) {
            for (auto& quest : list.Incindents) {
                checker_->StartIncendent(quest);
                quest->Properties->StartTime = kNow.addSeconds(-pick(startedWithin));
            }
        }
    }
    ~Game() { eng::Resources::setContentRoot(previousRoot_); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    IncendentChecker& checker() { return *checker_; }
    AtomicList& log() { return (*atomic_->Log->AtomicActionsSlot)[0]; }
    int startedCount() const {
        return (*ParseObjects::instance().CurrentUserIncendents()->Started)[0].count();
    }
    // One more thing the player did.
    void logOne() { log().push_back(record(static_cast<int>(log().size()))); }
    // The same records in another list, as after a continue: the engine counts afresh. The load
    // indexes the log it read (its share is measured alone, in IndexingTheLog).
    void reloadLog() {
        auto loaded = std::make_shared<AtomicActionsLog>(*atomic_->Log);
        loaded->IndexRecords();
        atomic_->Log = loaded;
    }
    // The quest scene's log from now on; the one it had.
    std::shared_ptr<AtomicActionsLog> useLog(std::shared_ptr<AtomicActionsLog> log) {
        std::swap(atomic_->Log, log);
        return log;
    }
    // One more thing the player did, in another log.
    void logOneInto(AtomicList& other) { other.push_back(record(static_cast<int>(log().size()))); }

private:
    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    const std::string& anyItem() {
        return items()[static_cast<std::size_t>(pick(static_cast<int>(items().size())))];
    }
    const std::string& anyCreature() {
        return creatures()[static_cast<std::size_t>(pick(static_cast<int>(creatures().size())))];
    }

    // Never met: every pass evaluates every action of every quest.
    static constexpr float kMany = 1e9f;

    std::shared_ptr<Action> anAction(int i) {
        const int kind = i % 10;
        if (kind < 3) {
            auto get = std::make_shared<Get>();
            get->Accumulate = true;
            get->Whats.emplace().push_back(std::make_shared<ActionEntityWhatItem>(anyItem()));
            if (kind == 1) {
                get->Withs.emplace().push_back(
                    std::make_shared<ActionEntityWhereWithInstrument>("Stone_Axe"));
            }
            if (kind == 2) {
                get->Froms.emplace().push_back(std::make_shared<ActionEntityWhereFromCraft>());
            }
            get->Amount = kMany;
            return get;
        }
        if (kind < 5) {
            auto kill = std::make_shared<Destruction>();
            kill->Whats.emplace().push_back(
                std::make_shared<ActionEntityWhatDino>(kind == 3 ? anyCreature() : ""));
            kill->Amount = kMany;
            return kill;
        }
        if (kind == 5) {
            auto spend = std::make_shared<Spend>();
            auto gold = std::make_shared<ActionEntityWhatCurrency>();
            gold->Subtype = Currency::GOLD;
            spend->Whats.emplace().push_back(gold);
            spend->Amount = kMany;
            return spend;
        }
        if (kind == 6) {
            auto use = std::make_shared<Use>();
            use->Whats.emplace().push_back(std::make_shared<ActionEntityWhatItem>(anyItem()));
            use->Amount = kMany;
            use->Coords = RectCoords{-500, -500, 500, 500};
            return use;
        }
        if (kind == 7) {
            auto build = std::make_shared<Implement>();
            build->Whats.emplace().push_back(std::make_shared<ActionEntityWhatItem>("WoodFoundation"));
            build->Amount = kMany;
            return build;
        }
        if (kind == 8) {
            auto have = std::make_shared<Get>();  // counted in the bag
            have->Whats.emplace().push_back(std::make_shared<ActionEntityWhatItem>(anyItem()));
            have->Amount = kMany;
            return have;
        }
        auto wait = std::make_shared<Time>();
        wait->Amount = kMany;
        return wait;
    }

    void writeDefinitions() {
        IncendentConfigCollection definitions;
        for (int l = 0; l < 10; ++l) {
            IncendentList& list = definitions.Incindents.emplace_back();
            list.Name = "List" + std::to_string(l);
            for (int q = 0; q < kQuests / 10; ++q) {
                auto quest = std::make_shared<Incendent>();
                const int i = l * (kQuests / 10) + q;
                quest->Name = "Quest" + std::to_string(i);
                quest->Properties.emplace();
                quest->Quest.emplace();
                Condition& complete = quest->Completes.emplace_back();
                complete.Actions.push_back(anAction(i));
                if (i % 4 == 0) {
                    complete.Actions.push_back(anAction(i + 3));
                }
                list.Incindents.push_back(quest);
            }
        }
        std::ofstream(content_.path() / "data/incendent.xml", std::ios::binary)
            << plat::XmlSerializer::write(definitions, IncendentConfigCollection::kRoot);
    }

    std::shared_ptr<AtomicAction> record(int i) {
        std::shared_ptr<AtomicAction> made;
        switch (pick(6)) {
            case 0:
            case 1: {
                auto get = std::make_shared<AtomicGet>();
                get->What = std::make_shared<ActionEntityWhatItem>(anyItem());
                get->With = std::make_shared<ActionEntityWhereWithInstrument>("Stone_Axe");
                get->From = std::make_shared<ActionEntityWhereFromCraft>();
                made = get;
                break;
            }
            case 2: {
                auto kill = std::make_shared<AtomicDestruction>();
                kill->What = std::make_shared<ActionEntityWhatDino>(anyCreature());
                made = kill;
                break;
            }
            case 3: {
                auto spend = std::make_shared<AtomicSpend>();
                auto gold = std::make_shared<ActionEntityWhatCurrency>("GOLD");
                gold->Amount = 10;
                spend->What = gold;
                made = spend;
                break;
            }
            case 4: {
                auto use = std::make_shared<AtomicUse>();
                use->What = std::make_shared<ActionEntityWhatItem>(anyItem());
                made = use;
                break;
            }
            default: {
                auto build = std::make_shared<AtomicImplement>();
                build->What = std::make_shared<ActionEntityWhatItem>("WoodFoundation");
                made = build;
            }
        }
        made->Time = kNow.addSeconds(i - kRecords);
        made->Position = {static_cast<float>(pick(2000) - 1000), static_cast<float>(pick(2000) - 1000)};
        return made;
    }

    void fillLog() {
        log().reserve(kRecords + 100'000);
        for (int i = 0; i < kRecords; ++i) {
            log().push_back(record(i));
        }
    }

    test::TempDir content_;
    fs::path previousRoot_;
    bench::BenchWorld world_;
    std::mt19937 random_{17};
    AtomicActionChecker* atomic_ = nullptr;
    Veldrin::Timer::TimerChecker* timers_ = nullptr;
    IncendentChecker* checker_ = nullptr;
};

void TheOnceASecondPass(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    game.checker().PeriodicCheck();  // the index and the sums are built at the first pass after a load
    for (auto _ : state) {
        game.logOne();
        game.checker().PeriodicCheck();
    }
    state.counters["started"] = game.startedCount();
    state.counters["records"] = static_cast<double>(game.log().size());
}
BENCHMARK(TheOnceASecondPass)
    ->ArgName("startedWithin")
    ->Arg(2'000)
    ->Arg(kRecords)
    ->Unit(benchmark::kMillisecond);

// The first pass after the log is loaded (and indexed by the load): every action's window read once.
void TheFirstPassAfterALoad(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        game.reloadLog();
        state.ResumeTiming();
        game.checker().PeriodicCheck();
    }
}
BENCHMARK(TheFirstPassAfterALoad)
    ->ArgName("startedWithin")
    ->Arg(2'000)
    ->Arg(kRecords)
    ->Unit(benchmark::kMillisecond);

// A quest commit (a start, a claim or a purchase writes the same) in a game whose log holds 100,000
// records and one more since the last commit, paired with the same commit in a data folder of its
// own whose log holds only that one record. Goal: counter "ratio" at most 2.
void AQuestCommitAgainstOneWithAnEmptyLog(benchmark::State& state) {
    Game game(2'000);
    const std::optional<fs::path> own = eng::DataFolder::root();
    test::TempDir other;
    auto empty = std::make_shared<AtomicActionsLog>();
    empty->AtomicActionsSlot.emplace(3);
    bench::runPaired(
        state,
        [&] {
            game.logOne();
            QuestSave::Commit();
        },
        [&] {
            eng::DataFolder::setRoot(other.path());
            std::shared_ptr<AtomicActionsLog> kept = game.useLog(empty);
            AtomicList& records = (*empty->AtomicActionsSlot)[0];
            records.clear();
            game.logOneInto(records);
            QuestSave::Commit();
            game.useLog(kept);
            eng::DataFolder::setRoot(own);
            return true;
        });
    state.counters["records"] = static_cast<double>(game.log().size());
}
BENCHMARK(AQuestCommitAgainstOneWithAnEmptyLog)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", bench::fastest);

// Matching every action of the 200 quests once, by the index or by walking the log.
template <bool Indexed>
void MatchingAllActions(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    IncendentChecker& checker = game.checker();
    const auto& started = (*ParseObjects::instance().CurrentUserIncendents()->Started)[0];
    std::size_t matched = 0;
    for (auto _ : state) {
        for (const auto& quest : started) {
            for (const auto& condition : quest->Completes) {
                for (const auto& action : condition.Actions) {
                    matched += Indexed ? checker.FillAtomicActionList(game.log(), *action, *quest).size()
                                       : checker.WalkAtomicActionList(game.log(), *action, *quest).size();
                }
            }
        }
    }
    benchmark::DoNotOptimize(matched);
}
BENCHMARK(MatchingAllActions<true>)
    ->Name("MatchingAllActionsByTheIndex")
    ->ArgName("startedWithin")
    ->Arg(2'000)
    ->Arg(kRecords)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MatchingAllActions<false>)
    ->Name("MatchingAllActionsByWalkingTheLog")
    ->ArgName("startedWithin")
    ->Arg(2'000)
    ->Unit(benchmark::kMillisecond);

// Building the index over the whole log, as the load does.
void IndexingTheLog(benchmark::State& state) {
    Game game(kRecords);
    for (auto _ : state) {
        AtomicActionIndex index;
        index.update(game.log());
        benchmark::DoNotOptimize(index.byKind("atomic_get"));
    }
}
BENCHMARK(IndexingTheLog)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
