#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng {
class Transform;
}  // namespace eng

namespace MEditor::Helper {

struct PutTemplate {
    int Count = 1;       // weight in the random pick
    std::string Object;  // template path
};

struct PutTemplates {
    std::string Channel;  // "R", "G" or "B"
    std::vector<PutTemplate> templates;
};

// Level design: scatters templates over a polygon of the island by the terrain's colour channel.
class SwapPrefabOnIsland : public eng::Component {
    ENGINE_COMPONENT(SwapPrefabOnIsland)
public:
    static void reflect(eng::Reflector& r);

    bool use_color_map = false;
    eng::Ref<eng::Transform> newTestParent;
    eng::Ref<eng::Transform> PoligonParent;
    eng::Ref<eng::Transform> PointLD;
    eng::Ref<eng::Transform> PointRU;
    int cellCount = 3;
    int itemInCell = 3;
    std::vector<PutTemplates> Templates;

    void SwapAround();
    eng::Color GetTerrainColor(eng::Vector3 p) const;
    // The template path for a colour; empty when none.
    std::string GetObject(eng::Color color) const;
    static std::string GetMaxChannel(eng::Color color);
    static std::string GetRandomObject(const PutTemplates& entry);

private:
    void SetPrefab();
};

}  // namespace MEditor::Helper
