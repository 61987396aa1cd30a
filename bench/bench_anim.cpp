// Cost of the animators: one engine frame with 60 animated objects, each a two-layer controller (a
// locomotion blend under an additive arm swing) posing a few children and moving by root motion.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/RatioReport.h"
#include "engine/anim/Animator.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Builds a looping clip in which every limb turns from 0 to `reach` about x at half the length and
// back to 0 at the end, so the loop closes without a jump. Length 0.6 and reach 50 give keys at 0,
// 0.3 and 0.6 with 0, 50 and 0.
std::string limbClip(float length, float reach, bool root) {
    std::string xml = "<clip length=\"" + std::to_string(length) + "\" loop=\"true\">\n";
    for (const char* limb : {"Body", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"}) {
        xml += std::string("<curve path=\"") + limb + "\" property=\"rotation\" tangents=\"smooth\">" +
               "<key time=\"0\" value=\"0,0,0\"/><key time=\"" + std::to_string(length / 2) + "\" value=\"" +
               std::to_string(reach) + ",0,0\"/><key time=\"" + std::to_string(length) +
               "\" value=\"0,0,0\"/></curve>\n";
    }
    // The empty path addresses the animated object itself. This curve ends 1 unit along z from its
    // start, so it does not close like the limbs' do; it is what root motion turns into travel.
    if (root) {
        xml += "<curve path=\"\" property=\"position\"><key time=\"0\" value=\"0,0,0\"/><key time=\"" +
               std::to_string(length) + "\" value=\"0,0,1\"/></curve>\n";
    }
    xml += "<event time=\"" + std::to_string(length / 2) + "\" function=\"FootStep\"/>\n</clip>\n";
    return xml;
}

// The clip names must match the files the AnimWorld constructor writes, and Forward must stay
// within the thresholds 0 to 1.
constexpr const char* kController = R"(<controller>
  <parameter name="Forward" type="float"/>
  <parameter name="Wave" type="bool"/>
  <layer name="Base" default="Move">
    <state name="Move">
      <blend parameter="Forward">
        <child clip="Idle" threshold="0"/><child clip="Walk" threshold="0.5"/><child clip="Run" threshold="1"/>
      </blend>
    </state>
  </layer>
  <layer name="Arms" weight="0.5" blending="additive" default="Swing">
    <state name="Swing" clip="Swing"/>
    <state name="Wave" clip="Walk"/>
    <transition from="Swing" to="Wave" duration="0.2"><condition parameter="Wave" mode="If"/></transition>
    <transition from="Wave" to="Swing" duration="0.2"><condition parameter="Wave" mode="IfNot"/></transition>
  </layer>
</controller>
)";

class AnimWorld {
public:
    explicit AnimWorld(std::int64_t count) {
        eng::Log::setQuiet(true);
        content_.write("animators/clips/Idle.clip.xml", limbClip(2, 5, false));
        content_.write("animators/clips/Walk.clip.xml", limbClip(1, 30, true));
        content_.write("animators/clips/Run.clip.xml", limbClip(0.6f, 50, true));
        content_.write("animators/clips/Swing.clip.xml", limbClip(0.8f, 20, false));
        content_.write("animators/Walker.controller.xml", kController);
        eng::Engine::Options options;
        options.dataDir = data_.path();
        options.contentDir = content_.path();
        engine_.emplace(options);
        for (std::int64_t i = 0; i < count; ++i) {
            eng::GameObject* o = eng::GameObject::Create("Walker" + std::to_string(i));
            eng::GameObject* body = eng::GameObject::Create("Body");
            body->transform()->SetParent(o->transform(), false);
            // The names and nesting must match the curve paths in limbClip, such as "Body/ArmL",
            // for the curves to find their targets.
            for (const char* limb : {"ArmL", "ArmR", "LegL", "LegR"}) {
                eng::GameObject::Create(limb)->transform()->SetParent(body->transform(), false);
            }
            auto* a = o->AddComponent<eng::Animator>();
            a->controller = eng::Resources::Load<eng::AnimatorController>("animators/Walker");
            a->applyRootMotion = true;
            // Spreads the objects evenly over 0, 0.25, 0.5, 0.75 and 1, so some sit exactly on a
            // clip's threshold and others between two clips.
            a->SetFloat("Forward", static_cast<float>(i % 5) / 4.0f);
            // Even-numbered objects leave Swing for Wave; the flag is never set back, so they take
            // that transition once.
            a->SetBool("Wave", i % 2 == 0);
        }
        // Runs one frame here so that first-frame work stays out of the timed loop.
        engine_->Frame(1.0f / 30.0f);
    }
    // The engine goes first, explicitly: left to the member's own destruction, it would outlive
    // the singleton and data root resets below.
    ~AnimWorld() {
        engine_.reset();
        eng::Engine::resetSingletons();
        eng::DataFolder::setRoot(std::nullopt);
    }
    AnimWorld(const AnimWorld&) = delete;
    AnimWorld& operator=(const AnimWorld&) = delete;

    eng::Engine& engine() { return *engine_; }

private:
    // Declared before the engine, so both folders are destroyed after it.
    test::TempDir data_;
    test::TempDir content_;
    std::optional<eng::Engine> engine_;
};

void FrameWithAnimators(benchmark::State& state) {
    AnimWorld world(state.range(0));
    for (auto _ : state) {
        world.engine().Frame(1.0f / 30.0f);
        benchmark::ClobberMemory();
    }
    // Counts one item per object per frame: 100 iterations with 60 objects make 6000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithAnimators)->Arg(60)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", bench::fastest);

}  // namespace

BENCHMARK_MAIN();
