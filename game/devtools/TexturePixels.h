#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"

// A texture's pixels as float colours, row 0 at the bottom (v = 0) as textures address them, so
// that pixel i lies in column i mod width and row i div width.
struct TexturePixels {
    int width = 0;
    int height = 0;
    std::vector<eng::Color> pixels;

    eng::Color at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // Nothing, with the file and the fault in `error`, for a picture that is missing or does not decode.
    static std::optional<TexturePixels> Read(const std::filesystem::path& file, std::string& error);
    // As PNG, replacing a file there once the new one is whole; false, with `error`, when it cannot.
    bool WritePng(const std::filesystem::path& file, std::string& error) const;
};
