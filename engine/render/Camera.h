#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderTexture.h"

namespace eng {

// A render texture in content is made where it is named: "width,height" with a 24-bit depth buffer,
// or "width,height,depthBits". A size or depth a render texture refuses is a load error.
template <>
struct FieldTraits<std::shared_ptr<RenderTexture>> {
    static constexpr const char* typeName = "render texture";
    static bool parse(const FieldInput& in, std::shared_ptr<RenderTexture>& out, const RefResolver&,
                      std::string& error);
    static std::string format(const std::shared_ptr<RenderTexture>& v);
};

// A view of the world from its object's transform, looking along its forward. Enabled cameras draw
// every frame in order of `depth` (lowest first), into `targetTexture` when set, else the screen.
class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    static void reflect(Reflector& r);
    ~Camera() override;

    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Per object layer: how far objects of that layer are drawn; 0 takes the far clip. A distance
    // beyond the far clip still ends at the far clip.
    std::array<float, 32> layerCullDistances{};
    // Layer cull distances measured from the camera's position rather than along its view.
    bool layerCullSpherical = false;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // A camera with a light of its own (a 3-D preview in a window) looks the same at any hour: the
    // world's sun, ambient light, fog and sky are not drawn by it; it clears to its background colour
    // and lights what it films by `ownAmbient` and a light of `ownLightColor` that travels along
    // `ownLightTravel`, given in the camera's own frame (x right, y up, z ahead), so that it keeps
    // shining on the model from the same side however the camera stands.
    bool ownLight = false;
    Color ownAmbient{0.45f, 0.45f, 0.45f, 1};
    Color ownLightColor{0.7f, 0.7f, 0.7f, 1};
    Vector3 ownLightTravel{0.5f, -0.6f, 1};
    float depth = 0;
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera tagged "MainCamera" on an active object; null when there is none.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    // The ray from the camera through a point of its screen (pixels from the bottom left; z is
    // ignored). The screen is the target texture when there is one, else the device's screen.
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    // The screen point (pixels from the bottom left) of a world position; z is its distance along
    // the view, negative behind the camera, where x and y come out mirrored through the centre.
    Vector3 WorldToScreenPoint(Vector3 position) const;
    // Pixels of the screen this camera draws to.
    float pixelWidth() const;
    float pixelHeight() const;

    // Draws this camera into its target texture now; a warning and nothing drawn without one.
    void Render();
    // Draws this camera into a new picture of the given size and reads it back; nothing (and a
    // warning) for a size a render texture refuses. The target texture is left as it was.
    std::optional<Picture> renderToPicture(int width, int height);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
