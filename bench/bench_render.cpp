// Cost of the headless back end's frame: culling and recording about 2000 renderers for one camera;
// and of switching 100 and 1,000 renderers off and on again, as a region's load or removal does, where
// ten times the renderers should cost ten times as much.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench/BenchWorld.h"
#include "bench/RatioReport.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace {

// Boxes scattered over a 600 x 600 island around a camera with the game's longest view distance;
// a quarter of them on a layer culled nearer, as grass and small props are.
void populate(std::int64_t count) {
    eng::GameObject* eye = eng::GameObject::Create("Main Camera");
    eye->setTag(eng::Camera::kMainCameraTag);
    eye->transform()->setPosition({0, 20, 0});
    auto* camera = eye->AddComponent<eng::Camera>();
    camera->farClipPlane = 300;
    camera->layerCullDistances[9] = 90;
    camera->layerCullSpherical = true;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-300, 300);
    for (std::int64_t i = 0; i < count; ++i) {
        eng::GameObject* o = eng::GameObject::Create("Prop" + std::to_string(i));
        o->transform()->setPosition({across(random), 0, across(random)});
        o->setLayer(i % 4 == 0 ? 9 : 0);
        o->AddComponent<eng::MeshFilter>()->primitive = eng::PrimitiveType::Box;
        o->AddComponent<eng::MeshRenderer>()->color = {0.3f, 0.6f, 0.2f, 1};
    }
}

void NullBackendFrame(benchmark::State& state) {
    bench::BenchWorld world;
    populate(state.range(0));
    world.frame();
    auto& system = eng::RenderSystem::instance();
    const auto& backend = dynamic_cast<const eng::NullRenderBackend&>(system.backend());
    for (auto _ : state) {
        system.renderFrame();
        benchmark::DoNotOptimize(backend.lastFrame().data());
    }
    state.counters["drawn"] = static_cast<double>(backend.lastFrame().at(0).draws.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(NullBackendFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The same through the whole engine frame, the render phase included.
void EngineFrameWithRenderers(benchmark::State& state) {
    bench::BenchWorld world;
    populate(state.range(0));
    world.frame();
    for (auto _ : state) {
        world.frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(EngineFrameWithRenderers)->Arg(2000)->Unit(benchmark::kMicrosecond);

void SwitchRenderersOffAndOn(benchmark::State& state) {
    bench::BenchWorld world;
    populate(state.range(0));
    world.frame();
    const std::vector<eng::MeshRenderer*> renderers = eng::RenderSystem::instance().renderers();
    for (auto _ : state) {
        for (eng::MeshRenderer* renderer : renderers) {
            renderer->setEnabled(false);
        }
        for (eng::MeshRenderer* renderer : renderers) {
            renderer->setEnabled(true);
        }
        benchmark::DoNotOptimize(eng::RenderSystem::instance().renderers().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SwitchRenderersOffAndOn)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"SwitchRenderersOffAndOn/1000", "SwitchRenderersOffAndOn/100", 15.0}});
}
