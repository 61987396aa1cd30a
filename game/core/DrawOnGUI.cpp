/*
 * Puts a text string on screen as a label on a canvas of its own, sized as a fraction of the
 * screen height. Start computes the rectangle and style, the first DrowOnGUI call builds the
 * canvas and label from them, and later calls reuse that label and replace only its text. Start
 * therefore has to run before the first draw: a label built earlier would take the zero font size
 * of a fresh GUIStyle and keep it.
 */
#include "game/core/DrawOnGUI.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace MSystem::DrawGUI {

ENGINE_REGISTER_COMPONENT_NAMED(DrawOnGUI, eng::Component, "DrawOnGUI")

void DrawOnGUI::reflect(eng::Reflector& r) {
    r.field("size", &DrawOnGUI::size)
        .field("Position", &DrawOnGUI::Position)
        .field("textColor", &DrawOnGUI::textColor)
        .field("textAnchor", &DrawOnGUI::textAnchor);
}

void DrawOnGUI::Start() {
    const eng::Device& device = eng::Engine::instance().device();
    const float height = size * static_cast<float>(device.screenHeight());
    rect = eng::Rect(Position.x, Position.y, static_cast<float>(device.screenWidth()), height);
    // The cast drops the fraction: on a screen 768 high, size 0.1 gives a rectangle 76.8 high but
    // font size 76.
    style = GUIStyle{textAnchor, static_cast<int>(height), textColor};
}

namespace {

// Over every window of the game, menus and loading screens included.
constexpr int kOverlaySortingOrder = 100;

eng::TextAnchor engineAnchor(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft: return eng::TextAnchor::UpperLeft;
        case TextAnchor::UpperCenter: return eng::TextAnchor::UpperCenter;
        case TextAnchor::UpperRight: return eng::TextAnchor::UpperRight;
        case TextAnchor::MiddleLeft: return eng::TextAnchor::MiddleLeft;
        case TextAnchor::MiddleCenter: return eng::TextAnchor::MiddleCenter;
        case TextAnchor::MiddleRight: return eng::TextAnchor::MiddleRight;
        case TextAnchor::LowerLeft: return eng::TextAnchor::LowerLeft;
        case TextAnchor::LowerCenter: return eng::TextAnchor::LowerCenter;
        case TextAnchor::LowerRight: return eng::TextAnchor::LowerRight;
    }
    // Reached only by a value outside the nine names, such as a number cast to the enum; it then
    // aligns like the default.
    return eng::TextAnchor::UpperLeft;
}

}  // namespace

void DrawOnGUI::DrowOnGUI(const std::string& text) {
    lastText = text;
    lastRect = rect;
    lastStyle = style;
    if (!label_) {
        // A child, so the label goes and comes with the overlay's object. Its place and look are fixed
        // at Start, so they are set once here and each draw only changes the text.
        eng::GameObject* canvasObject = eng::GameObject::Create("OverlayCanvas");
        canvasObject->transform()->SetParent(transform(), false);
        canvasObject->AddComponent<eng::RectTransform>();
        auto* canvas = canvasObject->AddComponent<eng::Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = kOverlaySortingOrder;
        eng::GameObject* textObject = eng::GameObject::Create("Label");
        textObject->transform()->SetParent(canvasObject->transform(), false);
        auto* place = textObject->AddComponent<eng::RectTransform>();
        place->setAnchorMin(eng::Vector2(0, 1));
        place->setAnchorMax(eng::Vector2(0, 1));
        place->setPivot(eng::Vector2(0, 1));
        // Anchors and pivot are all the top-left corner, and y grows upward there, so the downward
        // screen y is negated: Position (10, 20) becomes (10, -20), 20 below the top edge.
        place->setAnchoredPosition(eng::Vector2(rect.x, -rect.y));
        place->setSizeDelta(eng::Vector2(rect.width, rect.height));
        label_ = textObject->AddComponent<eng::Text>();
        label_->raycastTarget = false;
        // The font is about as tall as the rectangle, so a full line can need more height than it
        // has; overflow keeps the text from being cut.
        label_->verticalOverflow = eng::VerticalWrapMode::Overflow;
        label_->supportRichText = false;
        label_->fontSize = style.fontSize;
        label_->color = style.textColor;
        label_->alignment = engineAnchor(style.alignment);
    }
    label_->setText(text);
}

}  // namespace MSystem::DrawGUI
