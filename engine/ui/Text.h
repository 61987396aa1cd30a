#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIEvent.h"

namespace eng {

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<const char*, TextAnchor> entries[] = {
        {"UpperLeft", TextAnchor::UpperLeft},   {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},   {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
};
template <>
struct EnumNames<HorizontalWrapMode> {
    static constexpr std::pair<const char*, HorizontalWrapMode> entries[] = {
        {"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}};
};
template <>
struct EnumNames<VerticalWrapMode> {
    static constexpr std::pair<const char*, VerticalWrapMode> entries[] = {
        {"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}};
};
template <>
struct EnumNames<FontStyle> {
    static constexpr std::pair<const char*, FontStyle> entries[] = {{"Normal", FontStyle::Normal},
                                                                    {"Bold", FontStyle::Bold},
                                                                    {"Italic", FontStyle::Italic},
                                                                    {"BoldAndItalic", FontStyle::BoldAndItalic}};
};

// A label. Its measures (preferred size, lines, link rects) come from the text layout, computed again
// only when the text, its settings or its rect's size change.
class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    static void reflect(Reflector& r);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    std::string font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool supportRichText = true;
    float lineSpacing = 1;

    float preferredWidth() const override;
    float preferredHeight() const override;
    // The layout at the rect's current size.
    const TextLayoutResult& layout() const;
    TextSettings settings() const;
    // The id of the link under a point in screen pixels, or empty.
    std::string linkAt(Vector2 screenPoint) const;

private:
    const TextLayoutResult& layoutFor(Vector2 extents) const;
    // Everything a layout depends on but the colour, which only tints.
    struct LayoutKey {
        std::string text, font;
        int fontSize = 0;
        FontStyle style{};
        TextAnchor alignment{};
        HorizontalWrapMode horizontal{};
        VerticalWrapMode vertical{};
        bool rich = false;
        float lineSpacing = 0;
        Vector2 extents;
        bool operator==(const LayoutKey&) const = default;
    };
    std::string text_;
    mutable TextLayoutResult cached_;
    mutable LayoutKey cachedKey_;
    mutable Color cachedColor_;  // the glyphs' colour where no tag set one
    mutable bool hasCache_ = false;
};

// Beside a Text: a click on one of its <link="id"> spans raises onLinkClicked with the id.
class TextLinks : public Component {
    ENGINE_COMPONENT(TextLinks)
public:
    static void reflect(Reflector& r);
    UIEvent<std::string> onLinkClicked;
    void Awake() override { onLinkClicked.setOwner(gameObject()); }
    void OnPointerClick(PointerEventData& event) override;
};

}  // namespace eng
