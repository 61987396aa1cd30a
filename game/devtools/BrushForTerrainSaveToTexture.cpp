/*
 * Flattens a layered terrain material into a single PNG the size of its _Control texture. The
 * blend has two levels: each of three sub-controls mixes three splat textures by its red, green
 * and blue, and the main control then mixes those three results in the same way. Save checks the
 * inputs and runs CalculateColor once per sub-control, which samples the splats through GetColor.
 * The file is written only after all three have succeeded.
 */
#include "game/devtools/BrushForTerrainSaveToTexture.h"

#include <cmath>

bool BrushForTerrainSaveToTexture::Save(const Material& material, const std::filesystem::path& path,
                                        std::string& error) {
    auto texture = [&](const std::string& name) -> const TexturePixels* {
        auto it = material.textures.find(name);
        return it == material.textures.end() ? nullptr : &it->second;
    };
    // A tiling the material does not hold counts as 1, so the splat is laid once across the
    // terrain.
    auto tiling = [&](const std::string& name) {
        auto it = material.floats.find(name);
        return it == material.floats.end() ? 1.0f : it->second;
    };
    const TexturePixels* main = texture("_Control");
    if (!main) {
        error = "the terrain material has no _Control texture";
        return false;
    }
    std::vector<eng::Color> rows[3];
    const char channels[] = {'R', 'G', 'B'};
    for (int row = 0; row < 3; ++row) {
        const std::string sub = std::string("_Control_") + channels[row];
        const TexturePixels* control = texture(sub);
        if (!control) {
            error = "the terrain material has no " + sub + " texture";
            return false;
        }
        // The sub-controls are read by the main control's pixel index.
        if (control->width != main->width || control->height != main->height) {
            error = sub + " is " + std::to_string(control->width) + "x" + std::to_string(control->height) +
                    ", _Control " + std::to_string(main->width) + "x" + std::to_string(main->height) +
                    ": the control textures must have one size";
            return false;
        }
        const TexturePixels* splats[3];
        float tilings[3][2];
        // The name joins the sub-control's letter and the splat's: row 1 with k 2 gives "GB", so
        // _SplatGB, _SizeUGB and _SizeVGB. Starting from a one-character string makes the + append
        // text and not add two character codes.
        for (int k = 0; k < 3; ++k) {
            const std::string name = std::string(1, channels[row]) + channels[k];
            splats[k] = texture("_Splat" + name);
            tilings[k][0] = tiling("_SizeU" + name);
            tilings[k][1] = tiling("_SizeV" + name);
        }
        rows[row] = CalculateColor(*control, splats, tilings);
    }
    TexturePixels out{main->width, main->height, std::vector<eng::Color>(main->pixels.size())};
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const eng::Color c = main->pixels[i];
        // The weights are used as they stand, without scaling them to a sum of 1. A main pixel of
        // (1, 0, 0) takes the first result unchanged, and (0.5, 0.5, 0) mixes the first two
        // evenly.
        out.pixels[i] = rows[0][i] * c.r + rows[1][i] * c.g + rows[2][i] * c.b;
    }
    return SaveTexture(out, path, error);
}

std::vector<eng::Color> BrushForTerrainSaveToTexture::CalculateColor(const TexturePixels& control,
                                                                     const TexturePixels* splats[3],
                                                                     const float tilings[3][2]) {
    const int w = control.width;
    const int h = control.height;
    std::vector<eng::Color> out(control.pixels.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Turns the pixel index into a position from 0 up to, but not including, 1. In a 4 by 4
        // control, index 5 is column 1 of row 1, so u and v are both 0.25.
        const float u = static_cast<float>(static_cast<int>(i) % w) / static_cast<float>(w);
        const float v = static_cast<float>(static_cast<int>(i) / w) / static_cast<float>(h);
        const eng::Color p = control.pixels[i];
        eng::Color c[3];
        for (int k = 0; k < 3; ++k) {
            // A missing splat is blended in as white and is not an error, unlike a missing control
            // texture.
            c[k] = splats[k] ? GetColor(*splats[k], tilings[k][0], tilings[k][1], u, v) : eng::Color::white();
        }
        out[i] = c[0] * p.r + c[1] * p.g + c[2] * p.b;
    }
    return out;
}

// Takes the one pixel the position falls in, without filtering. With a width of 64, u = 0.25 and
// su = 10, the product 160 leaves 32 after fmod, so column 32 is read. The texture must not be
// empty, since its sizes are used as divisors.
eng::Color BrushForTerrainSaveToTexture::GetColor(const TexturePixels& texture, float su, float sv, float u,
                                                  float v) {
    const float W = static_cast<float>(texture.width);
    const float H = static_cast<float>(texture.height);
    // A negative tiling leaves a negative remainder; it wraps back into the texture.
    int x = static_cast<int>(std::fmod(u * W * su, W));
    int y = static_cast<int>(std::fmod(v * H * sv, H));
    // For example, -16 in a width of 64 becomes 48, while a value already in range comes out
    // unchanged.
    x = ((x % texture.width) + texture.width) % texture.width;
    y = ((y % texture.height) + texture.height) % texture.height;
    return texture.at(x, y);
}

// Save returns this result as its own, so a failed write reaches the caller the same way as a
// missing texture.
bool BrushForTerrainSaveToTexture::SaveTexture(const TexturePixels& texture,
                                               const std::filesystem::path& path, std::string& error) {
    return texture.WritePng(path, error);
}
