// Cost of stepping running tweens: one engine frame with 1,000 transform tweens going, against a frame
// without them, and the bare work of setting the same positions.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/RatioReport.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/fx/Tweens.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// An engine with `count` objects; with tweens, each object moves back and forth for ever.
class TweenWorld {
public:
    TweenWorld(std::int64_t count, bool tweens) {
        eng::Log::setQuiet(true);
        eng::Engine::Options options;
        options.dataDir = data_.path();
        engine_.emplace(options);
        for (std::int64_t i = 0; i < count; ++i) {
            eng::Transform* t = eng::GameObject::Create("Mover" + std::to_string(i))->transform();
            transforms_.push_back(t);
            if (tweens) {
                eng::Tweens::Move(*t, {static_cast<float>(i), 1, 0}, 1.5f)
                    .SetEase(eng::Ease::InOutSine)
                    .SetLoops(-1, eng::LoopType::Yoyo);
            }
        }
        engine_->Frame(1.0f / 30.0f);
    }
    ~TweenWorld() {
        engine_.reset();
        eng::Engine::resetSingletons();
        eng::DataFolder::setRoot(std::nullopt);
    }
    TweenWorld(const TweenWorld&) = delete;
    TweenWorld& operator=(const TweenWorld&) = delete;

    eng::Engine& engine() { return *engine_; }
    const std::vector<eng::Transform*>& transforms() const { return transforms_; }

private:
    test::TempDir data_;  // keeps the preferences and logs out of the home folder
    std::optional<eng::Engine> engine_;
    std::vector<eng::Transform*> transforms_;
};

void frames(benchmark::State& state, bool tweens) {
    TweenWorld world(state.range(0), tweens);
    for (auto _ : state) {
        world.engine().Frame(1.0f / 30.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FrameWithRunningTweens(benchmark::State& state) {
    frames(state, true);
}
BENCHMARK(FrameWithRunningTweens)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", bench::fastest);

void FrameWithoutTweens(benchmark::State& state) {
    frames(state, false);
}
BENCHMARK(FrameWithoutTweens)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", bench::fastest);

// The floor: the same positions set by hand, each eased on its own clock, without the tween layer.
void PositionsSetByHand(benchmark::State& state) {
    TweenWorld world(state.range(0), false);
    float t = 0;
    for (auto _ : state) {
        t = t > 1 ? 0 : t + 0.02f;
        float x = 0;
        for (eng::Transform* transform : world.transforms()) {
            const float eased = eng::EaseCurve{eng::Ease::InOutSine}.evaluate(t + x * 1e-7f);
            transform->setPosition(eng::Vector3::lerpUnclamped(transform->position(), {x, 1, 0}, eased));
            x += 1;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PositionsSetByHand)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", bench::fastest);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"FrameWithRunningTweens/1000", "PositionsSetByHand/1000", 5.0}});
}
