#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace eng {

class VirtualAxis;

// A HUD button that holds a named axis at `axisValue` while it is pressed and puts it back to 0 on
// release ("SwimmingVirtualAxis": 1 rises, -1 sinks). The axis is registered while the button is
// enabled, unless another registered it first; then the button sets that one.
class AxisTouchButton : public Component {
    ENGINE_COMPONENT(AxisTouchButton)
public:
    static void reflect(Reflector& r);

    std::string axisName = "SwimmingVirtualAxis";
    float axisValue = 1;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

private:
    std::shared_ptr<VirtualAxis> axis();
    std::shared_ptr<VirtualAxis> own_;  // set when this button registered the axis
};

}  // namespace eng
