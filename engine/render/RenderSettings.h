#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"
#include "engine/math/Color.h"

namespace eng {

enum class FogMode { Linear, Exponential, ExponentialSquared };
// What is drawn where nothing else is: the camera's own colour, a gradient, or a texture over it.
enum class SkyMode { None, Gradient, Texture };

// The world's look shared by every camera: fog, ambient light and sky. One per engine
// (RenderSettings::current()), back to these defaults when the engine's singletons are reset.
struct RenderSettings {
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;  // the two exponential modes
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};

    struct Sky {
        SkyMode mode = SkyMode::None;
        Color top{0.25f, 0.45f, 0.85f, 1};
        Color horizon{0.7f, 0.8f, 0.9f, 1};
        Color bottom{0.35f, 0.35f, 0.35f, 1};
        std::string texture;  // resource path, for SkyMode::Texture
        float blend = 1;      // how much of the texture covers the gradient, 0 to 1
    } sky;

    static RenderSettings& current();

    // How much fog covers a point `distance` away: 0 clear to 1 fully fogged; 0 with fog off.
    float fogAmount(float distance) const;

    // The formulas. A distance below 0 counts as 0. Linear: an end at or before the start is a wall
    // of fog at the end, not a division by zero. Exponential: a density below 0 is no fog.
    static float linearFog(float start, float end, float distance);
    static float exponentialFog(float density, float distance);
    static float exponentialSquaredFog(float density, float distance);
};

template <>
struct EnumNames<FogMode> {
    static constexpr std::pair<std::string_view, FogMode> entries[] = {
        {"Linear", FogMode::Linear},
        {"Exponential", FogMode::Exponential},
        {"ExponentialSquared", FogMode::ExponentialSquared}};
};

template <>
struct EnumNames<SkyMode> {
    static constexpr std::pair<std::string_view, SkyMode> entries[] = {
        {"None", SkyMode::None}, {"Gradient", SkyMode::Gradient}, {"Texture", SkyMode::Texture}};
};

}  // namespace eng
