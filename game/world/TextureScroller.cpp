/*
 * Animates up to two texture layers by adding a shift on each fixed step and writing the result to
 * a shared material. Start takes the renderer's first shared material and notes which of the named
 * textures it has; FixedUpdate then moves each layer through advance and apply, and disabling or
 * quitting writes the base values back. Until Start has run, or without a material, nothing is
 * written.
 */
#include "game/world/TextureScroller.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

ENGINE_REGISTER_COMPONENT(TextureScroller, eng::Component)

void TextureScroller::reflect(eng::Reflector& r) {
    r.field("Order", &TextureScroller::Order)
        .field("FirstTextureName", &TextureScroller::FirstTextureName)
        .field("FirstTextureAlphaName", &TextureScroller::FirstTextureAlphaName)
        .field("FirstTextureOffset", &TextureScroller::FirstTextureOffset)
        .field("FirstTextureShift", &TextureScroller::FirstTextureShift)
        .field("FirstPingPong", &TextureScroller::FirstPingPong)
        .field("FirstPingPongAmplitude", &TextureScroller::FirstPingPongAmplitude)
        .field("FirstUseTiling", &TextureScroller::FirstUseTiling)
        .field("SecondTextureName", &TextureScroller::SecondTextureName)
        .field("SecondTextureAlphaName", &TextureScroller::SecondTextureAlphaName)
        .field("SecondTextureOffset", &TextureScroller::SecondTextureOffset)
        .field("SecondTextureShift", &TextureScroller::SecondTextureShift)
        .field("SecondPingPong", &TextureScroller::SecondPingPong)
        .field("SecondPingPongAmplitude", &TextureScroller::SecondPingPongAmplitude)
        .field("SecondUseTiling", &TextureScroller::SecondUseTiling);
}

TextureScroller::Layer TextureScroller::first() const {
    // The values follow the field order of Layer. The two names are held by reference, so a Layer
    // must not outlive the component.
    return {FirstTextureName,  FirstTextureAlphaName, FirstTextureOffset,
            FirstTextureShift, FirstPingPong,         FirstPingPongAmplitude,
            FirstUseTiling,    _firstTextureExist,    _firstTextureAlphaExist};
}

TextureScroller::Layer TextureScroller::second() const {
    return {SecondTextureName,  SecondTextureAlphaName, SecondTextureOffset,
            SecondTextureShift, SecondPingPong,         SecondPingPongAmplitude,
            SecondUseTiling,    _secondTextureExist,    _secondTextureAlphaExist};
}

void TextureScroller::Start() {
    eng::MeshRenderer* renderer = GetComponent<eng::MeshRenderer>();
    _material = renderer && !renderer->sharedMaterials.empty() ? renderer->sharedMaterials.front() : nullptr;
    if (renderer) {
        renderer->sortingOrder = Order;
    }
    const auto present = [this](const std::string& name) {
        // An empty name counts as absent without asking the material.
        return _material && !name.empty() && !_material->GetTexture(name).empty();
    };
    _firstTextureExist = present(FirstTextureName);
    _firstTextureAlphaExist = present(FirstTextureAlphaName);
    _secondTextureExist = present(SecondTextureName);
    _secondTextureAlphaExist = present(SecondTextureAlphaName);
    _started = true;
}

void TextureScroller::apply(const Layer& layer, eng::Vector2 value) {
    if (layer.tiling) {
        _material->SetTextureScale(layer.name, value);
    } else {
        _material->SetTextureOffset(layer.name, value);
    }
    if (layer.alphaExists) {
        // The mask is copied after the layer has been written, so it takes on the new placement,
        // both scale and offset.
        _material->SetTextureScale(layer.alpha, _material->GetTextureScale(layer.name));
        _material->SetTextureOffset(layer.alpha, _material->GetTextureOffset(layer.name));
    }
}

void TextureScroller::advance(const Layer& layer, eng::Vector2& running, float seconds) {
    if (!layer.exists) {
        return;
    }
    running = running + layer.shift * seconds;
    // Keeps the running shift between 0 and 1, as long as one step moves it by no more than 1.
    // From 0.995, a shift of 0.5 over 0.02 s gives 1.005, which wraps to 0.005.
    for (float* c : {&running.x, &running.y}) {
        if (*c > 1) {
            *c -= 1;
        }
        if (*c < 0) {
            *c += 1;
        }
    }
    eng::Vector2 value = running;
    if (layer.pingPong) {
        constexpr float kTurn = 2 * std::numbers::pi_v<float>;
        // One unit of running shift is one full swing, so the wrap above causes no jump: 0.25
        // gives the full amplitude, 0.5 about zero and 0.75 the full amplitude the other way.
        value = eng::Vector2{std::sin(kTurn * running.x), std::sin(kTurn * running.y)} * layer.amplitude;
    }
    apply(layer, layer.base + value);
}

void TextureScroller::FixedUpdate() {
    if (!_started || !_material) {
        return;
    }
    const float dt = eng::Time::fixedDeltaTime();
    advance(first(), _shift1, dt);
    advance(second(), _shift2, dt);
}

// Leaves the running shifts as they are, so movement resumes from where it stopped and not from
// the base.
void TextureScroller::restore() {
    if (!_started || !_material) {
        return;
    }
    for (const Layer& layer : {first(), second()}) {
        if (layer.exists) {
            apply(layer, layer.base);
        }
    }
}

void TextureScroller::OnDisable() {
    restore();
}

void TextureScroller::OnApplicationQuit() {
    restore();
}
