#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace eng {

// A named axis that code sets (the joystick, HUD buttons) and the game reads by name.
class VirtualAxis {
public:
    explicit VirtualAxis(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // A value that is not a number reads as 0, so one bad frame cannot poison the motor's sums.
    void Update(float value);
    float GetValue() const { return value_; }
    float GetValueRaw() const { return value_; }
    // Unregisters this axis; an axis of the same name registered by someone else stays.
    void Remove();

private:
    std::string name_;
    float value_ = 0;
};

// The registry of virtual axes by name ("Horizontal", "Vertical", "SwimmingVirtualAxis", ...).
class CrossPlatformInputManager {
public:
    // Registering a name that is taken is a warning, and the axis registered first stays.
    static void RegisterVirtualAxis(const std::shared_ptr<VirtualAxis>& axis);
    static void UnRegisterVirtualAxis(std::string_view name);
    static bool AxisExists(std::string_view name);
    // Null when no axis of that name is registered.
    static std::shared_ptr<VirtualAxis> VirtualAxisReference(std::string_view name);

    // The virtual axis plus, for "Horizontal" and "Vertical", the keyboard's axis, within -1 to 1; an
    // axis nobody has registered (a HUD panel that is closed) reads 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // A warning, and nothing else, for a name that is not registered.
    static void SetAxis(std::string_view name, float value);
    static void SetAxisPositive(std::string_view name) { SetAxis(name, 1); }
    static void SetAxisNegative(std::string_view name) { SetAxis(name, -1); }
    static void SetAxisZero(std::string_view name) { SetAxis(name, 0); }

    static void reset();

private:
    friend class VirtualAxis;
    static void unregisterIf(const VirtualAxis& axis);
};

}  // namespace eng
