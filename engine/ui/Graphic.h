#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"

namespace eng {

class Canvas;
class RectTransform;

// A sprite field names a picture under content/ ("icons/Axe"); a missing one is a warning with the
// file and line, and the field stays empty.
template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
    static constexpr const char* typeName = "sprite";
    static bool parse(const FieldInput& in, std::shared_ptr<Sprite>& out, const RefResolver&, std::string& error);
    static std::string format(const std::shared_ptr<Sprite>& v) { return v ? v->path() : std::string(); }
};

// Something drawn in a canvas; with raycastTarget set, pointers hit it.
class Graphic : public Component {
    ENGINE_COMPONENT(Graphic)
public:
    static void reflect(Reflector& r);

    Color color = Color::white();
    bool raycastTarget = true;

    const Color& tint() const { return tint_; }
    // Selectables tint their graphic; the drawn colour is colour times tint.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    Color drawnColor() const;
    // The alpha of the canvas groups above it, times its own.
    float effectiveAlpha() const;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Active, enabled and a raycast target in a canvas whose groups let raycasts through; the
    // point (screen pixels) is within its rect and every mask above it.
    bool hitBy(Vector2 screenPoint) const;

    // What it asks of a layout (units of its canvas); negative for no preference.
    virtual float preferredWidth() const { return -1; }
    virtual float preferredHeight() const { return -1; }

    void SetAllDirty();
    void OnEnable() override;
    void OnDisable() override;

private:
    Color tint_ = Color::white();
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<const char*, ImageType> entries[] = {{"Simple", ImageType::Simple},
                                                                    {"Sliced", ImageType::Sliced},
                                                                    {"Tiled", ImageType::Tiled},
                                                                    {"Filled", ImageType::Filled}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<const char*, FillMethod> entries[] = {{"Horizontal", FillMethod::Horizontal},
                                                                     {"Vertical", FillMethod::Vertical},
                                                                     {"Radial90", FillMethod::Radial90},
                                                                     {"Radial180", FillMethod::Radial180},
                                                                     {"Radial360", FillMethod::Radial360}};
};

// A sprite in a rect: plain, nine-sliced, tiled or filled part way (bars, cooldowns).
class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    static void reflect(Reflector& r);

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // The material an image effect draws it with, shared unless a component gives the image its own
    // copy; none for the plain UI drawing.
    std::shared_ptr<Material> material;
    // The sprite is the image's main texture.
    const std::shared_ptr<Sprite>& mainTexture() const { return sprite; }

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void setFillAmount(float amount);
    void setSprite(std::shared_ptr<Sprite> s);
    void SetNativeSize();

    float preferredWidth() const override;
    float preferredHeight() const override;
    void Awake() override;

private:
    float fillAmount_ = 1;
};

}  // namespace eng
