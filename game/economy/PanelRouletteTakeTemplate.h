#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"

namespace eng {
class Animator;
class Image;
class Sprite;
class Text;
}  // namespace eng

struct ShopTemplateActionsItems;
struct ShopTemplateActionsMoney;

// One prize cell of the roulette's overlay: hidden, then shown after its delay (real time: the menu
// holds game time still) with a sound and its "MoveFromScreen" animation.
class PanelRouletteTakeTemplate : public eng::Component {
    ENGINE_COMPONENT(PanelRouletteTakeTemplate)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::Image> imgIcon;
    eng::Ref<eng::Text> textCount;

    void Set(const ShopTemplateActionsMoney& line, float delay);
    void Set(const ShopTemplateActionsItems& line, float delay);
    void Hide();
    void Show();
    void SetSprite(std::shared_ptr<eng::Sprite> sprite);
    void SetCount(int count);

private:
    void showAfter(float delay);
    eng::Disposable pending_;
};
