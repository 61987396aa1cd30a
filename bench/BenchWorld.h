#pragma once

#include <optional>

#include "engine/core/DataFolder.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessFixture.h"

namespace bench {

// A quiet engine on a data folder of its own with a 1280 x 720 screen, for a benchmark's world.
class BenchWorld {
public:
    BenchWorld() {
        eng::Log::setQuiet(true);
        eng::Engine::Options options;
        options.dataDir = data_.path();
        engine_.emplace(options);
        engine_->device().setScreenSize(1280, 720);
    }
    ~BenchWorld() {
        engine_.reset();
        eng::Engine::resetSingletons();
        eng::DataFolder::setRoot(std::nullopt);
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    eng::Engine& engine() { return *engine_; }
    void frame() { engine_->Frame(1.0f / 30.0f); }

    // A canvas scaled from the game's reference resolution, 1280 x 720.
    static eng::GameObject* canvas() {
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        auto* c = canvas->AddComponent<eng::Canvas>();
        c->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
        c->referenceResolution = {1280, 720};
        return canvas;
    }

private:
    test::TempDir data_;
    std::optional<eng::Engine> engine_;
};

}  // namespace bench
