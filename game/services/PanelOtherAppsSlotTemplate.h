#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace eng
class OtherAppTemplate;

// One row of the other-apps list.
class PanelOtherAppsSlotTemplate : public eng::Component {
    ENGINE_COMPONENT(PanelOtherAppsSlotTemplate)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> ImageIcon;
    eng::Ref<eng::GameObject> ImageIconLoad;
    eng::Ref<eng::Text> TextName;
    eng::Ref<eng::Text> TextDescription;
    eng::Ref<eng::Text> TextCost;
    std::shared_ptr<OtherAppTemplate> appTemplate;

    void Init(const std::shared_ptr<OtherAppTemplate>& app);
    // Keeps the icon on the app and shows it.
    void SetImage(const std::shared_ptr<eng::Sprite>& sprite);
    void BtnClick();

private:
    void LoadIcon(const std::shared_ptr<OtherAppTemplate>& app);
};
