/*
 * Supplies a label's layout and measures to the rest of the UI and turns clicks on its links into
 * events. Measures and hit tests go through layout() to layoutFor(), which keeps a single result
 * in mutable members and compares a key of its inputs by value, so fields assigned directly are
 * noticed without a call to invalidate it. The returned reference points at that one result, and a
 * later call with other inputs overwrites it. TextLinks asks the Text found by GetComponent for
 * the link under the click.
 */
#include "engine/ui/Text.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(Text, Graphic)
ENGINE_REGISTER_COMPONENT(TextLinks, Component)

void Text::reflect(Reflector& r) {
    r.field("text", &Text::text_)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("fontStyle", &Text::fontStyle)
        .field("alignment", &Text::alignment)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("verticalOverflow", &Text::verticalOverflow)
        .field("supportRichText", &Text::supportRichText)
        .field("lineSpacing", &Text::lineSpacing);
}

void TextLinks::reflect(Reflector& r) {
    r.field("onLinkClicked", &TextLinks::onLinkClicked);
}

void Text::setText(std::string text) {
    // Setting the same text again leaves the graphic clean. The cached layout needs no reset here,
    // since the text is part of its key.
    if (text != text_) {
        text_ = std::move(text);
        SetAllDirty();
    }
}

TextSettings Text::settings() const {
    TextSettings s;
    s.font = font;
    s.fontSize = static_cast<float>(fontSize);
    s.style = fontStyle;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.richText = supportRichText ? RichText::On : RichText::Off;
    s.lineSpacing = lineSpacing;
    s.color = color;
    if (const RectTransform* rt = rectTransform()) {
        s.extents = rt->rect().size();
    }
    return s;
}

const TextLayoutResult& Text::layoutFor(Vector2 extents) const {
    LayoutKey key{text_, font, fontSize, fontStyle, alignment, horizontalOverflow, verticalOverflow,
                  supportRichText, lineSpacing, extents};
    if (!hasCache_ || !(key == cachedKey_)) {
        TextSettings s = settings();
        s.extents = extents;
        cached_ = layoutText(text_, s);
        cachedKey_ = std::move(key);
        cachedColor_ = color;
        hasCache_ = true;
    } else if (cachedColor_ != color) {
        // A new colour (a fade) needs no shaping: without tags every glyph is in the text's colour;
        // with tags, which colour is whose is known only to a new layout.
        if (cached_.plainText == text_) {
            for (LaidOutGlyph& glyph : cached_.glyphs) {
                glyph.color = color;
            }
            cachedColor_ = color;
        } else {
            // Dropping the cache makes the nested call take the first branch, so the recursion
            // goes one level deep.
            hasCache_ = false;
            return layoutFor(extents);
        }
    }
    return cached_;
}

const TextLayoutResult& Text::layout() const {
    const RectTransform* rt = rectTransform();
    return layoutFor(rt ? rt->rect().size() : Vector2{});
}

float Text::preferredWidth() const {
    return layout().preferredWidth;
}

float Text::preferredHeight() const {
    return layout().preferredHeight;
}

std::string Text::linkAt(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    if (!rt) {
        return {};
    }
    // The layout's space: origin at the rect's top-left corner, y down.
    const Rect r = rt->rect();
    const Vector2 local = rt->screenToLocal(screenPoint);
    // With xMin -50 and yMax 20, a local point (-40, 15) becomes (10, 5): 10 from the left edge
    // and 5 below the top.
    const Vector2 p{local.x - r.xMin(), r.yMax() - local.y};
    for (const TextLink& link : layout().links) {
        for (const Rect& span : link.rects) {
            if (span.contains(p)) {
                return link.id;
            }
        }
    }
    return {};
}

void TextLinks::OnPointerClick(PointerEventData& event) {
    if (const Text* text = GetComponent<Text>()) {
        // An empty id means that no link was hit, so a link whose own id is empty raises nothing
        // either.
        if (std::string id = text->linkAt(event.position); !id.empty()) {
            onLinkClicked.Invoke(id);
        }
    }
}

}  // namespace eng
