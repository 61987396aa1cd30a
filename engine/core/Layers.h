#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Names of the 32 object layers. The first few are the engine's; content defines the rest.
class Layers {
public:
    static std::optional<int> nameToLayer(std::string_view name);
    static std::string layerToName(int layer);
    static bool define(int layer, std::string name);
    static void resetToDefaults();
};

}  // namespace eng
