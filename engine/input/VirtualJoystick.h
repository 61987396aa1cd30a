#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/math/Vector2.h"

namespace eng {

class VirtualAxis;

// The logic of a floating stick: the press sets the centre, dragging moves the knob up to `radius`
// away, and the offset becomes a 2-D value fed to two virtual axes. The on-screen widget only passes
// its pointer events here and draws knobOffset().
class VirtualJoystick {
public:
    struct StickSettings {
        float radius = 100;     // pixels from the centre to a full deflection
        float deadZone = 0.1f;  // fraction of the radius that reads 0
        std::string horizontalAxis = "Horizontal";
        std::string verticalAxis = "Vertical";
    };

    // Registers the two axes unless axes of those names exist already (then it sets those). A radius
    // that is not positive, or a dead zone outside 0 to 1, is a warning and is corrected.
    explicit VirtualJoystick(StickSettings settings);
    VirtualJoystick() : VirtualJoystick(StickSettings{}) {}
    // Unregisters the axes it registered.
    ~VirtualJoystick();
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    // Only the pointer that pressed moves or releases the stick; a second finger is ignored.
    void pointerDown(int pointerId, Vector2 position);
    void drag(int pointerId, Vector2 position);
    void pointerUp(int pointerId);
    // The stick lets go (focus lost, the widget hidden): axes back to 0.
    void release();

    bool pressed() const { return pointer_.has_value(); }
    Vector2 centre() const { return centre_; }
    // From the centre, at most `radius` long.
    Vector2 knobOffset() const { return knob_; }
    // Each component -1 to 1, length at most 1; zero inside the dead zone, then rising to 1 at the radius.
    Vector2 value() const { return value_; }
    const StickSettings& settings() const { return settings_; }

private:
    void moveTo(Vector2 position);
    void feedAxes();

    StickSettings settings_;
    std::optional<int> pointer_;
    Vector2 centre_;
    Vector2 knob_;
    Vector2 value_;
    std::shared_ptr<VirtualAxis> horizontal_;  // set when this stick registered it
    std::shared_ptr<VirtualAxis> vertical_;
};

}  // namespace eng
