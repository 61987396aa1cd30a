#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Sprite;
class Toggle;
}  // namespace eng

// One category filter of the bag window: a toggle whose picture shows whether it is on.
class PanelInventoryFilterToggle : public eng::Component {
    ENGINE_COMPONENT(PanelInventoryFilterToggle)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> filterImage;
    std::shared_ptr<eng::Sprite> disabledFilterSprite;
    std::shared_ptr<eng::Sprite> enabledFilterSprite;
    eng::Ref<eng::Toggle> toggle;
    bool byDefaultOn = false;

    void SetSprite(bool isOn);

    void OnEnable() override;
};
