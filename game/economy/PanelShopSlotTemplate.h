#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/Ease.h"
#include "engine/math/Vector3.h"
#include "game/economy/ScrollDirection.h"
#include "game/economy/ShopCategory.h"
#include "platform/text/DateTime.h"

namespace eng {
class Button;
class GameObject;
class Image;
class LayoutElement;
class RawImage;
class RectTransform;
class Sprite;
class Text;
}  // namespace eng

class PurchaseTemplate;
class ShopTemplate;

namespace Veldrin::Interface::Game::Pet {
class PetUIModel;
}

namespace Veldrin::Interface::Game::Shop {

class PanelShopGold;

// One card of the bank and special tabs: a catalogue entry with its price, ribbons, picture or turning
// pet model, purchase state and cool-down, and its click. The page scroller slides and fades it.
class PanelShopSlotTemplate : public eng::Component {
    ENGINE_COMPONENT(PanelShopSlotTemplate)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelShopGold> panelShop;
    eng::Ref<eng::Button> itemIconTemplateButton;
    eng::Ref<eng::Text> textCurrencyAdd;
    eng::Ref<eng::Text> textCost;
    eng::Ref<eng::Image> imgCost;
    eng::Ref<eng::Image> imgItem;
    eng::Ref<eng::Image> imgCurrency;
    // Target of the 3-D pet preview; its parent holds the backdrop.
    eng::Ref<eng::RawImage> RawImageItem;
    eng::Ref<eng::GameObject> BonusRibbon;
    eng::Ref<eng::Text> BonusText;
    // The cool-down; its parent object is the timer box.
    eng::Ref<eng::Text> TimerText;
    eng::Ref<eng::Text> FreeText;
    // The short description; its parent object is the description box.
    eng::Ref<eng::Text> DescriptionText;
    // The entry shown.
    std::shared_ptr<ShopTemplate> template_;
    eng::Ref<eng::Button> thisBtn;
    // Ribbon objects, index ribbon - 1.
    std::vector<eng::Ref<eng::GameObject>> bestPurchase;
    std::shared_ptr<eng::Sprite> GroundBack;
    std::shared_ptr<eng::Sprite> CloudsBack;
    eng::Ref<eng::GameObject> panelSnuck;

    void Start() override;
    void OnDestroy() override;

    // Shows the entry and ends with CheckActive.
    void SetTemplate(std::shared_ptr<ShopTemplate> entry);
    // The entry's conduct: purchase state and cool-down.
    void CheckActive();
    // The card's button: buys the entry.
    void ClickItem();
    // Slides out and back in showing `entry`; `parent` is not used.
    void SwitchWithAnimation(std::shared_ptr<ShopTemplate> entry, eng::RectTransform* parent,
                             ScrollDirection direction);
    // Shows the entry while the card stays faded out, so that a tap before its slide-in acts on the entry
    // it is about to show rather than on none, or on what it showed before it was faded out.
    void SetTemplateHidden(std::shared_ptr<ShopTemplate> entry);
    // Fades out; the direction is not used.
    void HideAnimation(ScrollDirection direction);
    void Hide();
    // Fades every image and text of the card, children included, on real time.
    void FadeSlot(float alpha, float seconds, eng::Ease ease);
    void SetBtn(bool value, bool animated);
    void SetTimerActive(bool active);
    void SetView(const ShopTemplate& entry);
    void CreateModel(const std::shared_ptr<ShopTemplate>& entry);
    // The running category bonus sale's coefficient for `category`; none without one.
    std::optional<float> CheckBonus(ShopCategory category) const;
    bool HasItem() const;
    bool HasDino() const;
    void UpdateTimer(const PurchaseTemplate& row);
    // 2 h 0 min 9 s is "2:0:9", 5 min 3 s "5:3", 42 s "42".
    static std::string TimerFormat(plat::TimeSpan span);
    // Takes the card's resting place in its row's layout, before each slide.
    void StartPosition();

    bool isActive() const { return _isActive; }
    // Faded out (or fading out): the card shows nothing to slide away.
    bool fadedOut() const { return _fadedOut; }

private:
    eng::Ref<eng::LayoutElement> _layoutElement;
    // The card's resting place is its rect's anchored position (x, y; z unused).
    bool _isActive = true;
    eng::Vector3 _position;
    eng::CompositeDisposable _timerDispose;
    std::shared_ptr<Veldrin::Interface::Game::Pet::PetUIModel> _preview;
    bool _isInit = false;
    eng::CompositeDisposable _disposable;
    bool _fadedOut = true;

    eng::Vector3 restingPlace() const;
    // Moves the card's rect to x at its resting height.
    void placeAt(float x);
    // Comes in from `offset` beside its place showing `entry`: the second half of a switch.
    void slideIn(std::shared_ptr<ShopTemplate> entry, float offset);
    // The purchase is made: the card reads "Purchased" and sells it no more.
    void showPurchased();
};

}  // namespace Veldrin::Interface::Game::Shop
