#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiBuild.h"

namespace {

using uitest::Placement;
using UiLayout = test::HeadlessTest;

struct GridCase {
    const char* what;
    eng::GridCorner corner;
    eng::GridAxis axis;
    eng::GridConstraint constraint;
    int constraintCount;
    eng::TextAnchor alignment;
    // Expected lower-left corners in screen pixels of cells 0, 1, 3 and 6.
    std::vector<eng::Vector2> corners;
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.what;
}

class UiGridCells : public UiLayout, public ::testing::WithParamInterface<GridCase> {};

// A 340 x 300 grid at the top-left of an 800 x 600 screen: padding 10, cells 100 x 50, spacing 10 x 5,
// seven cells. Screen y grows upward, so the grid's top edge is at y = 600.
TEST_P(UiGridCells, SitWhereTheirCornerAxisAndConstraintPutThem) {
    const GridCase& c = GetParam();
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* grid = uitest::rect(canvas, "Grid", Placement{{0, 1}, {0, 1}, {0, 1}, {340, 300}, {0, 0}});
    auto* g = grid->AddComponent<eng::GridLayoutGroup>();
    g->padding = {10, 10, 10, 10};
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    g->startCorner = c.corner;
    g->startAxis = c.axis;
    g->constraint = c.constraint;
    g->constraintCount = c.constraintCount;
    g->childAlignment = c.alignment;
    std::vector<eng::GameObject*> cells;
    for (int i = 0; i < 7; ++i) {
        cells.push_back(uitest::rect(grid, "Cell" + std::to_string(i), Placement{{}, {}, {}, {10, 10}, {}}));
    }
    // An inactive child takes no cell.
    uitest::rect(grid, "Hidden")->SetActive(false);
    frames(1);

    const int probe[] = {0, 1, 3, 6};
    for (int k = 0; k < 4; ++k) {
        const eng::Rect r = uitest::worldRect(cells[probe[k]]);
        EXPECT_FLOAT_EQ(r.width, 100) << c.what;
        EXPECT_FLOAT_EQ(r.height, 50) << c.what;
        EXPECT_NEAR(r.x, c.corners[k].x, 1e-3) << c.what << " cell " << probe[k];
        EXPECT_NEAR(r.y, c.corners[k].y, 1e-3) << c.what << " cell " << probe[k];
    }
}

// Rows from the top: row r's cells have their lower edge at 600 - 10 - 50 - 55 r.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiGridCells,
    ::testing::Values(
        GridCase{"flexible rows of three from the upper left",
                 eng::GridCorner::UpperLeft, eng::GridAxis::Horizontal, eng::GridConstraint::Flexible, 0,
                 eng::TextAnchor::UpperLeft, {{10, 540}, {120, 540}, {10, 485}, {10, 430}}},
        GridCase{"two fixed columns, filled from the upper right",
                 eng::GridCorner::UpperRight, eng::GridAxis::Horizontal, eng::GridConstraint::FixedColumnCount, 2,
                 eng::TextAnchor::UpperLeft, {{120, 540}, {10, 540}, {10, 485}, {120, 375}}},
        GridCase{"columns first from the lower left, three fixed rows",
                 eng::GridCorner::LowerLeft, eng::GridAxis::Vertical, eng::GridConstraint::FixedRowCount, 3,
                 eng::TextAnchor::UpperLeft, {{10, 430}, {10, 485}, {120, 430}, {230, 430}}},
        GridCase{"two columns centred in the grid",
                 eng::GridCorner::UpperLeft, eng::GridAxis::Horizontal, eng::GridConstraint::FixedColumnCount, 2,
                 eng::TextAnchor::UpperCenter, {{65, 540}, {175, 540}, {175, 485}, {65, 375}}},
        // Four rows of two (the last one short) are 215 high, centred in the 280 inside the padding.
        GridCase{"two fixed columns from the lower left, centred vertically",
                 eng::GridCorner::LowerLeft, eng::GridAxis::Horizontal, eng::GridConstraint::FixedColumnCount, 2,
                 eng::TextAnchor::MiddleLeft, {{10, 342.5f}, {120, 342.5f}, {120, 397.5f}, {10, 507.5f}}},
        // Room for five rows, but seven cells fill three: the flip counts the rows in use.
        GridCase{"flexible rows from the lower right",
                 eng::GridCorner::LowerRight, eng::GridAxis::Horizontal, eng::GridConstraint::Flexible, 0,
                 eng::TextAnchor::UpperLeft, {{230, 430}, {120, 430}, {230, 485}, {230, 540}}},
        GridCase{"three fixed rows, columns first from the upper right",
                 eng::GridCorner::UpperRight, eng::GridAxis::Vertical, eng::GridConstraint::FixedRowCount, 3,
                 eng::TextAnchor::UpperLeft, {{230, 540}, {230, 485}, {120, 540}, {10, 540}}},
        // A count of none from a template is one column, not a division by zero.
        GridCase{"fixed columns with a count of none",
                 eng::GridCorner::UpperLeft, eng::GridAxis::Horizontal, eng::GridConstraint::FixedColumnCount, 0,
                 eng::TextAnchor::UpperLeft, {{10, 540}, {10, 485}, {10, 375}, {10, 210}}}));

