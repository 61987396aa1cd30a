/*
 * Arranges the child rects of a group in a row, a column or a grid. For each axis a group first
 * measures, storing its totals through setTotals, and then places its children; rows and columns
 * read those totals back, so measuring must come first. The horizontal axis has to be finished
 * before the vertical one, since a flexible grid derives its row count from its width. Both steps
 * collect children through rectChildren, and placement ends in setChildAlongAxis, which sets a
 * distance from the parent's edge and a size.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/MathFields.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(LayoutGroup, Component)
ENGINE_REGISTER_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
ENGINE_REGISTER_COMPONENT(GridLayoutGroup, LayoutGroup)

using Axis = RectTransform::Axis;

namespace {
int index(Axis axis) {
    return axis == Axis::Horizontal ? 0 : 1;
}
float along(Vector2 v, Axis axis) {
    return axis == Axis::Horizontal ? v.x : v.y;
}
}  // namespace

bool FieldTraits<RectOffset>::parse(const FieldInput& in, RectOffset& out, const RefResolver&, std::string& error) {
    float v[4] = {0, 0, 0, 0};
    int found = 0;
    // Exactly four numbers are needed. They are cut towards zero, so 1.9 becomes 1.
    if (!detail::parseFloats(in.value, v, 4, found) || found != 4) {
        error = "expected \"left,right,top,bottom\", got \"" + in.value + "\"";
        return false;
    }
    out = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    return true;
}

std::string FieldTraits<RectOffset>::format(const RectOffset& v) {
    return std::to_string(v.left) + "," + std::to_string(v.right) + "," + std::to_string(v.top) + "," +
           std::to_string(v.bottom);
}

void LayoutGroup::reflect(Reflector& r) {
    r.field("padding", &LayoutGroup::padding).field("childAlignment", &LayoutGroup::childAlignment);
}

void LayoutGroup::OnEnable() {
    UISystem::instance().structureChanged();
}
void LayoutGroup::OnDisable() {
    UISystem::instance().structureChanged();
}

// The base group neither measures nor places anything; derived groups override these.
void LayoutGroup::CalculateLayoutInput(Axis) {}
void LayoutGroup::SetLayout(Axis) {}

// Lists direct children in hierarchy order, without inactive ones, those that have no rect and
// those that ignore layout. A skipped child takes no space and no spacing.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& child : gameObject()->children()) {
        if (!child->activeInHierarchy()) {
            continue;
        }
        if (RectTransform* rt = rectOf(child.get()); rt && !ignoresLayout(*rt)) {
            out.push_back(rt);
        }
    }
    return out;
}

void LayoutGroup::setTotals(Axis axis, float min, float preferred, float flexible) {
    // Raises preferred to min, so that readers can interpolate and clamp between the two.
    totals_[index(axis)] = {min, std::max(min, preferred), flexible};
}

float LayoutGroup::alignmentOnAxis(Axis axis) const {
    // The alignment value counts through a grid of three by three, row by row. Value 5 is column 2
    // and row 1, which gives 1.0 horizontally and 0.5 vertically.
    const int a = static_cast<int>(childAlignment);
    return axis == Axis::Horizontal ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Finds where content begins so that the free space is split by the alignment. In a width of 200
// with 10 padding on both sides, content of 100 leaves 80, and centred it starts at 10 + 40 = 50.
// Content too large gives a negative surplus, which moves the start back unless the alignment is
// 0.
float LayoutGroup::startOffset(Axis axis, float requiredSpaceWithoutPadding) const {
    const bool h = axis == Axis::Horizontal;
    const float required = requiredSpaceWithoutPadding + static_cast<float>(h ? padding.horizontal() : padding.vertical());
    const float available = along(rectTransform()->rect().size(), axis);
    const float surplus = available - required;
    return static_cast<float>(h ? padding.left : padding.top) + surplus * alignmentOnAxis(axis);
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, Axis axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis, pos, size);
}

// Keeps the child's own size and only moves it, for axes the group does not control.
void LayoutGroup::setChildAlongAxis(RectTransform& child, Axis axis, float pos) {
    child.SetInsetAndSizeFromParentEdge(axis, pos, along(child.sizeDelta(), axis));
}

void HorizontalOrVerticalLayoutGroup::reflect(Reflector& r) {
    r.field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .field("childScaleWidth", &HorizontalOrVerticalLayoutGroup::childScaleWidth)
        .field("childScaleHeight", &HorizontalOrVerticalLayoutGroup::childScaleHeight)
        .field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::childSizes(const RectTransform& child, Axis axis, bool control,
                                                        bool forceExpand) const {
    LayoutSizes s;
    // A child whose size is not controlled asks for the size it has, as both min and preferred, so
    // it neither shrinks nor grows.
    if (!control) {
        s.min = s.preferred = along(child.sizeDelta(), axis);
    } else {
        s = layoutSizes(child, axis);
    }
    if (forceExpand) {
        // Forced expansion gives at least one share of the free space; a larger flexible value of
        // the child's own stays.
        s.flexible = std::max(s.flexible, 1.0f);
    }
    return s;
}

void HorizontalOrVerticalLayoutGroup::calcAlongAxis(Axis axis, bool isVertical) {
    const bool h = axis == Axis::Horizontal;
    const float combinedPadding = static_cast<float>(h ? padding.horizontal() : padding.vertical());
    const bool control = h ? childControlWidth : childControlHeight;
    const bool forceExpand = h ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the group: the width of a column or the height of a row.
    // Across, the largest child decides; along the group, the children add up.
    const bool alongOtherAxis = isVertical == h;
    const auto children = rectChildren();
    for (const RectTransform* child : children) {
        const LayoutSizes s = childSizes(*child, axis, control, forceExpand);
        if (alongOtherAxis) {
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing;
            totalPreferred += s.preferred + spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop adds spacing after each child, so one is taken off again. Children of 50 and 30
    // with spacing 5 and padding 10 in all come to 95. Without children only the padding remains.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    setTotals(axis, totalMin, totalPreferred, totalFlexible);
}

// Places the children on one axis, using the totals that calcAlongAxis stored for it. They must
// belong to the same children and settings, or the shares worked out here will not fill the rect.
void HorizontalOrVerticalLayoutGroup::setChildrenAlongAxis(Axis axis, bool isVertical) {
    const bool h = axis == Axis::Horizontal;
    const float size = along(rectTransform()->rect().size(), axis);
    const bool control = h ? childControlWidth : childControlHeight;
    const bool forceExpand = h ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = alignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical == h;
    const float pad = static_cast<float>(h ? padding.horizontal() : padding.vertical());
    auto children = rectChildren();
    // Only placement needs the order reversed, as sums and maxima do not depend on it.
    if (reverseArrangement) {
        std::reverse(children.begin(), children.end());
    }
    if (alongOtherAxis) {
        const float innerSize = size - pad;
        for (RectTransform* child : children) {
            const LayoutSizes s = childSizes(*child, axis, control, forceExpand);
            // A flexible child may fill the inner size, others stop at their preferred size, and
            // none goes below its min. With an inner size of 180, a child preferring 80 gets 80,
            // or 180 if it is flexible. The upper bound is not below the lower one, as std::clamp
            // requires.
            const float required = std::clamp(innerSize, s.min, s.flexible > 0 ? std::max(s.min, size) : s.preferred);
            const float start = startOffset(axis, required);
            if (control) {
                setChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its size and is aligned within the space it would have been
                // given.
                const float offsetInCell = (required - along(child->sizeDelta(), axis)) * alignment;
                setChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    const LayoutSizes& t = totals(axis);
    float pos = static_cast<float>(h ? padding.left : padding.top);
    float flexibleMultiplier = 0;
    const float surplus = size - t.preferred;
    if (surplus > 0) {
        if (t.flexible == 0) {
            // Nothing can grow, so the whole run is shifted by the alignment. The padding is taken
            // off because startOffset adds it again.
            pos = startOffset(axis, t.preferred - pad);
        } else if (t.flexible > 0) {
            // Free space for one unit of flexible size: a size of 300 with 200 preferred and a
            // flexible total of 2 gives 50 to each unit.
            flexibleMultiplier = surplus / t.flexible;
        }
    }
    // How far children move from min to preferred size. With totals of 100 and 200 and a size of
    // 150 it is 0.5, so a child with min 40 and preferred 100 gets 70. Equal totals are left out
    // to avoid dividing by zero, and children then take their min size.
    float minMaxLerp = 0;
    if (t.min != t.preferred) {
        minMaxLerp = std::clamp((size - t.min) / (t.preferred - t.min), 0.0f, 1.0f);
    }
    for (RectTransform* child : children) {
        const LayoutSizes s = childSizes(*child, axis, control, forceExpand);
        float childSize = s.min + (s.preferred - s.min) * minMaxLerp;
        childSize += s.flexible * flexibleMultiplier;
        if (control) {
            setChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - along(child->sizeDelta(), axis)) * alignment;
            setChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Advances by the space given, not by the child's own size, so children that are not
        // controlled stay in evenly worked out cells.
        pos += childSize + spacing;
    }
}

void GridLayoutGroup::reflect(Reflector& r) {
    r.field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("startCorner", &GridLayoutGroup::startCorner)
        .field("startAxis", &GridLayoutGroup::startAxis)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount);
}

// Measures the grid as a count of columns or rows times the cell size, with one spacing fewer than
// cells. The flexible total of -1 makes no claim on free space, as layoutSizes starts from 0.
void GridLayoutGroup::CalculateLayoutInput(Axis axis) {
    const int count = static_cast<int>(rectChildren().size());
    // A constraint count below 1 is treated as 1, which also keeps the divisions valid.
    const int fixed = std::max(1, constraintCount);
    // Division rounded up without floating point: 10 children in 3 rows need 1 + 9 / 3 = 4
    // columns.
    auto ceilDiv = [](int a, int b) { return a <= 0 || b <= 0 ? 0 : 1 + (a - 1) / b; };
    if (axis == Axis::Horizontal) {
        int minColumns = 0, preferredColumns = 0;
        if (constraint == GridConstraint::FixedColumnCount) {
            minColumns = preferredColumns = fixed;
        } else if (constraint == GridConstraint::FixedRowCount) {
            minColumns = preferredColumns = ceilDiv(count, fixed);
        } else {
            // A flexible grid can shrink to one column and prefers to be about square. Ten
            // children prefer 4 columns, so cells of 100 with spacing 10 ask for 430 before
            // padding. With no children preferred falls below min, and setTotals raises it.
            minColumns = 1;
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        const float pad = static_cast<float>(padding.horizontal());
        setTotals(axis, pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                  pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1);
        return;
    }
    int minRows = 0;
    if (constraint == GridConstraint::FixedColumnCount) {
        minRows = ceilDiv(count, fixed);
    } else if (constraint == GridConstraint::FixedRowCount) {
        minRows = fixed;
    } else {
        // Reads the current width, so the horizontal pass must have settled it. One spacing is
        // added because n cells have n - 1 gaps: 320 holds three cells of 100 with spacing 10, as
        // 330 / 110 is 3. The 0.001 keeps rounding from turning such an exact fit into 2.
        const float width = rectTransform()->rect().width;
        const int cellCountX = std::max(
            1, static_cast<int>(std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
        minRows = ceilDiv(count, cellCountX);
    }
    const float space = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    setTotals(axis, space, space, -1);
}

void GridLayoutGroup::SetLayout(Axis axis) {
    const auto children = rectChildren();
    const int count = static_cast<int>(children.size());
    if (axis == Axis::Horizontal) {
        // Sizes first; positions need both axes and are set with the vertical pass.
        for (RectTransform* child : children) {
            // Both anchors go to the same corner, so that the size delta is the cell size itself
            // whatever the size of the group.
            child->setAnchorMin({0, 1});
            child->setAnchorMax({0, 1});
            child->setSizeDelta(cellSize);
        }
        return;
    }
    // The clamps below use count as their upper bound and 1 as their lower, so an empty grid must
    // leave first.
    if (count == 0) {
        return;
    }
    const Vector2 size = rectTransform()->rect().size();
    int cellCountX = 1, cellCountY = 1;
    auto fit = [](float space, float cell, float gap, int pad) {
        // Cells that take up no room would divide by zero or less. The count is then unlimited,
        // and the clamps below cut it to the number of children.
        if (cell + gap <= 0) {
            return INT_MAX;
        }
        return std::max(1, static_cast<int>(std::floor((space - static_cast<float>(pad) + gap + 0.001f) / (cell + gap))));
    };
    const int fixed = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) {
        cellCountX = fixed;
        // Five children in 3 columns need 2 rows; up to three keep the single row set above.
        if (count > cellCountX) {
            cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
        }
    } else if (constraint == GridConstraint::FixedRowCount) {
        cellCountY = fixed;
        if (count > cellCountY) {
            cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
        }
    } else {
        cellCountX = fit(size.x, cellSize.x, spacing.x, padding.horizontal());
        cellCountY = fit(size.y, cellSize.y, spacing.y, padding.vertical());
    }
    // The corner's value holds the right side in its remainder by 2 and the bottom in its half, so
    // value 3 flips both directions.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis = 0, actualX = 0, actualY = 0;
    auto ceilDiv = [](int a, int b) { return a <= 0 ? 0 : 1 + (a - 1) / b; };
    // Keeps the size of the used block apart from what would fit, so that alignment does not count
    // empty columns or rows. Where 6 columns fit but there are 4 children, the block is 4 wide and
    // 1 high.
    if (startAxis == GridAxis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, ceilDiv(count, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, ceilDiv(count, cellsPerMainAxis));
    }
    // A block of 3 by 2 cells of 100 with spacing 10 needs 320 by 210. The padding is left to
    // startOffset.
    const Vector2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                           static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    const Vector2 start{startOffset(Axis::Horizontal, required.x), startOffset(Axis::Vertical, required.y)};
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0;
        // Fills along the start axis and then steps across it. With 3 cells to a line, child 4
        // lands at x 1, y 1 when rows are filled first, and the same when columns are.
        if (startAxis == GridAxis::Horizontal) {
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        if (cornerX == 1) {
            // Mirrored within the used block, not within all the cells that fit: in a block 3
            // wide, column 0 becomes column 2.
            x = actualX - 1 - x;
        }
        if (cornerY == 1) {
            y = actualY - 1 - y;
        }
        // Both axes are placed here, although this is the vertical pass, because a child's column
        // can depend on how many rows fit.
        setChildAlongAxis(*children[i], Axis::Horizontal, start.x + (cellSize.x + spacing.x) * static_cast<float>(x),
                          cellSize.x);
        setChildAlongAxis(*children[i], Axis::Vertical, start.y + (cellSize.y + spacing.y) * static_cast<float>(y),
                          cellSize.y);
    }
}

}  // namespace eng
