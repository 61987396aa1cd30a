#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// What a layout group may ask of an element; a negative value leaves that measure to the element's
// other parts (its own layout group, text or image).
class LayoutElement : public Component {
    ENGINE_COMPONENT(LayoutElement)
public:
    static void reflect(Reflector& r);
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    void OnEnable() override;
    void OnDisable() override;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

template <>
struct EnumNames<FitMode> {
    static constexpr std::pair<const char*, FitMode> entries[] = {{"Unconstrained", FitMode::Unconstrained},
                                                                  {"MinSize", FitMode::MinSize},
                                                                  {"PreferredSize", FitMode::PreferredSize}};
};

// Sizes its own rect to its content's minimum or preferred size on each axis it is told to.
class ContentSizeFitter : public Component {
    ENGINE_COMPONENT(ContentSizeFitter)
public:
    static void reflect(Reflector& r);
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void OnEnable() override;
    void OnDisable() override;
};

// The measures layout reads from an element, with the element's parts combined as the engine does:
// the layout element's values where set, else the largest of its layout group's and graphic's.
struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};
LayoutSizes layoutSizes(const RectTransform& rect, RectTransform::Axis axis);
bool ignoresLayout(const RectTransform& rect);

}  // namespace eng
