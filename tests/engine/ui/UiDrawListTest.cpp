/*
 * Builds small canvases, turns them into a draw list and checks the resulting commands, triangles,
 * colours, clips and glyph pixels against values worked out by hand. A test lays out its objects,
 * runs a frame, calls draw(), and then finds what an object contributed through the source pointer
 * of the commands. The geometry helpers expand a command's indices into triangles first, so it
 * makes no difference to them whether quads share vertices. The list and the atlas belong to the
 * fixture and outlast a single draw: the list is rebuilt in place, while the atlas keeps the
 * glyphs it already holds. Expected positions are screen pixels from the lower left of an 800 x
 * 600 screen, so canvas units have to be multiplied by the canvas scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiBuild.h"

namespace {

using uitest::Placement;

// A rect placed by its lower-left corner from the canvas's lower-left corner, in canvas units.
Placement at(float x, float y, float w, float h) {
    // Both anchors and the pivot sit at (0, 0), which makes the last pair the offset of the rect's
    // lower-left corner from its parent's. Under a parent that is not the canvas, x and y
    // therefore count from that parent's corner.
    return Placement{{0, 0}, {0, 0}, {0, 0}, {w, h}, {x, y}};
}

// The border runs left, bottom, right, top, in sprite pixels; without one the sprite has nothing
// to slice.
std::shared_ptr<eng::Sprite> sprite(int w, int h, const float (&border)[4] = {0, 0, 0, 0}) {
    return eng::Sprite::create(w, h, border);
}

// Fixture with the shared draw list and atlas. GoogleTest makes a new fixture object for each
// test, so pages filled in one test do not reach the next.
class UiDraw : public test::HeadlessTest {
protected:
    // The atlas is made on the first call and then kept for the rest of the test. Tests rely on
    // that: they fill pages through this reference and expect the next draw() to meet the same
    // full pages.
    eng::GlyphAtlas& atlas() {
        if (!atlas_) {
            atlas_.emplace(eng::FontRegistry::shared());
        }
        return *atlas_;
    }

    // Rebuilds the one list and returns a reference to it, so commands and pointers taken from an
    // earlier draw must be looked up again afterwards. Tests that change a property and call this
    // without running a frame also check that the builder reads the current state.
    const eng::UiDrawList& draw() {
        eng::buildUiDrawList(list_, atlas());
        return list_;
    }

    // Keeps list order, which is drawing order. The pointers lead into list_.commands and hold
    // until the next draw().
    std::vector<const eng::UiDrawCommand*> commandsOf(const eng::GameObject* o) const {
        std::vector<const eng::UiDrawCommand*> out;
        for (const eng::UiDrawCommand& c : list_.commands) {
            if (c.source == o) {
                out.push_back(&c);
            }
        }
        return out;
    }

    // Expects exactly one command for the object. The check is not fatal, so on an empty result it
    // hands back a blank command and the caller's own checks still run; the blank is static
    // because a reference to it leaves the function.
    const eng::UiDrawCommand& only(const eng::GameObject* o) const {
        const auto commands = commandsOf(o);
        EXPECT_EQ(commands.size(), 1u) << o->name();
        static const eng::UiDrawCommand kNone;
        return commands.empty() ? kNone : *commands.front();
    }

    // Follows the indices, so a corner shared by two triangles appears twice and a quad yields six
    // entries. The at() calls throw on an index outside the list, which fails the test instead of
    // reading stray memory.
    std::vector<eng::UiVertex> verticesOf(const eng::UiDrawCommand& c) const {
        std::vector<eng::UiVertex> out;
        for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
            out.push_back(list_.vertices.at(list_.indices.at(i)));
        }
        return out;
    }

    // Adds up half the absolute cross product of two sides for each triangle. The absolute value
    // makes the winding irrelevant, and overlapping triangles count twice, so a matching total
    // also speaks against overlaps.
    float areaOf(const eng::UiDrawCommand& c) const {
        const auto v = verticesOf(c);
        float area = 0;
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            const eng::Vector2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
            area += std::abs(a.x * b.y - a.y * b.x) / 2;
        }
        return area;
    }

    // A point is in a triangle when it lies on the same side of its three edges; both signs are
    // accepted because the winding may be either. A point exactly on an edge counts as covered, so
    // points meant to be outside must keep clear of the shape's border.
    bool covers(const eng::UiDrawCommand& c, eng::Vector2 p) const {
        const auto v = verticesOf(c);
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            auto side = [&](eng::Vector2 a, eng::Vector2 b) {
                return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            };
            const float d0 = side(v[i].position, v[i + 1].position),
                        d1 = side(v[i + 1].position, v[i + 2].position),
                        d2 = side(v[i + 2].position, v[i].position);
            if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) {
                return true;
            }
        }
        return false;
    }

    // The distinct x (or y) positions of a command's vertices, in order, to a thousandth.
    std::vector<float> edges(const eng::UiDrawCommand& c, bool vertical) const {
        std::vector<float> out;
        for (const eng::UiVertex& v : verticesOf(c)) {
            out.push_back(vertical ? v.position.y : v.position.x);
        }
        // Sorting has to come first, as std::unique compares neighbours only.
        std::sort(out.begin(), out.end());
        out.erase(
            std::unique(out.begin(), out.end(), [](float a, float b) { return std::abs(a - b) < 1e-3f; }),
            out.end());
        // Rounding after the merge lets callers compare with plain literals: 419.99997 becomes
        // 420.
        for (float& x : out) {
            x = std::round(x * 1000) / 1000;
        }
        return out;
    }

    // Each glyph quad of a text's commands: its screen rect and the largest coverage under its uv.
    struct GlyphQuad {
        eng::Rect screen;
        int ink = 0;
        int page = 0;
    };
    // Reads the atlas pages as they are now, so it has to follow the draw() whose list it
    // inspects, before anything else is added to the atlas. The screen rect is spanned by two
    // opposite corners and is a true bound only for text that is not turned.
    std::vector<GlyphQuad> glyphQuads(const eng::GameObject* o) {
        std::vector<GlyphQuad> out;
        for (const eng::UiDrawCommand* c : commandsOf(o)) {
            EXPECT_EQ(c->texture.kind, eng::UiTexture::Kind::Glyphs);
            const auto v = verticesOf(*c);
            for (std::size_t q = 0; q + 5 < v.size(); q += 6) {
                // Two triangles: lower left, lower right, upper right; lower left, upper right, upper left.
                const eng::UiVertex& lo = v[q];
                const eng::UiVertex& hi = v[q + 2];
                GlyphQuad quad;
                quad.page = c->texture.page;
                quad.screen =
                    eng::Rect::minMaxRect(lo.position.x, lo.position.y, hi.position.x, hi.position.y);
                const auto& pixels = atlas().pagePixels(c->texture.page);
                const int size = eng::GlyphAtlas::kPageSize;
                // v grows downwards in the page, so the quad's upper corner has the smaller v and
                // the loop starts there. The ink found is the highest coverage value in the
                // glyph's cell; 0 means the uv points at blank pixels.
                for (int y = static_cast<int>(hi.uv.y * size); y < static_cast<int>(lo.uv.y * size); ++y) {
                    for (int x = static_cast<int>(lo.uv.x * size); x < static_cast<int>(hi.uv.x * size);
                         ++x) {
                        // A page without pixels leaves the ink at 0, so a caller's ink check
                        // reports it rather than at() throwing.
                        if (!pixels.empty()) {
                            quad.ink =
                                std::max<int>(quad.ink, pixels.at(static_cast<std::size_t>(y * size + x)));
                        }
                    }
                }
                out.push_back(quad);
            }
        }
        return out;
    }

    // The font size is in canvas units: 24 on a canvas at scale 2 is drawn with 48-pixel glyphs.
    eng::Text* text(eng::GameObject* parent, const std::string& name, const Placement& p,
                    const std::string& value, int fontSize = 24) {
        auto* t = uitest::rect(parent, name, p)->AddComponent<eng::Text>();
        t->fontSize = fontSize;
        t->setText(value);
        return t;
    }

private:
    std::optional<eng::GlyphAtlas> atlas_;
    eng::UiDrawList list_;
};

// Checks position, size, colour and uv of plain images, including a child with its own scale and a
// sprite that keeps its aspect.
TEST_F(UiDraw, ASimpleImageCoversItsRectAtTheCanvasScale) {
    eng::GameObject* canvas = uitest::canvas(engine());
    canvas->GetComponent<eng::Canvas>()->constantScaleFactor = 2;
    // Pivot at the lower left, 10 x 20 units right of and above the canvas's centre.
    eng::GameObject* icon =
        uitest::imageRect(canvas, "Icon", Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {10, 20}});
    icon->GetComponent<eng::Image>()->color = eng::Color(1, 0.5f, 0.25f, 1);
    eng::GameObject* half = uitest::imageRect(icon, "Half", at(0, 0, 40, 40));
    half->transform()->setLocalScale({0.5f, 0.5f, 1});
    // A 2:1 sprite in a square keeps its aspect, centred.
    eng::GameObject* wide = uitest::imageRect(
        canvas, "Wide", Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, -100}});
    auto* wideImage = wide->GetComponent<eng::Image>();
    wideImage->sprite = sprite(200, 100);
    wideImage->preserveAspect = true;
    frames(1);
    const eng::UiDrawList& list = draw();
    EXPECT_EQ(list.screenWidth, 800);
    EXPECT_EQ(list.screenHeight, 600);

    const eng::UiDrawCommand& c = only(icon);
    EXPECT_EQ(c.texture.kind, eng::UiTexture::Kind::White);
    EXPECT_FALSE(c.clip);
    ASSERT_EQ(c.indexCount, 6u);
    // The centre of the screen is (400, 300). At scale 2 the offset (10, 20) puts the corner at
    // (420, 340), and 100 x 50 units become 200 x 100 pixels, up to (620, 440).
    EXPECT_EQ(edges(c, false), (std::vector<float>{420, 620}));
    EXPECT_EQ(edges(c, true), (std::vector<float>{340, 440}));
    for (const eng::UiVertex& v : verticesOf(c)) {
        EXPECT_EQ(v.color, eng::Color(1, 0.5f, 0.25f, 1));
        // The picture's top row is at the rect's top.
        EXPECT_EQ(v.uv, eng::Vector2(v.position.x == 420 ? 0.0f : 1.0f, v.position.y == 440 ? 0.0f : 1.0f));
    }
    // 40 units times the canvas scale 2 times the local scale 0.5 give 40 pixels, from the
    // parent's corner at 420.
    EXPECT_EQ(edges(only(half), false), (std::vector<float>{420, 460})) << "a local scale of a half";
    EXPECT_EQ(edges(only(half), true), (std::vector<float>{340, 380}));

    const eng::UiDrawCommand& w = only(wide);
    EXPECT_EQ(w.texture.kind, eng::UiTexture::Kind::Sprite);
    EXPECT_EQ(w.texture.sprite, wideImage->sprite);
    // The rect is 200 x 200 pixels around (400, 100). A 2:1 sprite fills its width, 300 to 500,
    // and half its height, 100 pixels centred on 100, so 50 to 150.
    EXPECT_EQ(edges(w, false), (std::vector<float>{300, 500}));
    EXPECT_EQ(edges(w, true), (std::vector<float>{50, 150}));
}

// Borders left 10, bottom 20, right 30, top 40 of a 100 x 100 sprite, on a canvas at scale 2.
TEST_F(UiDraw, ASlicedImageKeepsItsBordersAndShrinksThemWhenTheyDoNotFit) {
    eng::GameObject* canvas = uitest::canvas(engine());
    canvas->GetComponent<eng::Canvas>()->constantScaleFactor = 2;
    const auto framed = sprite(100, 100, {10, 20, 30, 40});
    // The rect's corner lands at (20, 20) on screen for both sizes, so the edges below differ by
    // size and borders alone.
    auto slice = [&](const char* name, float w, float h) {
        eng::GameObject* o = uitest::imageRect(canvas, name, at(10, 10, w, h));
        auto* image = o->GetComponent<eng::Image>();
        image->sprite = framed;
        image->type = eng::ImageType::Sliced;
        return o;
    };
    eng::GameObject* large = slice("Large", 200, 150);
    eng::GameObject* small = slice("Small", 20, 30);
    frames(1);
    draw();

    const eng::UiDrawCommand& l = only(large);
    EXPECT_EQ(l.indexCount, 9u * 6u);
    // Across: 20, plus a left border of 10 x 2, is 40; the right end 20 + 400 = 420, less 30 x 2,
    // is 360. Upwards: 20 + 20 x 2 = 60, and 320 - 40 x 2 = 240. Four edges each way bound nine
    // quads.
    EXPECT_EQ(edges(l, false), (std::vector<float>{20, 40, 360, 420}));
    EXPECT_EQ(edges(l, true), (std::vector<float>{20, 60, 240, 320}));
    EXPECT_FLOAT_EQ(areaOf(l), 400 * 300);
    // The lower-left corner quad shows the sprite's lower-left corner: u to 0.1, v from 0.8 down.
    for (const eng::UiVertex& v : verticesOf(l)) {
        // Up to four of the nine quads meet at this point, and whichever of them a vertex belongs
        // to, the uv has to agree, or the picture would jump at the border.
        if (v.position == eng::Vector2(40, 60)) {
            EXPECT_NEAR(v.uv.x, 0.1f, 1e-6);
            EXPECT_NEAR(v.uv.y, 0.8f, 1e-6);
        }
    }

    // 40 wide and 60 tall on screen: borders of 20 + 60 and 40 + 80 pixels are halved; the middle goes.
    const eng::UiDrawCommand& s = only(small);
    // The halved borders of 10 and 30 pixels meet at 20 + 10 = 30, and those of 20 and 40 meet at
    // 20 + 20 = 40. Three edges per axis instead of four show that no middle is left.
    EXPECT_EQ(edges(s, false), (std::vector<float>{20, 30, 60}));
    EXPECT_EQ(edges(s, true), (std::vector<float>{20, 40, 80}));
    EXPECT_FLOAT_EQ(areaOf(s), 40 * 60);
}

// The canvas scale is 1 here, so a 40 x 40 sprite gives 40-pixel tiles. A width of 100 needs two
// whole tiles and one of 20 pixels, a height of 50 one whole tile and one of 10.
TEST_F(UiDraw, ATiledImageRepeatsItsSpriteAndCutsTheLastTile) {
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* o = uitest::imageRect(canvas, "Floor", at(0, 0, 100, 50));
    auto* image = o->GetComponent<eng::Image>();
    image->sprite = sprite(40, 40);
    image->type = eng::ImageType::Tiled;
    frames(1);
    draw();
    const eng::UiDrawCommand& c = only(o);
    EXPECT_EQ(c.indexCount, 6u * 6u) << "three by two tiles";
    EXPECT_EQ(edges(c, false), (std::vector<float>{0, 40, 80, 100}));
    EXPECT_EQ(edges(c, true), (std::vector<float>{0, 40, 50}));
    for (const eng::UiVertex& v : verticesOf(c)) {
        // The last tile is cut, not squeezed: 20 of 40 pixels across end at u = 0.5, and 10 of 40
        // upwards end at v = 1 - 0.25 = 0.75.
        if (v.position == eng::Vector2(100, 50)) {
            EXPECT_NEAR(v.uv.x, 0.5f, 1e-6) << "half of the last tile's width";
            EXPECT_NEAR(v.uv.y, 0.75f, 1e-6) << "a quarter of its height, from the bottom";
        }
    }
}

// One filled image and the shape expected of it. An area of exactly 0 stands for no command at
// all, not for an empty one.
struct FillCase {
    const char* what;
    eng::FillMethod method;
    // The meaning depends on the method: 1 is the right side for a horizontal fill, the top for a
    // vertical one and the left for a radial 180.
    int origin;
    bool clockwise;
    float amount;
    float area;  // of the 100 x 100 rect
    // Points that must and must not be covered, which tell apart shapes of equal area. For the
    // radial 180 quarter they straddle the line from (50, 0) to (0, 100): at height 90 it passes x
    // = 5, so (3, 90) is inside and (8, 90) is outside.
    std::vector<eng::Vector2> inside, outside;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FillCase; a failing case is then reported by its description instead of its raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.what;
}

// Adds GetParam() to the fixture, so the filled cases can use the same drawing and geometry
// helpers.
class UiDrawFill : public UiDraw, public ::testing::WithParamInterface<FillCase> {};

// The rect starts at the screen's corner and is 100 pixels wide and high at scale 1, so a position
// divided by 100 is directly the share of the rect.
TEST_P(UiDrawFill, CoversTheShareOfItsRectThatItsAmountAsks) {
    const FillCase& c = GetParam();
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* o = uitest::imageRect(canvas, "Bar", at(0, 0, 100, 100));
    auto* image = o->GetComponent<eng::Image>();
    image->sprite = sprite(64, 64);
    image->type = eng::ImageType::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->setFillAmount(c.amount);
    frames(1);
    draw();
    const auto commands = commandsOf(o);
    // Returns early because there is no command to measure; a builder that emitted one with no
    // triangles would fail here.
    if (c.area == 0) {
        EXPECT_TRUE(commands.empty());
        return;
    }
    ASSERT_EQ(commands.size(), 1u);
    // The area shows how much is filled and the points below show where. Half a pixel of slack out
    // of 10000 covers rounding in the slanted cuts.
    EXPECT_NEAR(areaOf(*commands[0]), c.area * 100 * 100, 0.5f);
    for (eng::Vector2 p : c.inside) {
        EXPECT_TRUE(covers(*commands[0], p)) << p.x << ", " << p.y;
    }
    for (eng::Vector2 p : c.outside) {
        EXPECT_FALSE(covers(*commands[0], p)) << p.x << ", " << p.y;
    }
    // The picture goes with the shape: each vertex's uv is its place in the rect.
    for (const eng::UiVertex& v : verticesOf(*commands[0])) {
        // u follows x, while v runs from the top down: the point (0, 100) has uv (0, 0). A fill
        // that squeezed the whole picture into the filled part would fail this.
        EXPECT_NEAR(v.uv.x, v.position.x / 100, 1e-5);
        EXPECT_NEAR(v.uv.y, 1 - v.position.y / 100, 1e-5);
    }
}

using FM = eng::FillMethod;
const float kRadial90Quarter = 0.5f * std::tan(22.5f * 3.14159265f / 180);

// Each case's points are in the rect's pixels, from its lower left.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, UiDrawFill,
    ::testing::Values(
        FillCase{"horizontal, nothing", FM::Horizontal, 0, true, 0, 0, {}, {}},
        FillCase{"horizontal from the left, a quarter", FM::Horizontal, 0, true, 0.25f, 0.25f, {{10, 50}}, {{40, 50}}},
        FillCase{"horizontal from the right, a quarter", FM::Horizontal, 1, true, 0.25f, 0.25f, {{90, 50}}, {{60, 50}}},
        FillCase{"horizontal, whole", FM::Horizontal, 0, true, 1, 1, {{1, 1}, {99, 99}}, {}},
        FillCase{"vertical from the top, a quarter", FM::Vertical, 1, true, 0.25f, 0.25f, {{50, 90}}, {{50, 60}}},
        FillCase{"radial 90 from the lower left, nothing", FM::Radial90, 0, true, 0, 0, {}, {}},
        FillCase{"radial 90 from the lower left clockwise, a quarter", FM::Radial90, 0, true, 0.25f,
                 kRadial90Quarter, {{5, 90}}, {{90, 5}, {50, 50}}},
        FillCase{"radial 90 from the lower left counter-clockwise, a quarter", FM::Radial90, 0, false, 0.25f,
                 kRadial90Quarter, {{90, 5}}, {{5, 90}}},
        FillCase{"radial 90 from the top right clockwise, a quarter", FM::Radial90, 2, true, 0.25f,
                 kRadial90Quarter, {{95, 10}}, {{10, 95}}},
        FillCase{"radial 90, whole", FM::Radial90, 0, true, 1, 1, {{99, 1}, {1, 99}}, {}},
        FillCase{"radial 180 from the bottom clockwise, a quarter", FM::Radial180, 0, true, 0.25f, 0.25f,
                 {{10, 50}, {3, 90}}, {{40, 50}, {90, 50}, {8, 90}}},
        FillCase{"radial 180 from the left counter-clockwise, a half", FM::Radial180, 1, false, 0.5f, 0.5f,
                 {{50, 10}, {90, 45}}, {{50, 90}}},
        FillCase{"radial 360 from the bottom, nothing", FM::Radial360, 0, true, 0, 0, {}, {}},
        FillCase{"radial 360 from the bottom clockwise, a quarter", FM::Radial360, 0, true, 0.25f, 0.25f,
                 {{25, 25}}, {{75, 25}, {25, 75}}},
        FillCase{"radial 360 from the top counter-clockwise, a quarter", FM::Radial360, 2, false, 0.25f, 0.25f,
                 {{25, 75}}, {{75, 75}, {25, 25}}},
        FillCase{"radial 360 from the bottom clockwise, three quarters", FM::Radial360, 0, true, 0.75f, 0.75f,
                 {{25, 25}, {25, 75}, {75, 75}}, {{75, 25}}},
        FillCase{"radial 360, whole", FM::Radial360, 0, true, 1, 1, {{1, 1}, {99, 99}}, {}}));
// clang-format on

TEST_F(UiDraw, CanvasGroupsMultiplyTheAlphaAndHideWhatTheyZero) {
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* panel = uitest::rect(canvas, "Panel", at(0, 0, 400, 400));
    panel->AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
    eng::GameObject* icon = uitest::imageRect(panel, "Icon", at(0, 0, 50, 50));
    icon->GetComponent<eng::Image>()->color = eng::Color(1, 1, 1, 0.8f);
    eng::GameObject* faded = uitest::rect(panel, "Faded", at(100, 0, 50, 50));
    faded->AddComponent<eng::CanvasGroup>()->alpha = 0;
    eng::GameObject* under = uitest::imageRect(faded, "Under", at(0, 0, 50, 50));
    frames(1);
    draw();
    for (const eng::UiVertex& v : verticesOf(only(icon))) {
        // The image's own alpha of 0.8 times the panel's 0.5. The group changes the vertex
        // colours, not the image.
        EXPECT_FLOAT_EQ(v.color.a, 0.4f);
    }
    EXPECT_TRUE(commandsOf(under).empty());
    // A group that ignores its parents shows again.
    faded->GetComponent<eng::CanvasGroup>()->ignoreParentGroups = true;
    faded->GetComponent<eng::CanvasGroup>()->alpha = 0.25f;
    draw();
    // 0.25 from its own group alone; with the panel's 0.5 multiplied in, it would be 0.125.
    EXPECT_FLOAT_EQ(verticesOf(only(under)).at(0).color.a, 0.25f);
}

// Covers the separate reasons for which a graphic gives no command, with two counterexamples that
// must still draw: a child of a disabled image and an image partly on the screen.
TEST_F(UiDraw, InactiveDisabledInvisibleAndOffScreenGraphicsAreLeftOut) {
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* hidden = uitest::imageRect(canvas, "Hidden", at(0, 0, 50, 50));
    eng::GameObject* underHidden = uitest::imageRect(hidden, "UnderHidden", at(0, 0, 50, 50));
    hidden->SetActive(false);
    eng::GameObject* off = uitest::imageRect(canvas, "Off", at(0, 0, 50, 50));
    off->GetComponent<eng::Image>()->setEnabled(false);
    eng::GameObject* underOff = uitest::imageRect(off, "UnderOff", at(0, 0, 50, 50));
    eng::GameObject* clear = uitest::imageRect(canvas, "Clear", at(0, 0, 50, 50));
    clear->GetComponent<eng::Image>()->color = eng::Color(1, 1, 1, 0);
    // Starts at x = 900, past the 800-pixel width, whereas the next one spans 780 to 830 and 580
    // to 630 and so overlaps the top right corner of the screen.
    eng::GameObject* away = uitest::imageRect(canvas, "Away", at(900, 100, 50, 50));
    eng::GameObject* edge = uitest::imageRect(canvas, "Edge", at(780, 580, 50, 50));
    // Spans x from -300 to -100, so a text, too, is dropped when it lies wholly off the screen.
    eng::GameObject* far = text(canvas, "Far", at(-300, 0, 200, 50), "Far away")->gameObject();
    frames(1);
    draw();
    for (const eng::GameObject* o : {hidden, underHidden, off, clear, away, far}) {
        EXPECT_TRUE(commandsOf(o).empty()) << o->name();
    }
    EXPECT_EQ(commandsOf(underOff).size(), 1u) << "a disabled graphic does not hide its children";
    EXPECT_EQ(commandsOf(edge).size(), 1u) << "partly on screen";

    // A canvas switched off, and a world-space one, draw nothing.
    canvas->GetComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
    EXPECT_TRUE(draw().empty());
    canvas->GetComponent<eng::Canvas>()->renderMode = eng::RenderMode::ScreenSpaceCamera;
    // Shows that the empty list before it came from the render mode, and that the graphics come
    // back once the mode is a screen-space one again.
    EXPECT_FALSE(draw().empty());
    canvas->GetComponent<eng::Canvas>()->setEnabled(false);
    EXPECT_TRUE(draw().empty());
}

// A mask's rect reaches its descendants as the clip of their commands. Nested masks intersect, and
// a graphic wholly outside the result gets no command.
TEST_F(UiDraw, MasksClipWhatIsBelowThemButNotThemselves) {
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* view = uitest::imageRect(canvas, "View", at(100, 100, 200, 200));
    view->AddComponent<eng::RectMask2D>();
    eng::GameObject* item = uitest::imageRect(view, "Item", at(150, 150, 100, 100));
    eng::GameObject* gone = uitest::imageRect(view, "Gone", at(300, 0, 50, 50));
    // A mask that hides its own graphic, inside the first: the clip is where both overlap.
    eng::GameObject* inner = uitest::imageRect(view, "Inner", at(100, 100, 200, 200));
    inner->AddComponent<eng::Mask>()->showMaskGraphic = false;
    eng::GameObject* deep = uitest::imageRect(inner, "Deep", at(0, 0, 50, 50));
    frames(1);
    draw();
    EXPECT_FALSE(only(view).clip);
    ASSERT_TRUE(only(item).clip);
    // The item spans 250 to 350 and sticks out of the mask, which ends at 300. The clip is the
    // mask's full rect, not the visible part of the item.
    EXPECT_EQ(*only(item).clip, eng::Rect(100, 100, 200, 200));
    EXPECT_TRUE(commandsOf(gone).empty()) << "wholly outside its mask";
    EXPECT_TRUE(commandsOf(inner).empty());
    ASSERT_TRUE(only(deep).clip);
    // The inner mask covers 200 to 400 and the outer 100 to 300 on both axes, so they share 200 to
    // 300, a 100 x 100 rect at (200, 200).
    EXPECT_EQ(*only(deep).clip, eng::Rect(200, 200, 100, 100));

    // A mask switched off clips nothing.
    view->GetComponent<eng::RectMask2D>()->setEnabled(false);
    draw();
    EXPECT_FALSE(only(item).clip);
    // At x = 400 it was outside the mask, but it is well inside the screen, so without the mask it
    // draws.
    EXPECT_EQ(commandsOf(gone).size(), 1u);
}

TEST_F(UiDraw, CanvasesDrawInSortOrderAndTheirGraphicsInHierarchyOrder) {
    // The last argument is the sorting order. This canvas is created before the one with order 1,
    // so creation order alone would give the wrong result.
    eng::GameObject* front = uitest::canvas(engine(), "Front", 800, 600, 5);
    eng::GameObject* a1 = uitest::imageRect(front, "A1", at(0, 0, 50, 50));
    eng::GameObject* a1a = uitest::imageRect(a1, "A1a", at(0, 0, 50, 50));
    // A nested canvas that keeps its parent's sorting is drawn in its place; one that sorts on its
    // own is drawn at its own order.
    eng::GameObject* inlined = uitest::rect(front, "Inlined", uitest::kStretch);
    inlined->AddComponent<eng::Canvas>();
    eng::GameObject* m1 = uitest::imageRect(inlined, "M1", at(0, 0, 50, 50));
    eng::GameObject* popup = uitest::rect(front, "Popup", uitest::kStretch);
    auto* popupCanvas = popup->AddComponent<eng::Canvas>();
    popupCanvas->overrideSorting = true;
    popupCanvas->sortingOrder = 10;
    eng::GameObject* n1 = uitest::imageRect(popup, "N1", at(0, 0, 50, 50));
    eng::GameObject* a2 = uitest::imageRect(front, "A2", at(0, 0, 50, 50));
    eng::GameObject* back = uitest::canvas(engine(), "Back", 800, 600, 1);
    eng::GameObject* b1 = uitest::imageRect(back, "B1", at(0, 0, 50, 50));
    frames(1);
    draw();
    std::vector<const eng::GameObject*> order;
    for (const eng::UiDrawCommand& c : draw().commands) {
        order.push_back(c.source);
    }
    // Order 1 comes first, then order 5 with a parent before its child and siblings as they were
    // added, then the popup at 10. The popup's image comes after A2 although the popup precedes A2
    // in the hierarchy.
    EXPECT_EQ(order, (std::vector<const eng::GameObject*>{b1, a1, a1a, m1, a2, n1}));

    popupCanvas->sortingOrder = 0;
    order.clear();
    for (const eng::UiDrawCommand& c : draw().commands) {
        order.push_back(c.source);
    }
    // With order 0 the popup goes behind both root canvases, even though its parent is the front
    // one.
    EXPECT_EQ(order, (std::vector<const eng::GameObject*>{n1, b1, a1, a1a, m1, a2}));
}

// Latin, Thai and Korean texts: one quad per inked glyph, on whole pixels, over ink in the atlas.
TEST_F(UiDraw, TextsDrawTheirGlyphsFromTheAtlas) {
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::Text* latin = text(canvas, "Latin", at(50, 100, 300, 60), "Hello");
    eng::Text* thai = text(canvas, "Thai", at(50, 300, 300, 60), "ภาษาไทย");
    eng::Text* korean = text(canvas, "Korean", at(50, 400, 300, 60), "한국어");
    frames(1);
    draw();
    for (eng::Text* t : {latin, thai, korean}) {
        const auto quads = glyphQuads(t->gameObject());
        // None of the three texts has a space, so the number of quads can be compared directly
        // with the number of laid out glyphs.
        EXPECT_EQ(quads.size(), t->layout().glyphs.size()) << t->text();
        const eng::Rect rect = uitest::worldRect(t->gameObject());
        for (const GlyphQuad& q : quads) {
            // Ink shows that the uv leads to a drawn glyph and not to an empty part of the page.
            EXPECT_GT(q.ink, 100) << t->text();
            // The left and top edges lie on whole pixels, which keeps the bitmap aligned with the
            // screen's pixels.
            EXPECT_EQ(q.screen.x, std::round(q.screen.x));
            EXPECT_EQ(q.screen.yMax(), std::round(q.screen.yMax()));
            // Below the rect's top, within its left part.
            EXPECT_LE(q.screen.yMax(), rect.yMax() + 1) << t->text();
            EXPECT_GE(q.screen.x, rect.x - 2) << t->text();
            EXPECT_LT(q.screen.xMax(), rect.xMax()) << t->text();
        }
    }
    // At twice the scale (the label now at 100, 200 on screen), the glyphs are rendered twice as large.
    const float tall = glyphQuads(latin->gameObject()).at(0).screen.height;
    EXPECT_NEAR(tall, 17, 2) << "a capital of a 24-pixel font";
    canvas->GetComponent<eng::Canvas>()->constantScaleFactor = 2;
    draw();
    EXPECT_NEAR(glyphQuads(latin->gameObject()).at(0).screen.height, 2 * tall, 2);
    // Past the atlas's largest size the bitmap is stretched: twice the font is still twice as tall.
    latin->verticalOverflow = eng::VerticalWrapMode::Overflow;
    latin->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    latin->fontSize = 100;  // 200 pixels at this scale
    draw();
    const float within = glyphQuads(latin->gameObject()).at(0).screen.height;
    latin->fontSize = 200;  // 400 pixels, above GlyphAtlas::kMaxPixelSize
    draw();
    // The height has to follow the font size across the limit. If the size were merely capped, the
    // quad would stop growing and fall short of twice the earlier height.
    EXPECT_NEAR(glyphQuads(latin->gameObject()).at(0).screen.height, 2 * within, 4);
}

// A turn about z turns an image's corners about its pivot, a turned parent turns its children about
// its own pivot, and a turned button is hit where it is drawn.
TEST_F(UiDraw, TurnedRectsDrawAndAreHitTurnedAboutTheirPivots) {
    eng::GameObject* canvas = uitest::canvas(engine());
    // 100 x 40 with its pivot at its left quarter, at (400, 300).
    eng::GameObject* bar = uitest::imageRect(
        canvas, "Bar", Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.5f}, {100, 40}, {0, 0}});
    // A 20 x 20 child whose centre is 50 right of the bar's pivot.
    eng::GameObject* dot = uitest::imageRect(
        bar, "Dot", Placement{{0.25f, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {20, 20}, {50, 0}});
    frames(1);
    draw();
    const std::vector<eng::Vector2> flat{{375, 280}, {475, 280}, {475, 320}, {375, 320}};
    // Gives the corners in the order lower left, lower right, upper right, upper left, as seen
    // before any turn. An unexpected vertex count gives an empty vector, so callers check the size
    // before indexing.
    auto corners = [&](const eng::GameObject* o) {
        const auto v = verticesOf(only(o));
        // Two triangles of a quad: lower left, lower right, upper right; lower left, upper right, upper left.
        return v.size() == 6
                   ? std::vector<eng::Vector2>{v[0].position, v[1].position, v[2].position, v[5].position}
                   : std::vector<eng::Vector2>{};
    };
    // Compared exactly, since without a turn no rounding is expected; the turned corners below get
    // a tolerance for the sine and cosine.
    EXPECT_EQ(corners(bar), flat) << "unturned, exactly as before";

    bar->transform()->setLocalRotation(eng::Quaternion::euler(0, 0, 90));
    draw();
    // A quarter turn counter-clockwise about (400, 300): (x, y) goes to (400 - (y - 300), 300 + (x - 400)).
    const std::vector<eng::Vector2> turned{{420, 275}, {420, 375}, {380, 375}, {380, 275}};
    const auto got = corners(bar);
    ASSERT_EQ(got.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, turned[i].x, 1e-3f) << i;
        EXPECT_NEAR(got[i].y, turned[i].y, 1e-3f) << i;
        // The picture turns with its corners.
        EXPECT_EQ(verticesOf(only(bar))[i < 3 ? i : 5].uv,
                  (std::vector<eng::Vector2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}})[i]);
    }
    // The child turns about the bar's pivot: its centre moves from (450, 300) to (400, 350).
    const eng::Rect dotRect = uitest::worldRect(dot);
    EXPECT_NEAR(dotRect.center().x, 400, 1e-3f);
    EXPECT_NEAR(dotRect.center().y, 350, 1e-3f);
    EXPECT_TRUE(covers(only(dot), {400, 350}));
    // The turned bar and its child lie around x = 400, so the child's old centre must now be
    // empty.
    EXPECT_FALSE(covers(only(dot), {450, 300}));
    // Hits follow the drawing: above the pivot, not where the bar lay flat.
    const auto* image = bar->GetComponent<eng::Image>();
    // (400, 370) is inside the turned bar, which spans 275 to 375 upwards, but above the flat one,
    // which ended at 320. (470, 300) is the reverse: inside the flat bar and right of the turned
    // one.
    EXPECT_TRUE(image->hitBy({400, 370}));
    EXPECT_FALSE(image->hitBy({470, 300}));
    EXPECT_TRUE(dot->GetComponent<eng::Image>()->hitBy({400, 355}));

    // The child's own turn adds to its parent's: an eighth of a turn more about its centre.
    dot->transform()->setLocalRotation(eng::Quaternion::euler(0, 0, 45));
    draw();
    const auto d = corners(dot);
    ASSERT_EQ(d.size(), 4u);
    // The corner lies (-10, -10) from the centre, at 225 degrees and a distance of 10 times the
    // root of 2. Another 135 degrees make a full 360, so it ends up straight to the right of the
    // centre at (400, 350).
    EXPECT_NEAR(d[0].x, 400 + 10 * std::sqrt(2.0f), 1e-3f) << "lower left, turned 135 degrees in all";
    EXPECT_NEAR(d[0].y, 350, 1e-3f);
    EXPECT_NEAR(uitest::worldRect(dot).width, 20 * std::sqrt(2.0f), 1e-3f) << "bounds of the turned corners";

    // A sliced and a filled image and a text turn too: all their vertices stay inside the turned rect.
    bar->GetComponent<eng::Image>()->sprite = sprite(40, 40, {10, 10, 10, 10});
    bar->GetComponent<eng::Image>()->type = eng::ImageType::Sliced;
    eng::Text* label = text(bar, "Label", uitest::kStretch, "Turn", 20);
    draw();
    // The borders of 10 + 10 fit into 100 x 40, so the nine quads with six indices each are
    // complete.
    EXPECT_EQ(only(bar).indexCount, 54u);
    for (const eng::UiVertex& v : verticesOf(only(bar))) {
        EXPECT_GE(v.position.x, 380 - 1e-3f);
        EXPECT_LE(v.position.x, 420 + 1e-3f);
        EXPECT_GE(v.position.y, 275 - 1e-3f);
        EXPECT_LE(v.position.y, 375 + 1e-3f);
    }
    const auto quads = glyphQuads(label->gameObject());
    ASSERT_FALSE(quads.empty());
    for (const eng::UiDrawCommand* c : commandsOf(label->gameObject())) {
        for (const eng::UiVertex& v : verticesOf(*c)) {
            EXPECT_GE(v.position.x, 380 - 1) << "glyphs read bottom to top along the turned bar";
            EXPECT_LE(v.position.x, 420 + 1);
        }
    }
    // The first glyph's baseline runs up the screen: its lower-left to lower-right corner points up.
    const auto glyph = verticesOf(*commandsOf(label->gameObject()).front());
    // The text's own left-to-right direction now points up the screen: the two lower corners share
    // an x, and the second one is higher.
    EXPECT_NEAR(glyph[1].position.x, glyph[0].position.x, 1e-3f);
    EXPECT_GT(glyph[1].position.y, glyph[0].position.y);
}

// Checks which colours multiply: a glyph takes its tag's colour or else the text's, then the tint
// set by CrossFadeColor and the alpha of the groups above.
TEST_F(UiDraw, TextColoursAreTheGlyphsTintedAndFadedByTheirGroups) {
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* panel = uitest::rect(canvas, "Panel", at(0, 0, 400, 400));
    panel->AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
    eng::Text* tagged = text(panel, "Tagged", at(10, 300, 300, 60), "<color=#FF0000FF>a</color>b");
    tagged->color = eng::Color(0, 0, 1, 0.5f);
    eng::Text* plain = text(panel, "Plain", at(10, 200, 300, 60), "c");
    frames(1);
    // Takes the first of a quad's six vertices, which gives one colour per glyph in text order.
    auto colours = [&](const eng::GameObject* o) {
        std::vector<eng::Color> out;
        for (const eng::UiDrawCommand* c : commandsOf(o)) {
            const auto v = verticesOf(*c);
            for (std::size_t i = 0; i < v.size(); i += 6) {
                out.push_back(v[i].color);
            }
        }
        return out;
    };
    draw();
    // The tagged glyph takes the tag's alpha of 1 in place of the text's 0.5, so the group leaves
    // 0.5. The second glyph has the text's own 0.5 times the group's 0.5, which is 0.25.
    EXPECT_EQ(colours(tagged->gameObject()), (std::vector<eng::Color>{{1, 0, 0, 0.5f}, {0, 0, 1, 0.25f}}));
    EXPECT_EQ(colours(plain->gameObject()), (std::vector<eng::Color>{{1, 1, 1, 0.5f}}));

    // A selectable's tint multiplies; a new colour shows without anything else changing.
    tagged->CrossFadeColor(eng::Color(0.5f, 0.5f, 0.5f, 1), 0, true, true);
    tagged->color = eng::Color(0, 1, 0, 1);
    plain->color = eng::Color(1, 1, 0, 1);
    draw();
    // Red times 0.5 for the tagged glyph, whose tag still hides the text's new colour, and the new
    // green times 0.5 for the other. Both alphas are 1 times the group's 0.5.
    EXPECT_EQ(colours(tagged->gameObject()),
              (std::vector<eng::Color>{{0.5f, 0, 0, 0.5f}, {0, 0.5f, 0, 0.5f}}));
    EXPECT_EQ(colours(plain->gameObject()), (std::vector<eng::Color>{{1, 1, 0, 0.5f}}));
}

// Glyphs of one text on two atlas pages: two commands, both the text's.
TEST_F(UiDraw, ATextSpanningTwoAtlasPagesGetsACommandPerPage) {
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::Text* t = text(canvas, "Label", at(10, 300, 400, 60), "ab");
    frames(1);
    draw();
    ASSERT_EQ(glyphQuads(t->gameObject()).size(), 2u);
    const int face = t->layout().glyphs.at(0).face;
    // Large glyphs of the same face use up the page quickly. The limit on the index ends the loop
    // even if no second page is opened, and the assertion after it reports that.
    for (std::uint32_t index = 1; atlas().pageCount() < 2 && index < 3000; ++index) {
        atlas().glyph(face, index, eng::GlyphAtlas::kMaxPixelSize, false, false);
    }
    ASSERT_EQ(atlas().pageCount(), 2);
    t->setText("abcd");
    draw();
    const auto commands = commandsOf(t->gameObject());
    ASSERT_EQ(commands.size(), 2u);
    // A command has a single texture, so the change of page splits the text; the commands follow
    // the order of its glyphs, a and b before c and d.
    EXPECT_EQ(commands[0]->texture.page, 0);
    EXPECT_EQ(commands[1]->texture.page, 1);
    for (const GlyphQuad& q : glyphQuads(t->gameObject())) {
        EXPECT_GT(q.ink, 100);
    }
}

// The atlas fills up while the list is built: the list is built again, so no glyph points at a
// page that was cleared under it.
TEST_F(UiDraw, AnAtlasThatFillsWhileDrawingStillGivesTrueGlyphs) {
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::Text* t = text(canvas, "Banner", at(0, 0, 800, 600),
                        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 256);
    t->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    t->verticalOverflow = eng::VerticalWrapMode::Overflow;
    frames(1);
    // The layout is there after the frame and supplies the face; draw() has not been called yet,
    // so this loop fills the atlas before the banner's glyphs are requested for a draw.
    const int face = t->layout().glyphs.at(0).face;
    for (std::uint32_t index = 1000; atlas().pageCount() < eng::GlyphAtlas::kMaxPages && index < 4000;
         ++index) {
        atlas().glyph(face, index, eng::GlyphAtlas::kMaxPixelSize, false, false);
    }
    // The last allowed page is now open, so the banner's many large glyphs cannot be given a
    // further page during the next draw.
    ASSERT_EQ(atlas().pageCount(), eng::GlyphAtlas::kMaxPages);
    draw();
    // Exactly one clear: the atlas did run out, so the test exercised the rebuild, and the second
    // pass fitted without clearing it again.
    EXPECT_EQ(atlas().clearCount(), 1u);
    const auto quads = glyphQuads(t->gameObject());
    ASSERT_FALSE(quads.empty());
    for (const GlyphQuad& q : quads) {
        // A quad left over from before the clear could name a page that no longer exists or point
        // at blank pixels; the page and ink checks catch the two cases.
        EXPECT_LT(q.page, atlas().pageCount());
        EXPECT_GT(q.ink, 100);
    }
}

// Texts a broken document could hold: very long, tags nested deep, sizes that make no sense. Each
// is drawn (or left out) without a crash, and every vertex is a finite point the commands reach.
TEST_F(UiDraw, HostileTextsGiveFiniteTrianglesInsideTheList) {
    eng::GameObject* canvas = uitest::canvas(engine());
    std::string deep;
    // Gives 3000 opening tags, colour and bold in turn, that are not closed before the single
    // visible letter.
    for (int i = 0; i < 3000; ++i) {
        deep += i % 2 ? "<b>" : "<color=#FF0000FF>";
    }
    deep += "x";
    const std::string texts[] = {
        std::string(100000, 'W'),
        deep,
        "<size=100000000>big</size>",
        "<size=-40>negative</size>",
        "<size=nan>nan</size>",
        "<size=1e39>overflow</size>",
        "<color=#ZZZ>bad colour</color>",
        "</b></i></color></size> closings only",
        std::string("\xff\xfe\x80 not UTF-8 \xc3", 14),
    };
    for (const std::string& value : texts) {
        eng::Text* t = text(canvas, "Hostile", at(0, 0, 400, 300), value);
        t->horizontalOverflow = eng::HorizontalWrapMode::Wrap;
        frames(1);
        const eng::UiDrawList& list = draw();
        // Names the text in failure messages by its first 40 bytes, so the one with 100000 letters
        // does not flood the output.
        const std::string what = value.substr(0, 40);
        // Division by a zero size, a NaN or an overflowing size in a tag would show up here as a
        // vertex that is not finite.
        for (const eng::UiVertex& v : list.vertices) {
            ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y)) << what;
            ASSERT_TRUE(std::isfinite(v.uv.x) && std::isfinite(v.uv.y)) << what;
        }
        // The two checks together bound what a renderer reads: a command's range stays inside the
        // index list, and the indices stay inside the vertex list.
        for (const eng::UiDrawCommand& c : list.commands) {
            ASSERT_LE(c.firstIndex + c.indexCount, list.indices.size()) << what;
        }
        for (std::uint32_t i : list.indices) {
            ASSERT_LT(i, list.vertices.size()) << what;
        }
        // Removes the text before the next one is drawn, so a failure belongs to the text named in
        // its message.
        eng::Destroy(t->gameObject());
        frames(1);
    }
}

}  // namespace
