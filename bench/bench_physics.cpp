/*
 * Times one physics step with 60 moving bodies, a batch of 1000 raycasts and a single downward
 * sphere cast, each against its own copy of the same generated scene. The scene is built before
 * the timed loop, so its cost is not counted. Positions come from an index through spot, without
 * randomness, which makes runs comparable, and the casts take their origins from it too. Only the
 * step benchmark advances frames; the casts query a scene that stands still.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes.h"
#include "engine/render/Primitives.h"

namespace {

using eng::GameObject;
using eng::Vector3;

// A 129 x 129 height field 1 m apart with 200 static colliders on it (boxes, capsules and meshes in
// turn) and 60 bodies dropped among them.
class PhysicsScene {
public:
    bench::BenchWorld world;

    PhysicsScene() {
        std::vector<float> heights;
        // The heights stay within 2 m of zero, so every centre that spot places at 3 or higher
        // starts above them.
        for (int z = 0; z < kSamples; ++z) {
            for (int x = 0; x < kSamples; ++x) {
                heights.push_back(2 * std::sin(static_cast<float>(x) * 0.1f) *
                                  std::cos(static_cast<float>(z) * 0.13f));
            }
        }
        GameObject::Create("Terrain")->AddComponent<eng::TerrainCollider>()->setHeights(heights, kSamples,
                                                                                        kSamples, 1);
        auto rock = eng::Primitives::sphere(1, 12, 8);
        for (int i = 0; i < 200; ++i) {
            GameObject* o = GameObject::Create("Static");
            o->transform()->setPosition(spot(i, 3));
            switch (i % 3) {
                case 0:
                    o->AddComponent<eng::BoxCollider>()->size = {2, 2, 2};
                    break;
                case 1:
                    o->AddComponent<eng::CapsuleCollider>();
                    break;
                default:
                    o->AddComponent<eng::MeshCollider>()->setMesh(rock);
                    break;
            }
        }
        for (int i = 0; i < 60; ++i) {
            GameObject* o = GameObject::Create("Body");
            o->transform()->setPosition(spot(i * 7 + 3, 8));
            if (i % 2) {
                o->AddComponent<eng::SphereCollider>();
            } else {
                o->AddComponent<eng::BoxCollider>();
            }
            bodies.push_back(o->AddComponent<eng::Rigidbody>());
        }
        // The cast benchmarks run no frame of their own, so the positions set above are handed to
        // physics here.
        eng::Physics::SyncTransforms();
    }
    // Scatters index i over whole metres from -60 to 59 on both axes; i must not be negative.
    // Index 10 gives 370 % 120 - 60 = -50 and 530 % 120 - 60 = -10. The pattern repeats every 120
    // indices.
    static Vector3 spot(int i, float height) {
        const float x = static_cast<float>((i * 37) % 120) - 60;
        const float z = static_cast<float>((i * 53) % 120) - 60;
        return {x, height, z};
    }
    // Keeps the bodies moving: any that settled are thrown up again.
    void stir() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            // The squared limit 0.01 means a speed under 0.1. Without the new throw, sleeping
            // bodies would make later steps cheaper.
            if (bodies[i]->IsSleeping() || bodies[i]->velocity().sqrMagnitude() < 0.01f) {
                bodies[i]->setVelocity({0, 6, 0});
            }
        }
    }
    static constexpr int kSamples = 129;
    std::vector<eng::Rigidbody*> bodies;
};

void BM_PhysicsStep60Bodies(benchmark::State& state) {
    PhysicsScene scene;
    for (auto _ : state) {
        scene.stir();
        // One frame of a fixed step's length: exactly one physics step.
        scene.world.engine().Frame(eng::Time::fixedDeltaTime());
    }
}
BENCHMARK(BM_PhysicsStep60Bodies)->Unit(benchmark::kMillisecond);

void BM_Raycast1000(benchmark::State& state) {
    PhysicsScene scene;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const Vector3 from = PhysicsScene::spot(i, 20);
            // Sine and cosine turn the ray around the vertical at a constant slope, so its length
            // is always sqrt(1.25), about 1.12.
            const Vector3 direction{std::sin(static_cast<float>(i)) * 0.5f, -1,
                                    std::cos(static_cast<float>(i)) * 0.5f};
            hits += eng::Physics::Raycast(from, direction, 100).has_value();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMillisecond);

void BM_SphereCast(benchmark::State& state) {
    PhysicsScene scene;
    int i = 0;
    for (auto _ : state) {
        // A ground check: a short cast down from just above the terrain.
        const Vector3 from = PhysicsScene::spot(i++, 4);
        benchmark::DoNotOptimize(eng::Physics::SphereCast(from, 0.3f, Vector3::down(), 10));
    }
}
BENCHMARK(BM_SphereCast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