// A stretched panel keeps its margins and a corner-anchored button its corner as the screen changes;
// the canvas scale follows the reference resolution, matched halfway between width and height.
TEST_F(UiLayout, AnchorsFollowTheCanvasThroughAScreenResize) {
    eng::GameObject* canvasObject = uitest::canvas(engine());
    auto* canvas = canvasObject->GetComponent<eng::Canvas>();
    canvas->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {800, 600};
    canvas->matchWidthOrHeight = 0.5f;
    eng::GameObject* panel = uitest::rect(canvasObject, "Panel", uitest::kStretch);
    eng::rectOf(panel)->setOffsetMin({10, 20});
    eng::rectOf(panel)->setOffsetMax({-30, -40});
    eng::GameObject* button =
        uitest::rect(panel, "Corner", Placement{{1, 0}, {1, 0}, {1, 0}, {100, 40}, {-5, 5}});

    struct ScreenCase {
        int w, h;
        float scale;
    };
    for (const ScreenCase s : {ScreenCase{800, 600, 1}, ScreenCase{1600, 1200, 2}, ScreenCase{1600, 600, 1.41421356f},
                           ScreenCase{400, 300, 0.5f}}) {
        engine().device().setScreenSize(s.w, s.h);
        frames(1);
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        EXPECT_NEAR(canvas->scaleFactor(), s.scale, 1e-4);
        const eng::Rect p = uitest::worldRect(panel);
        EXPECT_NEAR(p.xMin(), 10 * s.scale, 1e-2);
        EXPECT_NEAR(p.yMin(), 20 * s.scale, 1e-2);
        EXPECT_NEAR(p.xMax(), static_cast<float>(s.w) - 30 * s.scale, 1e-2);
        EXPECT_NEAR(p.yMax(), static_cast<float>(s.h) - 40 * s.scale, 1e-2);
        const eng::Rect b = uitest::worldRect(button);
        EXPECT_NEAR(b.xMax(), p.xMax() - 5 * s.scale, 1e-2);
        EXPECT_NEAR(b.yMin(), p.yMin() + 5 * s.scale, 1e-2);
        EXPECT_NEAR(b.width, 100 * s.scale, 1e-2);
        EXPECT_NEAR(b.height, 40 * s.scale, 1e-2);
    }
}

// Offsets and the anchored position describe the same rect: setting one reads back through the other.
TEST_F(UiLayout, OffsetsAndSizeDeltaAgree) {
    eng::GameObject* canvas = uitest::canvas(engine());
    auto* rt = eng::rectOf(uitest::rect(canvas, "R", Placement{{0.2f, 0.1f}, {0.6f, 0.5f}, {0.25f, 0.75f}, {}, {}}));
    rt->setOffsetMin({4, 6});
    rt->setOffsetMax({-8, 10});
    EXPECT_EQ(rt->offsetMin(), eng::Vector2(4, 6));
    EXPECT_EQ(rt->offsetMax(), eng::Vector2(-8, 10));
    EXPECT_EQ(rt->sizeDelta(), eng::Vector2(-12, 4));
    const eng::Rect r = rt->worldRect();
    EXPECT_NEAR(r.xMin(), 800 * 0.2f + 4, 1e-3);
    EXPECT_NEAR(r.xMax(), 800 * 0.6f - 8, 1e-3);
    EXPECT_NEAR(r.yMin(), 600 * 0.1f + 6, 1e-3);
    EXPECT_NEAR(r.yMax(), 600 * 0.5f + 10, 1e-3);
}

