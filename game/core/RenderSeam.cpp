#include "game/core/RenderSeam.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { RenderSeam::instance() = RenderSeam{}; }), true);
}  // namespace

RenderSeam& RenderSeam::instance() {
    static RenderSeam seam;
    return seam;
}

float RenderSeam::fogAmount(float start, float end, float distance) {
    if (end <= start) {
        return distance >= end ? 1.0f : 0.0f;
    }
    return std::clamp((distance - start) / (end - start), 0.0f, 1.0f);
}
