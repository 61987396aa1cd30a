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
// it, the water's moving surface, or lit and dissolving away as its float "_Range" falls from 3
// (whole) to 0 (gone).
enum class ShaderKind { Lit, Unlit, Transparent, Water, Dissolve };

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

    // Named shader inputs ("_Range" and the like); a float never set reads as `fallback`.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0) const;
    bool HasFloat(std::string_view name) const;

    // What a Dissolve surface's "_Range" gives as its opacity, 0 to 1.
    static constexpr const char* kDissolveRange = "_Range";
    static constexpr float kDissolveWhole = 3.0f;
    float dissolveOpacity() const;

    static std::vector<std::string> extensions() { return {".mat.xml"}; }
    // Null, with the file and the fault in `error`, for a document that does not read or a value
    // that is not a colour or a shader.
    static std::shared_ptr<Material> loadFile(const std::filesystem::path& file, std::string_view path,
                                              std::string& error);

private:
    std::vector<std::pair<std::string, float>> floats_;  // few per material: a scan beats a map
};

template <>
struct EnumNames<ShaderKind> {
    static constexpr std::pair<std::string_view, ShaderKind> entries[] = {
        {"Lit", ShaderKind::Lit},
        {"Unlit", ShaderKind::Unlit},
        {"Transparent", ShaderKind::Transparent},
        {"Water", ShaderKind::Water},
        {"Dissolve", ShaderKind::Dissolve}};
};

// A material field names a material resource ("materials/Tree_Bark"); a missing one is a warning with
// the file and line, and the field stays empty.
template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static constexpr const char* typeName = "material";
    static bool parse(const FieldInput& in, std::shared_ptr<Material>& out, const RefResolver&,
                      std::string& error);
    static std::string format(const std::shared_ptr<Material>& v) { return v ? v->path() : std::string(); }
};

}  // namespace eng
