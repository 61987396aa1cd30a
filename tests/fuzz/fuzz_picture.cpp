// Pictures: read whole (PNG first, or any kind stb_image reads) for textures and screenshots, and by
// their header only for a UI sprite's size, with the sprite's nine-slice border file beside it. The
// first byte gives the length of the border file's text, taken from the front of the rest; what follows
// is the picture. What must hold: a picture refused says which file; one read has sides from 1 to the
// largest we draw and four bytes a pixel; a sprite has the size the whole read finds (none when it
// finds no picture) and four finite borders from 0.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/Picture.h"
#include "tests/fuzz/support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path folder = fuzz::scratchFolder("pictures");
    const std::size_t borderLength = std::min<std::size_t>(fuzz::takeSelector(data, size) % 48, size);
    const fs::path file = folder / "Fuzz.png";
    const fs::path border = folder / "Fuzz.border";
    fuzz::writeFile(file, fuzz::text(data + borderLength, size - borderLength));
    std::error_code ec;
    fs::remove(border, ec);
    if (borderLength > 0) {
        fuzz::writeFile(border, fuzz::text(data, borderLength));
    }

    std::string error;
    const std::optional<eng::Picture> picture = eng::Picture::readFile(file, error);
    if (picture) {
        const int w = picture->width(), h = picture->height();
        if (w < 1 || h < 1 || w > eng::Picture::kMaxSide || h > eng::Picture::kMaxSide) {
            fuzz::fail("a picture with a side outside 1 to the largest drawn");
        }
        if (picture->pixels().size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
            fuzz::fail("a picture without four bytes a pixel");
        }
        (void)picture->rgba(w - 1, h - 1);
    } else if (error.find(file.string()) == std::string::npos) {
        std::fprintf(stderr, "a refused picture does not say which file: %s\n", error.c_str());
        std::abort();
    }

    error.clear();
    const std::shared_ptr<eng::Sprite> sprite = eng::Sprite::loadFile(file, "ui/Fuzz", error);
    if (!sprite) {
        fuzz::fail("a sprite file that is there gives no sprite");
    }
    if (picture && (sprite->width() != picture->width() || sprite->height() != picture->height())) {
        fuzz::fail("a sprite's size is not its picture's");
    }
    if (sprite->width() < 0 || sprite->height() < 0 || (sprite->width() == 0) != (sprite->height() == 0)) {
        fuzz::fail("a sprite with a negative or half size");
    }
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(sprite->border()[i]) || sprite->border()[i] < 0) {
            fuzz::fail("a sprite border that is not a finite number from 0");
        }
    }
    return 0;
}
