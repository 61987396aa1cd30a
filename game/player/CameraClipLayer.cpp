/*
 * Turns per-layer factors into the main camera's cull distances. Scene data fills the list, and
 * Start finds the layer numbers still missing by name. UpdateCullDistances multiplies the factors
 * by a view distance, applies the minimum and remembers that view distance. A preset rewrites the
 * factors of the layers it knows and then runs the same update with the remembered distance, so
 * switching presets needs no new distance from the caller.
 */
#include "game/player/CameraClipLayer.h"

#include <algorithm>
#include <array>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/core/MyGameManager.h"
#include "game/core/RecordText.h"

ENGINE_REGISTER_COMPONENT(CameraClipLayer, eng::Component)

namespace {

struct PresetFactors {
    const char* name;
    float underwater;
    float normal;
};

// Matched to list entries by name, so renaming a layer in the scene data detaches it from its
// preset.
constexpr std::array<PresetFactors, 5> kPresets{{
    {"Resources", 0.1f, 0.75f},
    {"ResourcesBig", 0.1f, 0.8f},
    {"StaticBig", 0.1f, 1.0f},
    {"Buildings", 0.1f, 0.5f},
    {"NPC", 0.2f, 1.0f},
}};

// Guards the 32-element distance array; an entry whose name found no layer still has id -1 and is
// passed over.
bool validLayer(int id) {
    return id >= 0 && id < 32;
}

}  // namespace

bool eng::FieldTraits<ClipLayer>::parse(const FieldInput& in, ClipLayer& out, const RefResolver& resolver,
                                        std::string& error) {
    ClipLayer value;
    if (!RecordText::read(in, "clip layer",
                          {RecordText::member("name", in, resolver, value.name),
                           RecordText::member("id", in, resolver, value.id),
                           RecordText::member("distance", in, resolver, value.distance)},
                          error)) {
        return false;
    }
    // -1 is let through because it means the number was left out, to be found by name in Start. 32
    // or -2 is refused.
    if (value.id >= 32 || value.id < -1) {
        error = "clip layer \"" + value.name + "\": layer " + std::to_string(value.id) + " is not 0 to 31";
        return false;
    }
    // Assigned after all checks, so a failed parse leaves the caller's entry as it was.
    out = std::move(value);
    return true;
}

std::string eng::FieldTraits<ClipLayer>::format(const ClipLayer& value) {
    return RecordText::write("name", value.name) + " " + RecordText::write("id", value.id) + " " +
           RecordText::write("distance", value.distance);
}

void CameraClipLayer::reflect(eng::Reflector& r) {
    r.field("list", &CameraClipLayer::list)
        .field("minCameraDistance", &CameraClipLayer::minCameraDistance)
        .method("UnderwaterClipLayer", &CameraClipLayer::UnderwaterClipLayer)
        .method("DefaultClipLayer", &CameraClipLayer::DefaultClipLayer)
        .method("UpdateCullDistances", &CameraClipLayer::UpdateCullDistances)
        .method("LoadLayer", &CameraClipLayer::LoadLayer)
        .method("ClearLayer", &CameraClipLayer::ClearLayer);
}

void CameraClipLayer::Start() {
    // Replaces whatever minimum the scene data gave with the game manager's value.
    minCameraDistance = static_cast<float>(MyGameManager::MinCameraDistance);
    for (ClipLayer& entry : list) {
        // A number given in the data wins; the name is looked up just for entries without one.
        if (entry.id < 0) {
            if (auto layer = eng::Layers::nameToLayer(entry.name)) {
                entry.id = *layer;
            } else {
                eng::Log::warning("CameraClipLayer: no layer is named \"" + entry.name +
                                  "\"; its draw distance is not applied");
            }
        }
    }
    if (eng::Camera* cam = camera()) {
        cam->layerCullSpherical = true;
    }
}

eng::Camera* CameraClipLayer::camera() {
    // The camera is looked up again once the cached one is gone or inactive. The replacement needs
    // spherical culling switched on too, since Start did that for an earlier camera.
    if (!_camera || !_camera->isActiveAndEnabled()) {
        _camera = eng::Camera::main();
        if (_camera) {
            _camera->layerCullSpherical = true;
        }
    }
    return _camera.get();
}

void CameraClipLayer::UnderwaterClipLayer() {
    applyPreset(Preset::Underwater);
}

void CameraClipLayer::DefaultClipLayer() {
    applyPreset(Preset::Default);
}

void CameraClipLayer::applyPreset(Preset preset) {
    for (const PresetFactors& factors : kPresets) {
        auto entry = std::find_if(list.begin(), list.end(),
                                  [&](const ClipLayer& layer) { return layer.name == factors.name; });
        if (entry == list.end()) {
            // Nothing to change for a layer the scene does not list; it is drawn to the far clip.
            continue;
        }
        entry->distance = preset == Preset::Underwater ? factors.underwater : factors.normal;
    }
    // Before the first UpdateCullDistances the stored distance is -1. The preset then changes the
    // factors alone, and they reach the camera with the first real distance.
    if (appliedDistance_ >= 0) {
        UpdateCullDistances(appliedDistance_);
    }
}

void CameraClipLayer::UpdateCullDistances(float viewDistance) {
    // Stored before the camera check, so a distance set while there is no camera is still there
    // for a later preset to apply.
    appliedDistance_ = viewDistance;
    eng::Camera* cam = camera();
    if (!cam) {
        return;
    }
    // Starts from the camera's own array so that layers without an entry keep their distances.
    std::array<float, 32> distances = cam->layerCullDistances;
    for (const ClipLayer& entry : list) {
        if (validLayer(entry.id)) {
            // With a view distance of 200 and a minimum of 100, a factor of 0.75 gives 150, while
            // 0.1 gives 20 and is raised to 100.
            distances[static_cast<std::size_t>(entry.id)] =
                std::max(entry.distance * viewDistance, minCameraDistance);
        }
    }
    cam->layerCullDistances = distances;
}

void CameraClipLayer::LoadLayer() {
    eng::Camera* cam = camera();
    for (int id = 0; id < 32; ++id) {
        const std::string name = eng::Layers::layerToName(id);
        if (name.empty()) {
            continue;
        }
        auto entry =
            std::find_if(list.begin(), list.end(), [id](const ClipLayer& layer) { return layer.id == id; });
        // A layer already listed keeps its factor and just takes the engine's current name.
        if (entry != list.end()) {
            entry->name = name;
        } else {
            list.emplace_back(id, name, cam ? cam->layerCullDistances[static_cast<std::size_t>(id)] : 0.0f);
        }
    }
}

void CameraClipLayer::ClearLayer() {
    list.clear();
}
