// Material documents ("materials/...", a .mat.xml file: colour, texture, shader and named numbers and
// textures) read as the resource loader reads them. What must hold: a document that is refused says
// which file and why; one that reads gives a material whose properties the renderer can use as they
// are: finite colour channels, numbers, tilings and offsets, and a dissolve opacity from 0 to 1.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

bool finite(eng::Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path file = fuzz::scratchFolder("materials") / "Fuzz.mat.xml";
    fuzz::writeFile(file, fuzz::text(data, size));
    std::string error;
    const std::shared_ptr<eng::Material> material = eng::Material::loadFile(file, "materials/Fuzz", error);
    if (!material) {
        if (!error.starts_with(file.string() + ":")) {
            std::fprintf(stderr, "a refused material does not say which file: %s\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    const eng::Color c = material->color;
    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a)) {
        fuzz::fail("a material with a colour channel that is not finite");
    }
    for (const auto& [name, value] : material->floats) {
        if (!std::isfinite(value)) {
            fuzz::fail("a material with a number that is not finite");
        }
    }
    for (const auto& [name, slot] : material->textures) {
        if (!finite(slot.scale) || !finite(slot.offset)) {
            fuzz::fail("a material with a tiling or offset that is not finite");
        }
    }
    const float opacity = material->dissolveOpacity();
    if (!(opacity >= 0 && opacity <= 1)) {
        fuzz::fail("a dissolve opacity outside 0 to 1");
    }
    return 0;
}
