#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace eng {

// A picture in memory: RGBA, 8 bits a channel, rows from the top down.
class Picture {
public:
    // Pictures wider or taller than this are refused: no screen or texture we draw is that large.
    static constexpr int kMaxSide = 16384;

    // A picture filled with `fill`; nothing (and a warning naming the size) for a side below 1 or
    // above kMaxSide.
    static std::optional<Picture> create(int width, int height, Color fill = Color::clear());

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }

    void fill(Color color);
    // The pixel at column x, row y from the top, as 8-bit channels; x and y must be inside.
    std::uint32_t rgba(int x, int y) const;
    // A colour as the 8-bit channels it is stored with, packed 0xRRGGBBAA.
    static std::uint32_t pack(Color color);

    // Reads a PNG file, or any other kind stb_image reads (JPEG, BMP, TGA, GIF's first frame, ...),
    // as RGBA. Nothing, with the file and the fault in `error`, for a file that is missing, empty,
    // truncated or corrupt, or whose sides are above kMaxSide (refused before any pixel is decoded).
    static std::optional<Picture> readFile(const std::filesystem::path& file, std::string& error);
    // The extensions readFile takes, for resolving a resource path; PNG first.
    static std::vector<std::string> extensions();
    // What is drawn for a picture that cannot be read: a loud magenta-and-black checker of
    // kPlaceholderSide pixels, kPlaceholderCell to a square, magenta at the top left.
    static constexpr int kPlaceholderSide = 64;
    static constexpr int kPlaceholderCell = 8;
    static Picture placeholder();

    // Writes the picture as a PNG file, replacing any file there only once the new one is whole.
    // False, with a warning naming the file, when it cannot be written.
    bool writePng(const std::filesystem::path& file) const;
    // The picture encoded as PNG, or as JPEG at `quality` (1 to 100); empty when encoding fails.
    std::vector<std::uint8_t> encodePng() const;
    std::vector<std::uint8_t> encodeJpg(int quality) const;
    // Reads encoded picture bytes as readFile reads a file's; `source` names them in `error`.
    static std::optional<Picture> readBytes(const std::vector<std::uint8_t>& bytes, const std::string& source,
                                            std::string& error);

private:
    static std::optional<Picture> decode(const std::string& bytes, const std::string& source,
                                         std::string& error);
    Picture(int width, int height) : width_(width), height_(height) {}
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace eng
