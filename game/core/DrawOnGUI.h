#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

namespace MSystem::DrawGUI {

// Where a label's text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// How the immediate-mode pass draws a label.
struct GUIStyle {
    TextAnchor alignment = TextAnchor::UpperLeft;
    int fontSize = 0;
    eng::Color textColor = eng::Color::white();
};

}  // namespace MSystem::DrawGUI

template <>
struct eng::EnumNames<MSystem::DrawGUI::TextAnchor> {
    using A = MSystem::DrawGUI::TextAnchor;
    static constexpr std::pair<std::string_view, A> entries[] = {
        {"UpperLeft", A::UpperLeft},   {"UpperCenter", A::UpperCenter},   {"UpperRight", A::UpperRight},
        {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
        {"LowerLeft", A::LowerLeft},   {"LowerCenter", A::LowerCenter},   {"LowerRight", A::LowerRight}};
};

namespace MSystem::DrawGUI {

// A developer overlay: a text label over the game, drawn by a canvas of its own above every other.
class DrawOnGUI : public eng::Component {
    ENGINE_COMPONENT(DrawOnGUI)
public:
    // The label's height and font size as a fraction of the screen height.
    float size = 0.1f;
    // Top-left corner in screen pixels.
    eng::Vector2 Position;
    eng::Color textColor{1, 1, 0.5f, 1};
    TextAnchor textAnchor = TextAnchor::UpperLeft;

    // Made at start; a later change of screen size is not followed.
    GUIStyle style;
    eng::Rect rect;

    // The last label drawn.
    std::string lastText;
    eng::Rect lastRect;
    GUIStyle lastStyle;

    static void reflect(eng::Reflector& r);
    void Start() override;

    // Draws `text` in `rect` with `style`; call from the OnGUI pass.
    void DrowOnGUI(const std::string& text);

    // The text that shows the label, made at the first draw.
    eng::Text* label() const { return label_.get(); }

private:
    eng::Ref<eng::Text> label_;
};

}  // namespace MSystem::DrawGUI
