#include "engine/render/Picture.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/AtomicWrite.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
std::uint8_t channel(float value) {
    if (!(value > 0)) {  // NaN too
        return 0;
    }
    return static_cast<std::uint8_t>(std::lround(std::min(value, 1.0f) * 255));
}
}  // namespace

std::optional<Picture> Picture::create(int width, int height, Color fill) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Log::warning("picture: a size of " + std::to_string(width) + " x " + std::to_string(height) +
                     " is refused; each side must be from 1 to " + std::to_string(kMaxSide));
        return std::nullopt;
    }
    Picture picture(width, height);
    picture.pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    picture.fill(fill);
    return picture;
}

std::uint32_t Picture::pack(Color c) {
    return static_cast<std::uint32_t>(channel(c.r)) << 24 | static_cast<std::uint32_t>(channel(c.g)) << 16 |
           static_cast<std::uint32_t>(channel(c.b)) << 8 | channel(c.a);
}

void Picture::fill(Color color) {
    const std::uint8_t px[4] = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        std::copy(px, px + 4, pixels_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

std::uint32_t Picture::rgba(int x, int y) const {
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return static_cast<std::uint32_t>(pixels_[at]) << 24 | static_cast<std::uint32_t>(pixels_[at + 1]) << 16 |
           static_cast<std::uint32_t>(pixels_[at + 2]) << 8 | pixels_[at + 3];
}

bool Picture::writePng(const std::filesystem::path& file) const {
    std::string bytes;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, width_, height_, 4, pixels_.data(), width_ * 4)) {
        Log::warning("picture: " + file.string() + " could not be encoded as PNG");
        return false;
    }
    if (!writeFileAtomically(file, bytes)) {
        Log::warning("picture: " + file.string() + " could not be written");
        return false;
    }
    return true;
}

}  // namespace eng
