#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/Tween.h"
#include "game/core/Currency.h"
#include "game/economy/AwardInterfaceType.h"
#include "game/economy/OfferChecker.h"
#include "game/economy/ShopTemplateAction.h"
#include "platform/text/DateTime.h"

namespace eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace eng

class EventBuyItemEnd;
class GoToShop;
class RewardPanel;

namespace Veldrin::Interface::Game::Offer {

class Offer;
class OfferGoodBox;
class OfferScroll;

// The full-screen window of the offers the scheduler presents, one at a time: a layout chosen by the
// offer's layout name, its goods, text, countdown and price or watch button, the buy and card-claim
// actions, and the list of all presented offers. It keeps no offer state of its own: the selection,
// the index, the lists and the card interval are the scheduler's (OfferChecker), which refreshes the
// window when they change. Every action works on the offer the player has on screen, by name.
class PanelOfferBuy : public eng::Component, public OfferWindowView {
    ENGINE_COMPONENT(PanelOfferBuy)
public:
    static void reflect(eng::Reflector& r);

    // Layout slots; slots 0 and 7 to 12 are used.
    static constexpr int OFFER_WATCH_ADS = 7;
    static constexpr int OFFER_FIRST = 8;
    static constexpr int OFFER_DIVIDENDS = 9;
    static constexpr int OFFER_COMMON_CARD = 10;
    static constexpr int OFFER_PIG_IN_POG = 11;
    static constexpr int OFFER_COMMON_DINO = 12;
    // The common row's boxes.
    static constexpr int kGoodBoxes = 6;
    // Seconds of the grow on show and of the shrink on hide, real time.
    static constexpr float kShowSeconds = 1.0f;
    static constexpr float kHideSeconds = 0.35f;
    // Frames after Show before the selection is set without waiting for the grow.
    static constexpr int kShowSelectFrames = 10;
    // Game-time seconds before the second refresh after a purchase.
    static constexpr float kSecondRefreshDelay = 0.2f;
    // Whole days of a span above which the timer picture stands for the countdown.
    static constexpr int kCountdownDays = 365;

    // One layout object per slot; the parallel arrays below hold that layout's parts at the same
    // index, null where the layout lacks the part.
    std::vector<eng::Ref<eng::GameObject>> InterfaceVariants;
    std::vector<eng::Ref<eng::Text>> TextsTime;
    std::vector<eng::Ref<eng::Image>> TimerScreenImages;
    std::vector<eng::Ref<eng::Text>> TextsCost;
    std::vector<eng::Ref<eng::Text>> TextsOffer;
    std::vector<eng::Ref<eng::Image>> CurrencyImages;
    std::vector<eng::Ref<eng::Text>> OldCostTexts;
    std::vector<eng::Ref<eng::GameObject>> OldCostContainers;
    std::vector<eng::Ref<eng::Text>> IntervalTexts;
    std::vector<eng::Ref<eng::Button>> BuyButtons;
    std::vector<eng::Ref<eng::Button>> ClaimButtons;
    std::vector<eng::Ref<eng::Text>> ClaimButtonTexts;
    std::vector<eng::Ref<eng::Text>> ClaimButtonDisabledTexts;
    std::vector<eng::Ref<eng::Button>> WatchButton;
    std::vector<eng::Ref<eng::Text>> NewRewardedWatchTimer;
    std::vector<eng::Ref<eng::GameObject>> NotRewardedContainer;
    std::vector<eng::Ref<eng::Image>> CinemaScreens;

    eng::Ref<eng::Button> BtnNext;
    eng::Ref<eng::Button> BtnPrev;
    eng::Ref<eng::Image> NextBtnImage;
    eng::Ref<eng::Image> PrevBtnImage;
    eng::Ref<OfferScroll> OffersScroll;
    // 0 sapphire, 1 gold, 2 ancillary currency.
    std::vector<std::shared_ptr<eng::Sprite>> CurrencySprites;
    eng::Ref<eng::Text> DinoNameText;
    eng::Ref<eng::Text> DinoHealthText;
    eng::Ref<eng::Text> DinoDamageText;
    eng::Ref<eng::Image> DinoImage;
    std::vector<eng::Ref<OfferGoodBox>> OfferGoodBoxes;
    std::vector<eng::Ref<OfferGoodBox>> OfferCardBoxes;
    eng::Ref<eng::GameObject> ItemsRetroRays;
    std::vector<std::shared_ptr<eng::Sprite>> CinemaSprites;
    // The scene's reward panel and not-enough-currency prompt; the scene root sets them.
    eng::Ref<::RewardPanel> RewardPanel;
    eng::Ref<::GoToShop> GoToPanel;
    eng::Ref<eng::Image> OldCurrencyImage;
    // The window's body, grown on show and shrunk on hide.
    eng::Ref<eng::RectTransform> OfferPanel;
    // Shown when the ancillary currency is short.
    eng::Ref<eng::GameObject> AncillaryPanel;
    // Shown instead of the layouts while no offer is presented.
    eng::Ref<eng::GameObject> EmptyState;