// A column: fixed heights from layout elements, the flexible child takes what is left, and a
// content size fitter on a second column sizes it to its children.
TEST_F(UiLayout, VerticalGroupSharesHeightAndFitterSizesToContent) {
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* column = uitest::rect(canvas, "Column", Placement{{0, 0}, {0, 0}, {0, 0}, {120, 200}, {0, 0}});
    auto* v = column->AddComponent<eng::VerticalLayoutGroup>();
    v->padding = {5, 5, 5, 5};
    v->spacing = 10;
    v->childForceExpandHeight = false;
    auto element = [](eng::GameObject* o, float preferred, float flexible) {
        auto* e = o->AddComponent<eng::LayoutElement>();
        e->preferredHeight = preferred;
        e->flexibleHeight = flexible;
        e->minHeight = 10;
    };
    eng::GameObject* a = uitest::rect(column, "A");
    eng::GameObject* b = uitest::rect(column, "B");
    eng::GameObject* c = uitest::rect(column, "C");
    element(a, 30, -1);
    element(b, 50, -1);
    element(c, 10, 1);
    eng::GameObject* ignored = uitest::rect(column, "Ignored", Placement{{}, {}, {}, {7, 7}, {}});
    ignored->AddComponent<eng::LayoutElement>()->ignoreLayout = true;

    eng::GameObject* fitted = uitest::rect(canvas, "Fitted", Placement{{0, 1}, {0, 1}, {0, 1}, {100, 0}, {300, 0}});
    auto* fv = fitted->AddComponent<eng::VerticalLayoutGroup>();
    fv->spacing = 4;
    fv->childForceExpandHeight = false;
    fitted->AddComponent<eng::ContentSizeFitter>()->verticalFit = eng::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) {
        element(uitest::rect(fitted, "Row" + std::to_string(i)), 25, -1);
    }
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(eng::rectOf(column));
    eng::Canvas::ForceUpdateCanvases();

    struct RowExpect {
        eng::GameObject* o;
        float top, height;
    };
    for (const RowExpect e : {RowExpect{a, 195, 30}, RowExpect{b, 155, 50}, RowExpect{c, 95, 90}}) {
        const eng::Rect r = uitest::worldRect(e.o);
        EXPECT_NEAR(r.yMax(), e.top, 1e-3) << e.o->name();
        EXPECT_NEAR(r.height, e.height, 1e-3) << e.o->name();
        EXPECT_NEAR(r.xMin(), 5, 1e-3) << e.o->name();
        EXPECT_NEAR(r.width, 110, 1e-3) << e.o->name();
    }
    EXPECT_EQ(eng::rectOf(ignored)->sizeDelta(), eng::Vector2(7, 7)) << "an ignored child keeps its size";
    EXPECT_NEAR(uitest::worldRect(fitted).height, 3 * 25 + 2 * 4, 1e-3);
}

// A row sized by its texts' preferred widths (whatever measure the text layout gives).
TEST_F(UiLayout, HorizontalGroupSizesTextsByTheirPreferredWidth) {
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* row = uitest::rect(canvas, "Row", Placement{{0, 0}, {0, 0}, {0, 0}, {10, 40}, {0, 0}});
    auto* h = row->AddComponent<eng::HorizontalLayoutGroup>();
    h->spacing = 6;
    h->childForceExpandWidth = false;
    row->AddComponent<eng::ContentSizeFitter>()->horizontalFit = eng::FitMode::PreferredSize;
    auto* shortText = uitest::rect(row, "Short")->AddComponent<eng::Text>();
    auto* longText = uitest::rect(row, "Long")->AddComponent<eng::Text>();
    shortText->setText("Axe");
    longText->setText("A much longer label");
    frames(1);
    const float wShort = shortText->preferredWidth();
    const float wLong = longText->preferredWidth();
    ASSERT_GT(wLong, wShort);
    EXPECT_NEAR(uitest::worldRect(shortText->gameObject()).width, wShort, 1e-3);
    EXPECT_NEAR(uitest::worldRect(longText->gameObject()).xMin(), wShort + 6, 1e-3);
    EXPECT_NEAR(uitest::worldRect(row).width, wShort + 6 + wLong, 1e-3);

    // A longer text lays the row out again on the next frame.
    shortText->setText("Axe and pickaxe");
    frames(1);
    EXPECT_NEAR(uitest::worldRect(row).width, shortText->preferredWidth() + 6 + wLong, 1e-3);
}

}  // namespace
