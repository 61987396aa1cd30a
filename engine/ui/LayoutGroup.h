/*
 * Declares the containers that measure their children and then position them, one axis per call.
 * LayoutRebuilder calls CalculateLayoutInput on the enabled groups of a whole tree, then
 * SetLayout, first for the horizontal axis and then again for the vertical. The measures sit in
 * the base class, one entry per axis. The row and the column forward both calls to shared routines
 * and differ only in a flag, while the grid overrides the pair with its own versions.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace eng {

// Whole-number distances from the four edges. The sums are plain additions with no clamping, so
// left 10 and right 6 give a horizontal() of 16, and a negative side lowers the sum.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Written "left,right,top,bottom".
template <>
struct FieldTraits<RectOffset> {
    static constexpr const char* typeName = "offsets";
    static bool parse(const FieldInput& in, RectOffset& out, const RefResolver&, std::string& error);
    static std::string format(const RectOffset& v);
};

// Places the active children of its rect. The layout pass asks every group for its measures bottom-up
// (children first) and then lets it place its children top-down, the horizontal axis before the
// vertical, since a text's height depends on its width.
class LayoutGroup : public Component {
    ENGINE_COMPONENT(LayoutGroup)
public:
    static void reflect(Reflector& r);

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // One call handles one axis. A group's children have had their own call for the same axis by
    // then, so their measures are up to date when the group is asked.
    virtual void CalculateLayoutInput(RectTransform::Axis axis);
    // Runs after the whole tree is measured on this axis, and after any size fitter on the same
    // object has resized the rect, so the rect already has its size for this axis.
    virtual void SetLayout(RectTransform::Axis axis);
    // The enum value is the array index, so Axis must convert to 0 or 1 to stay inside the two
    // entries. The result is a reference, so a later measure of the same axis shows through it.
    const LayoutSizes& totals(RectTransform::Axis axis) const { return totals_[static_cast<int>(axis)]; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    // The active children that take part (with a RectTransform, not ignoring layout).
    std::vector<RectTransform*> rectChildren() const;
    void setTotals(RectTransform::Axis axis, float min, float preferred, float flexible);
    float alignmentOnAxis(RectTransform::Axis axis) const;
    float startOffset(RectTransform::Axis axis, float requiredSpaceWithoutPadding) const;
    // Static, so the child, axis and numbers passed in are all it has to work with: nothing is
    // read from the group. The overload below takes no size, for a caller that sets only a
    // position.
    static void setChildAlongAxis(RectTransform& child, RectTransform::Axis axis, float pos, float size);
    static void setChildAlongAxis(RectTransform& child, RectTransform::Axis axis, float pos);

private:
    LayoutSizes totals_[2];
};

// A row or a column of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalOrVerticalLayoutGroup)
public:
    static void reflect(Reflector& r);

    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

protected:
    // `axis` is the axis being handled now and `isVertical` is the direction the group runs in,
    // and the two are independent. A column is called with Horizontal and true for the axis across
    // it, then with Vertical and true for the axis along it.
    void calcAlongAxis(RectTransform::Axis axis, bool isVertical);
    void setChildrenAlongAxis(RectTransform::Axis axis, bool isVertical);

private:
    // The control and expand flags come in as arguments, so the same code can serve width and
    // height, each with its own pair of fields.
    LayoutSizes childSizes(const RectTransform& child, RectTransform::Axis axis, bool control, bool forceExpand) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
public:
    // Being static, this hides the base's reflect rather than overriding it. It adds no fields
    // because the row has none of its own.
    static void reflect(Reflector&) {}
    void CalculateLayoutInput(RectTransform::Axis axis) override { calcAlongAxis(axis, false); }
    void SetLayout(RectTransform::Axis axis) override { setChildrenAlongAxis(axis, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)
public:
    static void reflect(Reflector&) {}
    void CalculateLayoutInput(RectTransform::Axis axis) override { calcAlongAxis(axis, true); }
    void SetLayout(RectTransform::Axis axis) override { setChildrenAlongAxis(axis, true); }
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

template <>
struct EnumNames<GridCorner> {
    // Pairs each enumerator with its text name. An enumerator added to GridCorner needs a pair
    // here too, or the table has no name for it.
    static constexpr std::pair<const char*, GridCorner> entries[] = {{"UpperLeft", GridCorner::UpperLeft},
                                                                     {"UpperRight", GridCorner::UpperRight},
                                                                     {"LowerLeft", GridCorner::LowerLeft},
                                                                     {"LowerRight", GridCorner::LowerRight}};
};
template <>
struct EnumNames<GridAxis> {
    static constexpr std::pair<const char*, GridAxis> entries[] = {{"Horizontal", GridAxis::Horizontal},
                                                                   {"Vertical", GridAxis::Vertical}};
};
template <>
struct EnumNames<GridConstraint> {
    static constexpr std::pair<const char*, GridConstraint> entries[] = {
        {"Flexible", GridConstraint::Flexible},
        {"FixedColumnCount", GridConstraint::FixedColumnCount},
        {"FixedRowCount", GridConstraint::FixedRowCount}};
};

// Cells of one size in rows and columns, filled from a corner along an axis.
class GridLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup)
public:
    static void reflect(Reflector& r);

    Vector2 cellSize{100, 100};
    // A separate gap for x and y, starting at Vector2's default, where a row or column has a
    // single float.
    Vector2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(RectTransform::Axis axis) override;
    void SetLayout(RectTransform::Axis axis) override;
};

}  // namespace eng
