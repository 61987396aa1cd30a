#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"

namespace eng {

// How a surface is shaded: lit by the sun and the ambient light, unlit, blended over what is behind
// it, or the water's moving surface.
enum class ShaderKind { Lit, Unlit, Transparent, Water };

// The look of a renderer: its colour, an optional texture (a resource path under content/, without
// extension) and its shader. Also a resource: "materials/sea" reads content/materials/sea.mat.xml,
// <material color="#2060A0" texture="textures/sea" shader="Water"/>, every attribute optional.
class Material : public Asset {
public:
    Material() = default;
    Material(Color c, std::string t, ShaderKind s) : color(c), texture(std::move(t)), shader(s) {}

    Color color = Color::white();
    std::string texture;
    ShaderKind shader = ShaderKind::Lit;

    static std::vector<std::string> extensions() { return {".mat.xml"}; }
    // Null, with the file and the fault in `error`, for a document that does not read or a value
    // that is not a colour or a shader.
    static std::shared_ptr<Material> loadFile(const std::filesystem::path& file, std::string_view path,
                                              std::string& error);
};

template <>
struct EnumNames<ShaderKind> {
    static constexpr std::pair<std::string_view, ShaderKind> entries[] = {
        {"Lit", ShaderKind::Lit},
        {"Unlit", ShaderKind::Unlit},
        {"Transparent", ShaderKind::Transparent},
        {"Water", ShaderKind::Water}};
};

}  // namespace eng
