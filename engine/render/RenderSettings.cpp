/*
 * Turns a distance into an amount of fog, through the formula that fogMode selects from the
 * settings held by the render system. The formulas are static and use only their arguments.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"

namespace eng {

namespace {
// NaN reads as 0 too, so a bad value never turns a picture into NaN colours.
float atLeastZero(float value) {
    return value > 0 ? value : 0.0f;
}
}  // namespace

RenderSettings& RenderSettings::current() {
    return RenderSystem::instance().settings();
}

float RenderSettings::fogAmount(float distance) const {
    if (!fog) {
        return 0;
    }
    switch (fogMode) {
        case FogMode::Linear:
            return linearFog(fogStartDistance, fogEndDistance, distance);
        case FogMode::Exponential:
            return exponentialFog(fogDensity, distance);
        case FogMode::ExponentialSquared:
            return exponentialSquaredFog(fogDensity, distance);
    }
    return 0;
}

float RenderSettings::linearFog(float start, float end, float distance) {
    distance = atLeastZero(distance);
    if (!(end > start)) {
        // With no span to blend over, fog is a step: none before the end, full from it on.
        return distance >= end ? 1.0f : 0.0f;
    }
    // From 0 to 300, a distance of 150 gives 0.5.
    return std::clamp((distance - start) / (end - start), 0.0f, 1.0f);
}

float RenderSettings::exponentialFog(float density, float distance) {
    // Density 0.01 at distance 100 gives 1 - exp(-1), about 0.63.
    return 1 - std::exp(-atLeastZero(density) * atLeastZero(distance));
}

float RenderSettings::exponentialSquaredFog(float density, float distance) {
    const float x = atLeastZero(density) * atLeastZero(distance);
    // Squaring thins the fog while x is below 1 and thickens it beyond.
    return 1 - std::exp(-x * x);
}

}  // namespace eng
