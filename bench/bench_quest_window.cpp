// Cost of opening the quest window on a long game: 200 started quests with their cards, rewards and
// completion figures (a quarter of them timed), from the window's show to its list's cells bound, a
// frame later. The window closes between the runs, untimed. Headless, so the draw is not counted.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchWorld.h"
#include "bench/QuestEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/persistence/SaveController.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/AtomicActionsLog.h"
#include "game/quests/AtomicGet.h"
#include "game/quests/Get.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/PanelQuest.h"
#include "game/quests/QuestBox.h"
#include "game/quests/QuestMainScroll.h"
#include "game/quests/TimerChecker.h"

namespace {

using namespace Veldrin::Incendent;

// Times the opening of a quest window over a world that is set up once and reused by each run. The
// constructor of OpenWindow fills the action log and the started list, then the benchmark checks
// ready(), opens once to check bound(), and closes again. After that each timed open() is followed
// by an untimed close(), so the window is shut whenever the clock starts.
constexpr int kQuests = 200;
const plat::DateTime kNow(2026, 12, 18, 12, 0, 0, 0, plat::DateTimeKind::Utc);

class OpenWindow {
public:
    OpenWindow() : quests_(kNow), timers_(quests_.timers), checker_(quests_.checker) {
        AtomicActionChecker* atomic = quests_.atomic;
        canvas_ = eng::Instantiate("prefabs/ui/QuestWindow");
        // Leaves window_ null when the prefab gives no object, which ready() then reports; the log
        // and the quests stay unfilled.
        if (!canvas_) {
            return;
        }
        window_ = canvas_->transform()->Find("PanelQuest")->GetComponent<PanelQuest>();
        checker_->Init(atomic, nullptr, nullptr, timers_, nullptr, window_);
        window_->Init(checker_, timers_, nullptr, nullptr);
        world_.frame();
        AtomicList& log = (*atomic->Log->AtomicActionsSlot)[0];
        // Odd i logs Wood and even i Stone, 250 of each, stamped one second apart from kNow to
        // kNow + 499 s.
        for (int i = 0; i < 500; ++i) {
            auto record = std::make_shared<AtomicGet>();
            record->What = std::make_shared<ActionEntityWhatItem>(i % 2 ? "Wood" : "Stone");
            record->Time = kNow.addSeconds(i);
            log.push_back(record);
        }
        // Quests go straight into the started list of slot 0, the same slot as the log above, so
        // no start through the checker is run.
        IncendentSlotList& started = (*ParseObjects::instance().CurrentUserIncendents()->Started)[0];
        for (int i = 0; i < kQuests; ++i) {
            started.Add(quest(i));
        }
    }

    // Must hold before bound() is called, since that dereferences both pointers.
    bool ready() const { return window_ && window_->MainScroll; }
    bool bound() const {
        const QuestMainScroll& list = *window_->MainScroll;
        // Every quest must be in the list's data, but one box is enough, so the check does not
        // depend on how many cells are made.
        return list.data.size() == kQuests && !list.QuestBoxesList.empty();
    }
    void open() {
        canvas_->SetActive(true);
        window_->Show();
        world_.frame();
        world_.frame();
    }
    void close() {
        window_->Hide();
        for (int i = 0; i < 12; ++i) {
            world_.frame();
        }
    }

private:
    std::shared_ptr<Incendent> quest(int i) {
        // Quest 4 gets 604 and quest 5 gets 0; the 50 timed quests run from 600 to 796, no two
        // alike.
        std::shared_ptr<Incendent> q =
            quests_.gatheringQuest(i, "Wood", i % 4 == 0 ? static_cast<float>(600 + i) : 0.0f);
        q->Quest->Looked = i % 3 == 0;
        Aftermath& reward = q->Aftermaths->front();
        reward.Items.emplace_back("Stone", 5);
        reward.Money.emplace_back().name = "GOLD";
        return q;
    }

    bench::BenchWorld world_;
    // Declared after world_, so it is built once the world exists and destroyed before it.
    bench::QuestEngine quests_;
    Veldrin::Timer::TimerChecker* timers_ = nullptr;
    IncendentChecker* checker_ = nullptr;
    eng::GameObject* canvas_ = nullptr;
    PanelQuest* window_ = nullptr;
};

void OpeningTheQuestWindowWith200Quests(benchmark::State& state) {
    OpenWindow game;
    if (!game.ready()) {
        state.SkipWithError("the quest window did not come up");
        return;
    }
    // An untimed first opening keeps one-time costs out of the figures.
    game.open();
    if (!game.bound()) {
        state.SkipWithError("the window's list was not bound");
        return;
    }
    game.close();
    for (auto _ : state) {
        game.open();
        benchmark::ClobberMemory();
        // Keeps Hide and its twelve frames out of the measured time.
        state.PauseTiming();
        game.close();
        state.ResumeTiming();
    }
}
BENCHMARK(OpeningTheQuestWindowWith200Quests)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
