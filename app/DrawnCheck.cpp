#include "app/DrawnCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

Rgb rgbOf(const eng::Color& c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

Rgb pixel(const eng::Picture& screen, int x, int yUp) {
    const std::uint32_t p = screen.rgba(x, screen.height() - 1 - yUp);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string describe(Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The rect within the screen, in whole pixels; empty when nothing of it is on the screen.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the end
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelRect onScreen(const eng::Rect& r, const eng::Picture& screen) {
    return {std::max(0, static_cast<int>(std::ceil(r.xMin()))),
            std::max(0, static_cast<int>(std::ceil(r.yMin()))),
            std::min(screen.width(), static_cast<int>(std::floor(r.xMax()))),
            std::min(screen.height(), static_cast<int>(std::floor(r.yMax())))};
}

// What a see-through image's colour leaves on a pixel, in the blend the UI draws with.
Rgb blend(const eng::Color& colour, float alpha, Rgb behind) {
    auto mix = [alpha](float top, int under) {
        return static_cast<int>(std::lround(std::clamp(top, 0.0f, 1.0f) * 255 * alpha + under * (1 - alpha)));
    };
    return {mix(colour.r, behind.r), mix(colour.g, behind.g), mix(colour.b, behind.b)};
}

constexpr float kOpaque = 0.99f;
// The least change in a channel (of 255) that counts as a see-through image showing on a pixel.
constexpr int kSeeThroughDifference = 12;

// An image shows over at least a quarter of a grid of points inside its rect (labels and rims cover
// the rest): an opaque one its colour, a see-through one its colour blended over what the frame
// without it shows there, counted only where that blend differs from it, so an image that is not
// drawn (or drawn under something else) is told from one that is.
std::string imageCheck(const eng::Picture& screen, const eng::Graphic& image, const PixelRect& area,
                       const eng::Picture* withoutIt) {
    const eng::Color drawn = image.drawnColor();
    const float alpha = image.effectiveAlpha();  // its colour's alpha included
    const bool opaque = alpha >= kOpaque;
    if (!opaque && !withoutIt) {
        return "it lets what is behind it show through, and there is no frame drawn without it to compare";
    }
    const Rgb want = rgbOf(drawn);
    constexpr int kGrid = 7;
    int matches = 0;
    int visible = 0;  // points where a see-through image's blend differs from what is behind it
    Rgb seen;
    Rgb expected = want;
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            const int x = area.x0 + (area.x1 - area.x0) * (2 * i + 1) / (2 * kGrid);
            const int y = area.y0 + (area.y1 - area.y0) * (2 * j + 1) / (2 * kGrid);
            seen = pixel(screen, x, y);
            if (opaque) {
                matches += near(seen, want, 40) ? 1 : 0;
                continue;
            }
            const Rgb behind = pixel(*withoutIt, x, y);
            expected = blend(drawn, alpha, behind);
            if (near(expected, behind, kSeeThroughDifference)) {
                continue;
            }
            ++visible;
            matches += near(seen, expected, 40) && !near(seen, behind, kSeeThroughDifference) ? 1 : 0;
        }
    }
    if (matches * 4 >= kGrid * kGrid) {
        return "";
    }
    if (opaque) {
        return "its colour " + describe(want) + " shows at " + std::to_string(matches) + " of " +
               std::to_string(kGrid * kGrid) + " points of its rect (one of them is " + describe(seen) + ")";
    }
    const std::string colour = "its colour " + describe(want) + " at alpha " +
                               std::to_string(static_cast<int>(std::lround(alpha * 100))) + "%";
    if (visible * 4 < kGrid * kGrid) {
        return colour + " would not show over what is behind it (it differs at " + std::to_string(visible) +
               " of " + std::to_string(kGrid * kGrid) + " points of its rect)";
    }
    return colour + ", blended over what is behind it, shows at " + std::to_string(matches) + " of " +
           std::to_string(kGrid * kGrid) + " points of its rect (one of them is " + describe(seen) +
           ", expected " + describe(expected) + ")";
}

// A text has ink in its lines: pixels near its colour, but not most of them. Letters ink well under a
// fifth of their lines; each glyph's box filled (coverage lost on the way) inks over a quarter.
std::string textCheck(const eng::Picture& screen, const eng::Text& text, const eng::Rect& rect) {
    const eng::TextLayoutResult& layout = text.layout();
    if (layout.lineRects.empty()) {
        return "it lays out no lines";
    }
    const eng::Canvas* canvas = text.canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const Rgb want = rgbOf(text.drawnColor());
    long ink = 0;
    long area = 0;
    for (const eng::Rect& line : layout.lineRects) {
        // Line rects run from the rect's top left, y down, in canvas units.
        const eng::Rect onScreenLine =
            eng::Rect::minMaxRect(rect.xMin() + line.xMin() * scale, rect.yMax() - line.yMax() * scale,
                                  rect.xMin() + line.xMax() * scale, rect.yMax() - line.yMin() * scale);
        const PixelRect p = onScreen(onScreenLine, screen);
        for (int y = p.y0; y < p.y1; ++y) {
            for (int x = p.x0; x < p.x1; ++x) {
                ++area;
                ink += near(pixel(screen, x, y), want, 60) ? 1 : 0;
            }
        }
    }
    if (area == 0) {
        return "its lines are off the screen";
    }
    if (ink < 3) {
        return "no ink of its colour " + describe(want) + " in its lines (" + std::to_string(area) +
               " pixels)";
    }
    if (ink * 4 > area) {
        return "its lines are " + std::to_string(ink * 100 / area) + "% of its colour " + describe(want) +
               ", boxes rather than letters";
    }
    return "";
}

}  // namespace

eng::Graphic* seeThroughImage(const eng::GameObject& object) {
    if (const auto* text = object.GetComponent<eng::Text>(); text && text->isActiveAndEnabled()) {
        return nullptr;
    }
    auto* image = object.GetComponent<eng::Image>();
    if (!image || !image->isActiveAndEnabled()) {
        return nullptr;
    }
    return image->effectiveAlpha() < kOpaque ? image : nullptr;
}

std::string whyNotDrawn(const eng::Picture& screen, const eng::GameObject& object,
                        const eng::Picture* withoutIt) {
    const eng::RectTransform* rect = eng::rectOf(&object);
    if (!rect) {
        return "it has no RectTransform";
    }
    const eng::Rect r = rect->worldRect();
    const PixelRect area = onScreen(r, screen);
    if (area.empty()) {
        return "its rect is off the screen";
    }
    if (const auto* text = object.GetComponent<eng::Text>(); text && text->isActiveAndEnabled()) {
        return textCheck(screen, *text, r);
    }
    if (const auto* image = object.GetComponent<eng::Image>(); image && image->isActiveAndEnabled()) {
        return imageCheck(screen, *image, area, withoutIt);
    }
    return "it has no enabled Image or Text";
}
