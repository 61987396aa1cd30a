// Cost of the HUD quest corner's update once a second of real time, its strip folded out, on a game with
// 10 started quests (4 of them timed, so that the strip's buttons count down) and 5 completed ones whose
// rewards wait. Headless, so the draw is not counted.
// - SecondOfTheQuestCorner: the CPU time of one second's update (the corner sums up its quests again and
//   every counting button ticks) beyond the frames' own; frame_us is a frame without that work.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "bench/QuestEngine.h"
#include "bench/RatioReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SaveController.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/AtomicActionsLog.h"
#include "game/quests/Get.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/MainScreenQuestBox.h"
#include "game/quests/MainScreenQuestScroll.h"
#include "game/quests/MenuQuestContainer.h"
#include "game/quests/PanelQuest.h"
#include "game/quests/TimerChecker.h"

namespace {

using namespace Veldrin::Incendent;

constexpr int kStarted = 10;
constexpr int kCompleted = 5;
constexpr int kFramesASecond = 30;  // BenchWorld's frame is a 30th of a second
const plat::DateTime kNow(2026, 12, 18, 12, 0, 0, 0, plat::DateTimeKind::Utc);

class QuestCorner {
public:
    QuestCorner() : quests_(kNow), timers_(quests_.timers), checker_(quests_.checker) {
        AtomicActionChecker* atomic = quests_.atomic;
        eng::GameObject* window = eng::Instantiate("prefabs/ui/QuestWindow");
        eng::GameObject* hud =
            eng::Instantiate("prefabs/ui/HudQuest", bench::BenchWorld::canvas()->transform());
        if (!window || !hud) {
            return;
        }
        auto* panel = window->transform()->Find("PanelQuest")->GetComponent<PanelQuest>();
        corner_ = hud->GetComponent<MenuQuestContainer>();
        if (!panel || !corner_) {
            return;
        }
        checker_->Init(atomic, nullptr, nullptr, timers_, nullptr, panel);
        panel->Init(checker_, timers_, nullptr, nullptr);
        corner_->Init(checker_, panel, timers_);
        IncendentSlotList& started = (*ParseObjects::instance().CurrentUserIncendents()->Started)[0];
        for (int i = 0; i < kStarted; ++i) {
            started.Add(quest(i, i % 5 < 2));
        }
        IncendentSlotList& completed = (*ParseObjects::instance().CurrentUserIncendents()->Completed)[0];
        for (int i = 0; i < kCompleted; ++i) {
            completed.Add(quest(kStarted + i, false));
        }
        // The HUD folds the strip in a few frames after it loads; the player folds it out again.
        for (int i = 0; i < 5; ++i) {
            world_.frame();
        }
        corner_->OpenScroller();
        for (int i = 0; i < 10; ++i) {
            world_.frame();
        }
        // The rewards waiting come first; past them, the timed quests count down.
        if (MainScreenQuestScroll* strip = corner_->MainScroll.get()) {
            strip->ScrollTo(kCompleted + 1, 0);
        }
        for (int i = 0; i < 10; ++i) {
            world_.frame();
        }
    }

    // The strip shows its buttons, the first of them counting down.
    bool ready() const {
        if (!corner_ || !corner_->MainScroll || corner_->PresentedQuest.size() != kStarted + kCompleted) {
            return false;
        }
        for (const eng::Ref<MainScreenQuestBox>& box : corner_->MainScroll->QuestBoxesList) {
            if (box && box->counting()) {
                return true;
            }
        }
        return false;
    }

    void frame() { world_.frame(); }

private:
    std::shared_ptr<Incendent> quest(int i, bool timed) {
        return quests_.gatheringQuest(i, i % 2 ? "Wood" : "Stone",
                                      timed ? static_cast<float>(3600 + 60 * i) : 0.0f);
    }

    bench::BenchWorld world_;
    bench::QuestEngine quests_;
    Veldrin::Timer::TimerChecker* timers_ = nullptr;
    IncendentChecker* checker_ = nullptr;
    MenuQuestContainer* corner_ = nullptr;
};

// The calling thread's CPU time in seconds.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The frames of one second of real time, each timed. The corner's summary and each button's countdown
// keep a period of their own, so their work lands on a few of these frames: what those cost beyond a
// frame without it (the median frame) is the second's update.
void SecondOfTheQuestCorner(benchmark::State& state) {
    QuestCorner corner;
    if (!corner.ready()) {
        state.SkipWithError("the quest corner's strip did not come up counting");
        return;
    }
    std::vector<double> frames(kFramesASecond);
    double medians = 0;
    for (auto _ : state) {
        for (double& seconds : frames) {
            const double start = threadSeconds();
            corner.frame();
            seconds = threadSeconds() - start;
        }
        std::vector<double> sorted = frames;
        std::nth_element(sorted.begin(), sorted.begin() + kFramesASecond / 2, sorted.end());
        const double median = sorted[kFramesASecond / 2];
        double excess = 0;
        for (double seconds : frames) {
            excess += std::max(0.0, seconds - median);
        }
        medians += median;
        state.SetIterationTime(excess);
    }
    state.counters["frame_us"] = medians / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(SecondOfTheQuestCorner)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(60)
    ->Repetitions(3)
    ->ComputeStatistics("min", bench::fastest);

}  // namespace

BENCHMARK_MAIN();