    static inline PanelOfferBuy* Instance = nullptr;

    // The goods of the selected offer as the boxes show them: pet lines, then money, then items.
    using Goods = std::vector<std::shared_ptr<ShopTemplateAction>>;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Opens on the presented offer of that name, else on the first; nothing without network time.
    void Show(const std::string& offerName);
    // Fills the window for the scheduler's selected offer (or its empty state).
    void UpdateSelectOffer() override;
    // After a purchase the scheduler has recorded (by the offer's name, in the purchase's own save
    // generation): a check and a refresh now, and again 0.2 s of game time later.
    void UpdateBuyOffer();
    // Rebuilds the list's entries from the presented offers.
    void UpdateOfferScroll() override;
    // A list entry was clicked.
    void UpdateSelectedOffer(const std::string& offerName);
    void ScrollNextButtonSwitch(bool on) override;
    void ScrollPrevButtonSwitch(bool on) override;
    void MarkSelectedEntry(int index) override;
    void ScrollTo(int index) override;
    void ScrollNextButtonFlashing();
    void ScrollPrevButtonFlashing();
    void ScrollNextButtonStopFlash();
    void ScrollPrevButtonStopFlash();

    void BtnBuy();
    void BtnClaimCard();
    void BtnNextClick();
    void BtnPrevClick();
    void Hide();

    // Whether the window is open (from Show until its shrink has ended).
    bool isOpen() const { return open_; }

    // The first presented offer of that name; 0 when none has it.
    int GetOfferIndex(const std::string& offerName) const;
    // Whether the wallet holds cost of that currency; else opens the matching prompt.
    bool GetMoneys(Currency currency, float cost);
    // Hours (without a limit), minutes and seconds, each of two digits at least: 51:00:00.
    static std::string TimerFormat(plat::TimeSpan span);
    plat::TimeSpan GetRewardedVideoSpan() const;
    Goods UniteItems();
    bool SetItemBox(const Goods& goods, OfferGoodBox* box, int i);
    // The fill routines answer false when they stop at a fault of the design data (logged).
    bool UpdateCommonOffer(int slot);
    bool UpdateSpecOffer(int slot);
    bool UpdateNormalItemsContainer();
    bool UpdateSuperValuableItemContainer();
    bool UpdateDinoContainer();
    void DividendsStateProcess(int slot);
    void UpdateTimer(int slot);
    void UpdateCurrency(int slot);
    void InsideCurrencyProcesser(int slot);
    void SetWatchVideoButton(bool onDelay, int slot);
    void UpdateDelayRewardedTimer(int slot);
    static std::string GetLang();

    // The slot of a layout name; -1 for a name no layout has.
    int slotOf(const std::string& layoutName) const;

private:
    using FillRoutine = std::function<bool(int slot)>;

    void OnBuyItemEnd(EventBuyItemEnd& e);
    void selectByName(const std::string& offerName);
    // Adds the offer to the looked-at offers, once by name.
    void lookAtSelected(const std::shared_ptr<Offer>& offer);
    void moveSelection(int step);
    std::shared_ptr<eng::Sprite> currencySprite(::Currency currency) const;
    void showEmptyState(bool empty);
    void onShown(const std::string& offerName);
    void onHidden();
    // Pays the watched video of the offer of that name through the scheduler.
    static void grantVideo(const std::string& offerName);
    void setClaimHandler(int slot, void (PanelOfferBuy::*handler)());
    void hideGoods();
    void stopCountdowns();

    std::map<std::string, int> _offerVariantsNameToPos;
    std::map<int, FillRoutine> _offerVariantsDictionary;
    std::map<AwardInterfaceType, int> _cinemaUiDictionary;
    eng::Disposable _timerDispose;
    eng::Disposable _rewardedTimer;
    eng::CompositeDisposable _disposables;
    eng::Disposable secondRefresh_;
    eng::Disposable showSelect_;
    eng::Tween scaleTween_;
    bool open_ = false;
    // The player moved the selection while the window grew: the opening's own selection stands down.
    bool playerChose_ = false;
    bool listening_ = false;
};

}  // namespace Veldrin::Interface::Game::Offer
