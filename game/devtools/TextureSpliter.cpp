/*
 * Mixes seven pictures of one size into a single PNG, pixel by pixel. Convert loads and checks
 * them all before mixing, so a bad input leaves the output file untouched.
 */
#include "game/devtools/TextureSpliter.h"

#include <optional>
#include <vector>

#include "game/devtools/TexturePixels.h"

bool TextureSpliter::Convert(const std::filesystem::path& output, std::string& error) const {
    // The order is fixed: the references below pick the pictures by their index in this list.
    const std::filesystem::path* files[] = {&mask1, &mask2, &chanalR, &chanalG, &chanalB, &chanal1, &chanal2};
    std::vector<TexturePixels> t;
    for (const std::filesystem::path* file : files) {
        auto read = TexturePixels::Read(*file, error);
        if (!read) {
            return false;
        }
        // Pixels are mixed by index: another size would read past the end or mix unrelated spots.
        if (!t.empty() && (read->width != t[0].width || read->height != t[0].height)) {
            error = file->string() + " is " + std::to_string(read->width) + "x" +
                    std::to_string(read->height) + ", " + mask1.string() + " " + std::to_string(t[0].width) +
                    "x" + std::to_string(t[0].height) + ": the pictures must have one size";
            return false;
        }
        t.push_back(std::move(*read));
    }
    // These are bound only once the vector is complete, since a push_back could move its elements.
    const TexturePixels &m1 = t[0], &m2 = t[1], &r = t[2], &g = t[3], &b = t[4], &c1 = t[5], &c2 = t[6];
    TexturePixels out{m1.width, m1.height, std::vector<eng::Color>(m1.pixels.size())};
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        // With a red of 1 in `r`, 0 in `g` and m2 = (0.5, 0.5, 0), this gives 0.5. If m1 is also
        // (0.5, 0.5, 0) and c1's red is 1, the next step gives 0.5 * 0.5 + 1 * 0.5 = 0.75. The
        // weights are not normalised.
        out.pixels[i] =
            r.pixels[i] * m2.pixels[i].r + g.pixels[i] * m2.pixels[i].g + b.pixels[i] * m2.pixels[i].b;
        out.pixels[i] =
            out.pixels[i] * m1.pixels[i].r + c1.pixels[i] * m1.pixels[i].g + c2.pixels[i] * m1.pixels[i].b;
    }
    return out.WritePng(output, error);
}
