/*
 * Converts picture files to arrays of float colours and back. Read and WritePng both flip the
 * rows, so an image that is read and written again keeps its orientation.
 */
#include "game/devtools/TexturePixels.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Picture.h"

std::optional<TexturePixels> TexturePixels::Read(const std::filesystem::path& file, std::string& error) {
    auto picture = eng::Picture::readFile(file, error);
    if (!picture) {
        return std::nullopt;
    }
    TexturePixels out{picture->width(), picture->height(), {}};
    // Widening the width first keeps the product from overflowing an int.
    out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Pictures run from the top row down; textures from the bottom up.
            const std::uint32_t p = picture->rgba(x, out.height - 1 - y);
            // Red is in the highest byte and alpha in the lowest: 0xFF8000FF gives red 1, green
            // 128/255, blue 0 and alpha 1.
            out.pixels.push_back(
                {static_cast<float>(p >> 24) / 255.0f, static_cast<float>((p >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((p >> 8) & 0xFF) / 255.0f, static_cast<float>(p & 0xFF) / 255.0f});
        }
    }
    return out;
}

bool TexturePixels::WritePng(const std::filesystem::path& file, std::string& error) const {
    auto picture = eng::Picture::create(width, height);
    if (!picture) {
        error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " cannot be made";
        return false;
    }
    auto channel = [](float c) {
        // Mixed colours can exceed 1, and without the clamp they would not fit a byte. Rounding
        // brings a value from Read back to the byte it came from, where truncating could lose one.
        return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    std::vector<std::uint8_t>& bytes = picture->pixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const eng::Color c = at(x, y);
            // In a picture 2 wide and 3 high, pixel (1, 0) starts at byte (2 * 2 + 1) * 4 = 20, in
            // the last row stored.
            const std::size_t to = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
            bytes[to] = channel(c.r);
            bytes[to + 1] = channel(c.g);
            bytes[to + 2] = channel(c.b);
            bytes[to + 3] = channel(c.a);
        }
    }
    if (!picture->writePng(file)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}
