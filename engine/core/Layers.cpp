#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace eng {

namespace {
std::array<std::string, 32> defaults() {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = defaults();
    return n;
}
}  // namespace

std::optional<int> Layers::nameToLayer(std::string_view name) {
    for (int i = 0; i < 32; ++i) {
        if (!names()[static_cast<std::size_t>(i)].empty() && names()[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return std::nullopt;
}

std::string Layers::layerToName(int layer) {
    return layer >= 0 && layer < 32 ? names()[static_cast<std::size_t>(layer)] : std::string();
}

bool Layers::define(int layer, std::string name) {
    if (layer < 0 || layer >= 32 || name.empty()) {
        return false;
    }
    names()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

void Layers::resetToDefaults() {
    names() = defaults();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames) {
        if (auto layer = Layers::nameToLayer(name)) {
            mask |= static_cast<int>(1u << static_cast<unsigned>(*layer));
        } else {
            Log::warning("LayerMask: there is no layer named \"" + std::string(name) + "\"");
        }
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    return Layers::nameToLayer(name).value_or(-1);
}

std::string LayerMask::LayerToName(int layer) {
    return Layers::layerToName(layer);
}

}  // namespace eng
