#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace eng {
class Camera;
}

// One physics layer's draw distance, as a factor (0 to 1) of the view distance.
struct ClipLayer {
    ClipLayer() = default;
    ClipLayer(int id, std::string name, float distance) : name(std::move(name)), id(id), distance(distance) {}

    std::string name;
    // The layer number 0 to 31; scene data may leave it out (-1) and let the name find it.
    int id = -1;
    float distance = 1;
};

// Scene data: <item value="name=Resources id=11 distance=0.75"/>.
template <>
struct eng::FieldTraits<ClipLayer> {
    static constexpr const char* typeName = "clip layer";
    static bool parse(const FieldInput& in, ClipLayer& out, const RefResolver& resolver, std::string& error);
    static std::string format(const ClipLayer& value);
};

// Per-layer draw-distance factors of the main camera, with an underwater and a default preset. The
// factors reach the camera with the view distance: the view-distance component applies them whenever
// it sets the distance, and a preset re-applies them with the distance last applied.
class CameraClipLayer : public eng::Component {
    ENGINE_COMPONENT(CameraClipLayer)
public:
    static void reflect(eng::Reflector& r);

    std::vector<ClipLayer> list;
    // No layer is culled nearer than this.
    float minCameraDistance = 100;

    // Animals and the world's objects close in under water.
    void UnderwaterClipLayer();
    void DefaultClipLayer();
    // Each entry's layer is drawn up to the larger of its factor times `viewDistance` and
    // minCameraDistance; the other layers keep what the camera had.
    void UpdateCullDistances(float viewDistance);
    // An entry for every named layer (new ones take the camera's current distance); ClearLayer empties it.
    void LoadLayer();
    void ClearLayer();

    void Start() override;

private:
    enum class Preset { Underwater, Default };
    void applyPreset(Preset preset);
    eng::Camera* camera();

    eng::Ref<eng::Camera> _camera;
    // The view distance last applied; none before the first.
    float appliedDistance_ = -1;
};
