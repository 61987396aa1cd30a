#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace eng {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

template <>
struct EnumNames<RenderMode> {
    static constexpr std::pair<const char*, RenderMode> entries[] = {
        {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
        {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
        {"WorldSpace", RenderMode::WorldSpace}};
};
template <>
struct EnumNames<ScaleMode> {
    static constexpr std::pair<const char*, ScaleMode> entries[] = {
        {"ConstantPixelSize", ScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}};
};
template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr std::pair<const char*, ScreenMatchMode> entries[] = {
        {"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
        {"Expand", ScreenMatchMode::Expand},
        {"Shrink", ScreenMatchMode::Shrink}};
};

// The root of a UI tree: it covers the screen (the Device's screen size) and maps its units to pixels
// by a scale factor, constant or from a reference resolution matched by width, height or between.
// The object needs a RectTransform, which the canvas drives. Nested canvases are plain parts of
// their parent's tree unless they override the sorting.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    static void reflect(Reflector& r);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height
    float constantScaleFactor = 1;

    // Pixels per canvas unit.
    float scaleFactor() const;
    Vector2 screenSize() const;
    bool isRootCanvas() const;
    // The canvas whose sort order this one draws with.
    const Canvas* sortingCanvas() const;
    int effectiveSortingOrder() const;

    // Lays out every canvas now.
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
