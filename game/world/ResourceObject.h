#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "game/world/UniqueObject.h"

namespace eng {
class Material;
class MeshRenderer;
}  // namespace eng

// A gatherable object of the region: its identity, its selection highlight and its dissolving fade-out
// by material swaps, and showing or hiding itself when the resource spawner asks.
class ResourceObject : public UniqueObject {
    ENGINE_COMPONENT(ResourceObject)
public:
    enum class ResourcesMaterial { staticMat = 0, dissolvingMat = 1, outlineMat = 2 };

    static void reflect(eng::Reflector& r);

    // The three sets match index by index: the fade-out and highlight counterparts of the normal ones.
    std::vector<std::shared_ptr<eng::Material>> dissolvingMat;
    std::vector<std::shared_ptr<eng::Material>> staticMat;
    std::vector<std::shared_ptr<eng::Material>> outlineMat;
    ResourcesMaterial currentMat = ResourcesMaterial::staticMat;
    bool InStateChange = false;  // a fade-out is running

    // "_Range" of the dissolving materials: whole at 3, gone at 0.
    static constexpr const char* kRangeProperty = "_Range";
    static constexpr float kFadeStart = 3.0f;
    static constexpr float kFadeStep = 0.1f;
    static constexpr float kFadeWait = 0.05f;  // game seconds between steps

    void Awake() override;

    void OutlineObject();
    void DeOutlineObject();
    // The culling's calls: active while ACTIVE, inactive while RESPAWN.
    void ShowToDistance();
    void HideToDistance();

    // Back with its normal materials, unless a building stands on it.
    void SpawnObject() override;
    // Colliders off and a 1.5 s fade-out, once.
    void DespawnObject() override;
    void Show() override;

private:
    using MaterialSet = std::vector<std::shared_ptr<eng::Material>>;
    // Each material of `from` on the renderers becomes its counterpart at the same index in `to`.
    void SwapMaterials(const MaterialSet& from, const MaterialSet& to);
    eng::Routine Fade();

    std::vector<eng::MeshRenderer*> renderers_;  // gathered for one swap only
};

template <>
struct eng::EnumNames<ResourceObject::ResourcesMaterial> {
    using M = ResourceObject::ResourcesMaterial;
    static constexpr std::pair<std::string_view, M> entries[] = {
        {"staticMat", M::staticMat}, {"dissolvingMat", M::dissolvingMat}, {"outlineMat", M::outlineMat}};
};
