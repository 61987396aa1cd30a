#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "game/devtools/TexturePixels.h"

// Level design: bakes a terrain material's blended splat colours into one picture.
class BrushForTerrainSaveToTexture {
public:
    // The terrain material's textures ("_Control", "_Control_R", "_SplatRG", ...) and tilings
    // ("_SizeURG", ...) by their names; an absent splat counts as white, an absent tiling as 1.
    struct Material {
        std::map<std::string, TexturePixels> textures;
        std::map<std::string, float> floats;
    };

    // False, with `error`, when a control texture is absent, sizes differ or the file cannot be written.
    static bool Save(const Material& material, const std::filesystem::path& path, std::string& error);
    // The blended colours of one sub-control texture over its three splats, each with its tiling u, v.
    static std::vector<eng::Color> CalculateColor(const TexturePixels& control,
                                                  const TexturePixels* splats[3], const float tilings[3][2]);
    // One tiled splat sample at texture coordinates u, v.
    static eng::Color GetColor(const TexturePixels& texture, float su, float sv, float u, float v);
    static bool SaveTexture(const TexturePixels& texture, const std::filesystem::path& path,
                            std::string& error);
};
