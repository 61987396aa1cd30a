#pragma once

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Primitives.h"

namespace eng {

class Camera;
class Light;
class MeshRenderer;
struct RenderSettings;

// What a camera sees, the same for every back end.
class CameraView {
public:
    // Whether the renderer is drawn by the camera: some of its box lies in front of the camera,
    // within the far clip along the view and within its layer's cull distance. `distance` gets the
    // distance along the view to the box's nearest point (0 when the camera is inside it).
    static bool sees(const Camera& camera, const MeshRenderer& renderer, float& distance);
    // The same for a box on a layer (a part of a renderer's mesh).
    static bool sees(const Camera& camera, int layer, const Bounds& box, float& distance);
    // Whether some of the box may lie between the four sides of the camera's view at this aspect
    // (width over height). A box wholly beyond one side is off screen; one near a corner may pass,
    // so nothing on screen is ever left out.
    static bool withinSides(const Camera& camera, float aspect, const Bounds& box);
    // How much of the view's height the box's diagonal spans at that distance along the view (1: the
    // whole height).
    static float screenHeightOf(const Camera& camera, const Bounds& box, float distance);
    // Coarse when the renderer's enabled level-of-detail group finds its box (seen at `distance`)
    // smaller on screen than its threshold.
    static MeshDetail detailFor(const Camera& camera, const MeshRenderer& renderer, const Bounds& box,
                                float distance);
    // What the camera clears to: the sky's horizon when it draws a sky, else its background colour.
    static Color clearColor(const Camera& camera, const RenderSettings& settings);

    // How a camera lights what it draws.
    struct Lighting {
        Color ambient;
        Vector3 sunTravel;  // where the sun's light travels, unit length
        Color sunColor;     // times its intensity; black without a sun
        bool fog = false;
        bool sky = false;
    };
    // The world's sun, ambient light, fog and sky; for a camera with a light of its own, that light
    // alone, turned with the camera, and neither fog nor sky.
    static Lighting lightingOf(const Camera& camera, const RenderSettings& settings,
                               const std::vector<Light*>& lights);
};

}  // namespace eng
