#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector2.h"

namespace eng {
class RectTransform;
}

// Follows one finger of a look drag and turns its motion into deltas relative to the HUD canvas,
// scaled by the sensitivity setting; vertical motion is scaled by the screen's aspect on top.
class ToucheInputDelta {
public:
    static constexpr eng::Vector2 Zero{0, 0};

    // A look drag is in progress.
    bool isTouch = false;
    // The HUD canvas; its width in canvas units divides the sensitivity.
    eng::Ref<eng::RectTransform> mainCanvas;

    void Init(float sensitivity);
    // Tracks the touch that began this frame; without one the drag yields no motion.
    void TouchStart();
    // Tracks the mouse pointer itself (a look drag with a button that makes no touch).
    void MouseStart();
    void TouchEnd();
    bool followsMouse() const { return isTouch && touchId_ == kMouseLook; }
    // Motion of the tracked finger since the last call.
    eng::Vector2 GetTouchDelta();

    int touchId() const { return touchId_; }

private:
    static constexpr int kMouseLook = -2;  // no finger's id

    eng::Vector2 GetDelta(eng::Vector2 position);
    void refreshScales();

    int touchId_ = -1;
    float sensitivity_ = 0;
    float mouseSensity_ = 0;
    float divs_ = 1;
    eng::Vector2 lastPosition_;
};

// Scene data: <field name="toucheInputDeltaMy"><item value="mainCanvas" ref="HUD"/></field>.
template <>
struct eng::FieldTraits<ToucheInputDelta> {
    static constexpr const char* typeName = "touch tracker";
    static bool parse(const FieldInput& in, ToucheInputDelta& out, const RefResolver& resolver,
                      std::string& error);
    static std::string format(const ToucheInputDelta& value);
};
