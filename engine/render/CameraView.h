#pragma once

#include "engine/math/Color.h"

namespace eng {

class Camera;
class MeshRenderer;
struct RenderSettings;

// What a camera sees, the same for every back end.
class CameraView {
public:
    // Whether the renderer is drawn by the camera: some of its box lies in front of the camera,
    // within the far clip along the view and within its layer's cull distance. `distance` gets the
    // distance along the view to the box's nearest point (0 when the camera is inside it).
    static bool sees(const Camera& camera, const MeshRenderer& renderer, float& distance);
    // What the camera clears to: the sky's horizon when there is a sky, else its background colour.
    static Color clearColor(const Camera& camera, const RenderSettings& settings);
};

}  // namespace eng
