#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// Names of the 32 object layers. The first few are the engine's; content defines the rest.
class Layers {
public:
    static std::optional<int> nameToLayer(std::string_view name);
    static std::string layerToName(int layer);
    static bool define(int layer, std::string name);
    static void resetToDefaults();
    // The layer pairs whose colliders never meet, from the same document
    // (<ignore layer="Ignore Raycast" other="Terrain"/>): each world starts with them ignored.
    static std::vector<std::pair<int, int>> ignoredCollisions();
};

// Layer bits for queries: bit n stands for layer n.
struct LayerMask {
    // The bits of the named layers; an unknown name gives a warning and no bit.
    static int GetMask(std::initializer_list<std::string_view> names);
    // The layer of that name; -1 when there is none.
    static int NameToLayer(std::string_view name);
    // Empty for a layer without a name or out of range.
    static std::string LayerToName(int layer);
};

}  // namespace eng
