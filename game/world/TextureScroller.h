#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace eng {
class Material;
}

// Moves up to two texture layers of its renderer's shared material: each layer scrolls (or swings to
// and fro) by its shift a second, on its offset or, with tiling, on its scale; a layer's alpha mask
// follows it. Every object sharing the material moves together, and the material is put back as it
// was found when the scroller is disabled or the game quits.
class TextureScroller : public eng::Component {
    ENGINE_COMPONENT(TextureScroller)
public:
    static void reflect(eng::Reflector& r);

    int Order = 0;
    std::string FirstTextureName;
    std::string FirstTextureAlphaName;
    eng::Vector2 FirstTextureOffset;
    eng::Vector2 FirstTextureShift;
    bool FirstPingPong = false;
    float FirstPingPongAmplitude = 1;
    bool FirstUseTiling = false;
    std::string SecondTextureName;
    std::string SecondTextureAlphaName;
    eng::Vector2 SecondTextureOffset;
    eng::Vector2 SecondTextureShift;
    bool SecondPingPong = false;
    float SecondPingPongAmplitude = 1;
    bool SecondUseTiling = false;

    std::shared_ptr<eng::Material> _material;
    eng::Vector2 _shift1;
    eng::Vector2 _shift2;
    bool _started = false;
    bool _firstTextureExist = false;
    bool _firstTextureAlphaExist = false;
    bool _secondTextureExist = false;
    bool _secondTextureAlphaExist = false;

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    struct Layer {
        const std::string& name;
        const std::string& alpha;
        eng::Vector2 base;
        eng::Vector2 shift;
        bool pingPong;
        float amplitude;
        bool tiling;
        bool exists;
        bool alphaExists;
    };
    Layer first() const;
    Layer second() const;
    // Puts `value` on the layer's scale or offset and copies the layer's placement to its mask.
    void apply(const Layer& layer, eng::Vector2 value);
    void advance(const Layer& layer, eng::Vector2& running, float seconds);
    void restore();
};
