#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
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

}  // namespace MEditor::Helper

// An entry is written "R:prefabs/world/Stone=1,prefabs/world/Bush=3": its channel, then its templates
// with their weights (1 when left out).
namespace eng {
template <>
struct FieldTraits<MEditor::Helper::PutTemplates> {
    static constexpr const char* typeName = "templates by channel";
    static bool parse(const FieldInput& in, MEditor::Helper::PutTemplates& out, const RefResolver&,
                      std::string& error);
    static std::string format(const MEditor::Helper::PutTemplates& value);
};
}  // namespace eng

namespace MEditor::Helper {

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
