#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Image;
class Slider;
class Sprite;
class Text;
class Toggle;
}  // namespace eng

namespace Veldrin::Interface::Game {

class PanelLoot;

// One entry of the loot window: icon, wear, count and the chosen mark; its toggle chooses the entry.
class LootItemIconTemplate : public eng::Component {
    ENGINE_COMPONENT(LootItemIconTemplate)
public:
    static void reflect(eng::Reflector& r);

    bool IsOn = false;
    eng::Ref<eng::GameObject> Selected;
    eng::Ref<eng::Image> Icon;
    eng::Ref<eng::Slider> Durability;
    eng::Ref<eng::Text> Count;
    int position = 0;
    eng::Ref<PanelLoot> panelLoot;

    // The wear bar shows only for an entry with durability above 0.
    void SetItem(std::shared_ptr<eng::Sprite> icon, float durability, float maxDurability, int count,
                 int index);
    // Set the toggle without telling it back to the window.
    void SetOn();
    void SetOff();
    // Bound to the toggle's change.
    void OnValueChange();

private:
    eng::Toggle* toggle();
    void mark(bool on);
};

}  // namespace Veldrin::Interface::Game
