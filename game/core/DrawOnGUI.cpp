#include "game/core/DrawOnGUI.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"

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
    style = GUIStyle{textAnchor, static_cast<int>(height), textColor};
}

void DrawOnGUI::DrowOnGUI(const std::string& text) {
    lastText = text;
    lastRect = rect;
    lastStyle = style;
}

}  // namespace MSystem::DrawGUI
