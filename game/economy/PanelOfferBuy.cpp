/*
 * Runs the offer window: opens and closes it, fills the layout of the selected offer, and passes
 * purchases, claims and moves to OfferChecker. The checker holds the presented list, the index and
 * the selected offer; the window reads them anew at a fill and keeps its own tweens, timers and
 * flags. UpdateSelectOffer is the centre: it finds the slot for the offer's layout name, runs that
 * slot's fill, then sets the card state, texts, timer and price in that order. Awake must have
 * built the slot tables first. A fill begins by hiding the layouts and the goods row they share.
 */
#include "game/economy/PanelOfferBuy.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/fx/Observables.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/Balance.h"
#include "game/core/CanvasSwitcher.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/MApplication.h"
#include "game/core/MenuSound.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/economy/GoToShop.h"
#include "game/economy/Offer.h"
#include "game/economy/OfferBox.h"
#include "game/economy/OfferGoodBox.h"
#include "game/economy/OfferScroll.h"
#include "game/economy/RewardPanel.h"
#include "game/player/PlayerSound.h"
#include "game/services/AdsPlacement.h"
#include "game/services/AdsStatus.h"
#include "game/services/MyAppodeal.h"
#include "game/services/MyIAP.h"
#include "platform/text/Numbers.h"

// Registered under the short name, without the namespace, so the string and not the qualified
// class name is what the component is known by.
ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Offer::PanelOfferBuy, eng::Component,
                                "PanelOfferBuy")

namespace Veldrin::Interface::Game::Offer {

namespace {

// A tick is 100 nanoseconds. Whole-number division by this drops the rest, so 5,000,000 ticks,
// half a second, count as 0 seconds.
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// The part of a slot, or null where the layout lacks it (or the slot is out of the array).
template <class T>
T* part(const std::vector<eng::Ref<T>>& parts, int slot) {
    // The lower bound matters as much as the upper one: slotOf answers -1 for an unknown layout,
    // and a cast of that to size_t would index far outside the array.
    if (slot < 0 || slot >= static_cast<int>(parts.size())) {
        return nullptr;
    }
    return parts[static_cast<std::size_t>(slot)].get();
}

// The helpers from here to setSprite take null and do nothing, so the result of part() can go
// straight into them. A fill can then address a part in its slot without asking whether this
// layout has one.
void show(eng::Component* c, bool on) {
    if (c) {
        c->gameObject()->SetActive(on);
    }
}
void show(eng::GameObject* object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}
void setText(eng::Text* text, const std::string& value) {
    if (text) {
        text->setText(value);
    }
}
// Only the image is tested. A null sprite is still assigned, so a picture that cannot be found
// replaces the former offer's picture instead of leaving it on screen.
void setSprite(eng::Image* image, std::shared_ptr<eng::Sprite> sprite) {
    if (image) {
        image->sprite = std::move(sprite);
    }
}

// The menu (and the reward reveal, which the window stays open behind) keep the game paused after
// the window has gone.
bool anotherPanelHoldsPause() {
    // Asked before the window releases the pause, both on closing and on destruction. If either
    // panel is up, the pause stays on for it.
    return PanelOption::IsOpen() || (RewardPanel::Instance && RewardPanel::Instance->isShowing());
}

// Pads to at least two digits and never cuts: 7 gives "07" and 125 gives "125". A negative number
// would come out as "0-5", so TimerFormat clamps to 0 before it calls this.
std::string twoDigits(std::int64_t n) {
    return (n <= 9 ? "0" : "") + std::to_string(n);
}

template <class Line>
void appendOnce(PanelOfferBuy::Goods& out, const std::vector<std::shared_ptr<Line>>& lines) {
    // Lines are compared by pointer, not by content. The same line object listed in two sets is
    // taken once, while two separate lines with equal name and amount both stay. Null lines are
    // skipped, so users of the result may dereference its entries.
    for (const auto& line : lines) {
        if (line && std::find(out.begin(), out.end(), line) == out.end()) {
            out.push_back(line);
        }
    }
}

// Takes the pointer by reference and writes the new collection back into the offer, so the offer
// itself has a set from then on and later fills find it there.
std::shared_ptr<RewardCollection> orEmpty(std::shared_ptr<RewardCollection>& set) {
    if (!set) {
        set = std::make_shared<RewardCollection>();
    }
    return set;
}

}  // namespace

void PanelOfferBuy::reflect(eng::Reflector& r) {
    // The string is the key and the member pointer its target, so renaming a member in C++ leaves
    // the key valid, while changing a string breaks whatever is bound by it. The lists read
    // through part() are parallel to InterfaceVariants: the same slot number in each belongs to
    // the same layout.
    r.field("InterfaceVariants", &PanelOfferBuy::InterfaceVariants)
        .field("TextsTime", &PanelOfferBuy::TextsTime)
        .field("TimerScreenImages", &PanelOfferBuy::TimerScreenImages)
        .field("TextsCost", &PanelOfferBuy::TextsCost)
        .field("TextsOffer", &PanelOfferBuy::TextsOffer)
        .field("CurrencyImages", &PanelOfferBuy::CurrencyImages)
        .field("OldCostTexts", &PanelOfferBuy::OldCostTexts)
        .field("OldCostContainers", &PanelOfferBuy::OldCostContainers)
        .field("IntervalTexts", &PanelOfferBuy::IntervalTexts)
        .field("BuyButtons", &PanelOfferBuy::BuyButtons)
        .field("ClaimButtons", &PanelOfferBuy::ClaimButtons)
        .field("ClaimButtonTexts", &PanelOfferBuy::ClaimButtonTexts)
        .field("ClaimButtonDisabledTexts", &PanelOfferBuy::ClaimButtonDisabledTexts)
        .field("WatchButton", &PanelOfferBuy::WatchButton)
        .field("NewRewardedWatchTimer", &PanelOfferBuy::NewRewardedWatchTimer)
        .field("NotRewardedContainer", &PanelOfferBuy::NotRewardedContainer)
        .field("CinemaScreens", &PanelOfferBuy::CinemaScreens)
        .field("BtnNext", &PanelOfferBuy::BtnNext)
        .field("BtnPrev", &PanelOfferBuy::BtnPrev)
        .field("NextBtnImage", &PanelOfferBuy::NextBtnImage)
        .field("PrevBtnImage", &PanelOfferBuy::PrevBtnImage)
        .field("OffersScroll", &PanelOfferBuy::OffersScroll)
        .field("CurrencySprites", &PanelOfferBuy::CurrencySprites)
        .field("DinoNameText", &PanelOfferBuy::DinoNameText)
        .field("DinoHealthText", &PanelOfferBuy::DinoHealthText)
        .field("DinoDamageText", &PanelOfferBuy::DinoDamageText)
        .field("DinoImage", &PanelOfferBuy::DinoImage)
        .field("OfferGoodBoxes", &PanelOfferBuy::OfferGoodBoxes)
        .field("OfferCardBoxes", &PanelOfferBuy::OfferCardBoxes)
        .field("ItemsRetroRays", &PanelOfferBuy::ItemsRetroRays)
        .field("CinemaSprites", &PanelOfferBuy::CinemaSprites)
        .field("RewardPanel", &PanelOfferBuy::RewardPanel)
        .field("GoToPanel", &PanelOfferBuy::GoToPanel)
        .field("OldCurrencyImage", &PanelOfferBuy::OldCurrencyImage)
        .field("OfferPanel", &PanelOfferBuy::OfferPanel)
        .field("AncillaryPanel", &PanelOfferBuy::AncillaryPanel)
        .field("EmptyState", &PanelOfferBuy::EmptyState)
        .method("Show", &PanelOfferBuy::Show)
        .method("Hide", &PanelOfferBuy::Hide)
        .method("UpdateSelectOffer", &PanelOfferBuy::UpdateSelectOffer)
        .method("UpdateOfferScroll", &PanelOfferBuy::UpdateOfferScroll)
        .method("BtnBuy", &PanelOfferBuy::BtnBuy)
        .method("BtnClaimCard", &PanelOfferBuy::BtnClaimCard)
        .method("BtnNextClick", &PanelOfferBuy::BtnNextClick)
        .method("BtnPrevClick", &PanelOfferBuy::BtnPrevClick)
        .method("ScrollNextButtonFlashing", &PanelOfferBuy::ScrollNextButtonFlashing)
        .method("ScrollPrevButtonFlashing", &PanelOfferBuy::ScrollPrevButtonFlashing)
        .method("ScrollNextButtonStopFlash", &PanelOfferBuy::ScrollNextButtonStopFlash)
        .method("ScrollPrevButtonStopFlash", &PanelOfferBuy::ScrollPrevButtonStopFlash);
}

// --- Creation and lifecycle ------------------------------------------------------------------------

void PanelOfferBuy::Awake() {
    Instance = this;
    // Maps the layout name carried by an offer to its slot in InterfaceVariants. UpdateSelectOffer
    // takes an empty map as a sign that Awake has not run and does nothing, so this must be filled
    // before the first useful fill.
    _offerVariantsNameToPos = {{"Common", 0},
                               {"Ad_Base", OFFER_WATCH_ADS},
                               {"Subscription", OFFER_DIVIDENDS},
                               {"Common_Div", OFFER_COMMON_CARD},
                               {"Art_PigInPoke", OFFER_PIG_IN_POG},
                               {"Common_Dino", OFFER_COMMON_DINO}};
    _offerVariantsDictionary.clear();
    // One fill per layout the window has. The plain, card and pet slots show goods and a former
    // price and use UpdateCommonOffer; the other slots go to UpdateSpecOffer. A slot beyond the
    // end of InterfaceVariants gets no entry, which UpdateSelectOffer reports as a layout the
    // window does not have.
    for (int slot = 0; slot < static_cast<int>(InterfaceVariants.size()); ++slot) {
        if (slot == 0 || slot == OFFER_COMMON_CARD || slot == OFFER_COMMON_DINO) {
            _offerVariantsDictionary[slot] = [this](int s) { return UpdateCommonOffer(s); };
        } else {
            _offerVariantsDictionary[slot] = [this](int s) { return UpdateSpecOffer(s); };
        }
    }
    // The values are positions in CinemaSprites, so the order of that list in the layout data
    // matters: FirstPurchase_01 shows the sprite at index 3. Index 2 is used by no entry here.
    _cinemaUiDictionary = {{AwardInterfaceType::ViewAdsBig, 0},
                           {AwardInterfaceType::ViewAdsSmall, 1},
                           {AwardInterfaceType::FirstPurchase_01, 3},
                           {AwardInterfaceType::FirstPurchase_02, 4},
                           {AwardInterfaceType::FirstPurchase_03, 5}};
}

void PanelOfferBuy::Start() {
    UpdateSelectOffer();
    // Start and OnEnable both subscribe, and either may come first after the object wakes. The
    // flag keeps it to one subscription, as a second would run OnBuyItemEnd twice for one
    // purchase; OnDisable clears it so that the next OnEnable can subscribe again.
    if (!listening_) {
        listening_ = true;
        Events::instance().AddListener(this, &PanelOfferBuy::OnBuyItemEnd);
    }
}

void PanelOfferBuy::OnEnable() {
    // The window's object stays closed until the first Show, so it joins the scheduler from here.
    if (OfferChecker* checker = OfferChecker::Instance) {
        checker->SetWindow(*this, *this);
    }
    UpdateSelectOffer();
    if (!listening_) {
        listening_ = true;
        Events::instance().AddListener(this, &PanelOfferBuy::OnBuyItemEnd);
    }
}

void PanelOfferBuy::OnDisable() {
    // Another flow may close the window without its shrink (the prompt's way to the shop does).
    if (open_) {
        open_ = false;
        scaleTween_.Kill();
        showSelect_.Dispose();
        if (eng::RectTransform* body = OfferPanel.get()) {
            body->transform()->setLocalScale(eng::Vector3::one());
        }
    }
    // The menu's own flag stays while the menu is open behind the window.
    if (!PanelOption::IsOpen()) {
        MApplication::fullMenu(false);
    }
    eng::Resources::UnloadUnusedAssets();
    if (listening_) {
        listening_ = false;
        Events::instance().RemoveListener(this, &PanelOfferBuy::OnBuyItemEnd);
    }
}

// Ends the countdown tick and the collected subscriptions at quit, before the objects they reach
// are torn down.
void PanelOfferBuy::OnApplicationQuit() {
    _timerDispose.Dispose();
    _disposables.Dispose();
}

// Cleans up on its own without relying on OnDisable: each step can be repeated, and the listening_
// and open_ flags skip what has been undone already.
void PanelOfferBuy::OnDestroy() {
    stopCountdowns();
    _disposables.Dispose();
    secondRefresh_.Dispose();
    showSelect_.Dispose();
    scaleTween_.Kill();
    if (listening_) {
        listening_ = false;
        Events::instance().RemoveListener(this, &PanelOfferBuy::OnBuyItemEnd);
    }
    // The checker was given a reference to this window in OnEnable and must drop it before the
    // object is gone.
    if (OfferChecker* checker = OfferChecker::Instance) {
        checker->ClearWindow(*this);
    }
    if (open_) {
        // A window destroyed while open leaves no pause behind.
        open_ = false;
        if (!anotherPanelHoldsPause()) {
            MApplication::pause(false);
        }
    }
    // Another window may have taken over Instance in its own Awake; clearing it without this test
    // would unregister the living one.
    if (Instance == this) {
        Instance = nullptr;
    }
}

// --- Opening and closing ---------------------------------------------------------------------------

void PanelOfferBuy::Show(const std::string& offerName) {
    // The countdowns and video delays are reckoned from network time, so without it the window
    // does not open at all. The test comes before the pause, as a refused opening must not leave
    // the game paused.
    if (!MyNetworkTime::Instance().isNetworkTime) {
        return;
    }
    MApplication::pause(true);
    MenuSound::ShopOpen();
    open_ = true;
    // Reset at each opening. Once moveSelection or UpdateSelectedOffer sets it, the selection by
    // name that follows the opening tween is skipped, so a quick tap is not undone.
    playerChose_ = false;
    gameObject()->SetActive(true);
    // The opening and closing tweens share scaleTween_, so starting either one first ends the
    // other. Both run on real time because the game clock is paused while the window is open; on
    // game time the window would stay at a quarter of its size.
    scaleTween_.Kill();
    if (eng::RectTransform* body = OfferPanel.get()) {
        body->transform()->setLocalScale({0.25f, 0.25f, 0.25f});
        scaleTween_ = eng::Tweens::Scale(*body->transform(), eng::Vector3::one(), kShowSeconds)
                          .SetEase(eng::Ease::OutExpo)
                          .SetUpdate(eng::TimeKind::Real)
                          .OnComplete([this, offerName] { onShown(offerName); });
    } else {
        onShown(offerName);
    }
    // The requested offer is selected twice: here a few frames after activation, so the player
    // sees it while the window is still growing, and again in onShown when the tween ends. Both
    // captures hold the name by value, as the caller's string may be gone by then.
    showSelect_.Dispose();
    showSelect_ = eng::Observables::TimerFrame(kShowSelectFrames)
                      .Subscribe([this, offerName](std::int64_t) {
                          selectByName(offerName);
                          MarkSelectedEntry(-1);
                      })
                      .AddTo(this);
}

// Ends the opening, either from the tween or directly when the layout has no body to scale. The
// name is looked up afresh, since the presented list may have changed during the tween, and the
// checker then runs a full pass with the window open.
void PanelOfferBuy::onShown(const std::string& offerName) {
    if (!playerChose_) {
        selectByName(offerName);
    }
    if (eng::RectTransform* body = OfferPanel.get()) {
        body->transform()->setLocalScale(eng::Vector3::one());
    }
    if (OfferChecker* checker = OfferChecker::Instance) {
        checker->CheckOffers();
    }
}

// Sets the index and the offer together so that the two agree. An unknown name gives index 0 and
// so selects the first presented offer; the count test above that lookup keeps index 0 from being
// read out of an empty list.
void PanelOfferBuy::selectByName(const std::string& offerName) {
    OfferChecker* checker = OfferChecker::Instance;
    // With nothing presented there is nothing to select: the window shows its empty state.
    if (!checker || checker->PresentedOffers.count() == 0) {
        return;
    }
    const int index = GetOfferIndex(offerName);
    checker->OfferIndex.setValue(index);
    checker->SelectedOffer.setValue(checker->PresentedOffers[index]);
}

void PanelOfferBuy::Hide() {
    MenuSound::BagClose();
    scaleTween_.Kill();
    // Without this a window closed within its first frames would still get its delayed selection.
    showSelect_.Dispose();
    eng::RectTransform* body = OfferPanel.get();
    // An inactive window, or one with no body, has nothing to animate, so the closing steps run at
    // once. Otherwise they wait for the end of the shrink, and open_ remains true until then.
    if (!body || !gameObject()->activeInHierarchy()) {
        onHidden();
        return;
    }
    scaleTween_ = eng::Tweens::Scale(*body->transform(), eng::Vector3::zero(), kHideSeconds)
                      .SetEase(eng::Ease::OutExpo)
                      .SetUpdate(eng::TimeKind::Real)
                      .OnComplete([this] { onHidden(); });
}

void PanelOfferBuy::onHidden() {
    // The old value is kept because open_ has to be false before SetActive below triggers
    // OnDisable, which would otherwise take this for a close from elsewhere. It also means that a
    // Hide on a window that was not open releases no pause that someone else has set.
    const bool wasOpen = open_;
    open_ = false;
    // Under the menu's Offers tab the menu keeps the game paused.
    if (wasOpen && !anotherPanelHoldsPause()) {
        MApplication::pause(false);
    }
    gameObject()->SetActive(false);
    // The shrink ended at scale zero. Putting it back to one keeps the body visible should the
    // object be activated by something other than Show.
    if (eng::RectTransform* body = OfferPanel.get()) {
        body->transform()->setLocalScale(eng::Vector3::one());
    }
    // The window's own canvas goes off, not the scene's: the scheduler beside it keeps checking.
    CanvasSwitcher::SwitchOffCanvas(gameObject());
}

// Finds an offer by name in the list as it stands now. The result is 0 both for a match in first
// place and for no match, so callers cannot tell the two apart, and with an empty list 0 is not a
// valid position.
int PanelOfferBuy::GetOfferIndex(const std::string& offerName) const {
    const OfferChecker* checker = OfferChecker::Instance;
    if (!checker) {
        return 0;
    }
    for (int i = 0; i < checker->PresentedOffers.count(); ++i) {
        const std::shared_ptr<Offer>& offer = checker->PresentedOffers[i];
        if (offer && offer->Name == offerName) {
            return i;
        }
    }
    return 0;
}

// --- Filling ---------------------------------------------------------------------------------------

int PanelOfferBuy::slotOf(const std::string& layoutName) const {
    // The -1 for an unknown name is a slot that part() and the fill table both reject, so it
    // cannot be mistaken for the plain layout at 0.
    const auto it = _offerVariantsNameToPos.find(layoutName);
    return it == _offerVariantsNameToPos.end() ? -1 : it->second;
}

// With false it only hides the placeholder and leaves the rest to the fill. With true it also
// clears the layouts and goods of the last offer and stops both countdowns, which would go on
// writing into hidden texts.
void PanelOfferBuy::showEmptyState(bool empty) {
    show(EmptyState.get(), empty);
    if (!empty) {
        return;
    }
    for (const auto& layout : InterfaceVariants) {
        show(layout.get(), false);
    }
    hideGoods();
    stopCountdowns();
}

// Clears the shared goods row and its rays. The card layout has its own boxes in OfferCardBoxes,
// which are not touched here; UpdateNormalItemsContainer clears those it leaves unused.
void PanelOfferBuy::hideGoods() {
    for (const auto& box : OfferGoodBoxes) {
        show(box.get(), false);
    }
    show(ItemsRetroRays.get(), false);
}

// Ends both one-second ticks: _timerDispose drives the time left on the offer, _rewardedTimer the
// wait for the next video.
void PanelOfferBuy::stopCountdowns() {
    _timerDispose.Dispose();
    _rewardedTimer.Dispose();
}

// Redraws the whole window from the checker's current selection. It can be called at any time and
// repeatedly: it returns early before Awake or without a checker, and otherwise starts from a
// cleared window.
void PanelOfferBuy::UpdateSelectOffer() {
    OfferChecker* checker = OfferChecker::Instance;
    if (!checker || _offerVariantsNameToPos.empty()) {
        return;
    }
    const std::shared_ptr<Offer> offer = checker->SelectedOffer.value();
    // A selected offer can outlive the list it came from, so an empty list counts as empty even
    // while SelectedOffer still holds something.
    const bool empty = !offer || checker->PresentedOffers.count() == 0;
    showEmptyState(empty);
    // Previous and next follow the selection's place at every fill: an opening that selects the offer
    // already at the index changes no index, so the scheduler's switch alone would leave them as they were.
    const int index = checker->OfferIndex.value();
    const int count = static_cast<int>(checker->PresentedOffers.count());
    // With 3 offers, index 0 leaves only next usable, index 1 both, and index 2 only previous.
    // With a single offer, or none, both are off.
    ScrollPrevButtonSwitch(!empty && index > 0);
    ScrollNextButtonSwitch(!empty && index < count - 1);
    if (empty) {
        return;
    }
    // The notice raised by GetMoneys belongs to the failed purchase of one offer, so the next fill
    // takes it down.
    show(AncillaryPanel.get(), false);
    for (const auto& layout : InterfaceVariants) {
        show(layout.get(), false);
    }
    // The goods row is shared by the layouts: only a goods fill shows it.
    hideGoods();
    const std::string layoutName = offer->InterfaceParams ? offer->InterfaceParams->InterfaceVariant : "";
    const int slot = slotOf(layoutName);
    const auto fill = _offerVariantsDictionary.find(slot);
    // Two different misses end here: a name absent from the map gives slot -1, and a known name
    // may point past the layouts this window was built with, which leaves it without a fill. The
    // other layouts are hidden by now, so nothing of the former offer is shown in its place.
    if (slot < 0 || fill == _offerVariantsDictionary.end()) {
        eng::Log::warning("PanelOfferBuy: the offer \"" + offer->Name + "\" names the layout \"" +
                          layoutName + "\", which the window does not have");
        return;
    }
    // A fill returns false when the offer does not fit its layout, after logging why. Price, texts
    // and countdown are then not set for it.
    if (!fill->second(slot)) {
        return;
    }
    // Must come before UpdateCurrency. This chooses between buy and claim for the card layouts,
    // and UpdateCurrency keeps that choice for real money and for a locked interval, while for a
    // wallet price it may set the buttons again.
    DividendsStateProcess(slot);
    if (offer->InterfaceParams) {
        setText(part(TextsOffer, slot), Localization::GetText(offer->InterfaceParams->OfferText));
    }
    // Called once directly so that the time is right at once and not only from the first tick of
    // the interval below.
    UpdateTimer(slot);
    UpdateCurrency(slot);
    // The former subscription carries the former slot, so it is ended before the new one starts;
    // otherwise two ticks would run side by side. The offer itself is not captured: UpdateTimer
    // reads the selection again on each tick.
    _timerDispose.Dispose();
    _timerDispose = eng::Observables::Interval(1.0f, eng::TimeKind::Real)
                        .Subscribe([this, slot](std::int64_t) { UpdateTimer(slot); })
                        .AddTo(this);
    eng::Resources::UnloadUnusedAssets();
}

// Fills a layout that shows goods. The offer's AwardsUi, separate from its layout name, decides
// how the goods are arranged: a row of boxes, one box with rays, or a pet with its stats. Callers
// must have a selected offer, as it is dereferenced without a test.
bool PanelOfferBuy::UpdateCommonOffer(int slot) {
    const std::shared_ptr<Offer> offer = OfferChecker::Instance->SelectedOffer.value();
    show(part(InterfaceVariants, slot), true);
    const AwardInterfaceType goodsLayout =
        offer->InterfaceParams ? offer->InterfaceParams->AwardsUi : AwardInterfaceType::Base;
    bool filled = true;
    switch (goodsLayout) {
        case AwardInterfaceType::Base:
            filled = UpdateNormalItemsContainer();
            break;
        case AwardInterfaceType::Retro_Rays:
            filled = UpdateSuperValuableItemContainer();
            break;
        case AwardInterfaceType::Base_Dino:
            filled = UpdateDinoContainer();
            break;
        // The remaining values name pictures or arrangements that have no goods container here, so
        // the layout is shown as it is and the former price is left alone.
        default:
            return true;
    }
    if (!filled) {
        return false;
    }
    // A real-money offer has a price text from the store and no former price in game currency, so
    // its container is hidden. For the rest the former price is written here, and
    // InsideCurrencyProcesser may still hide the container when there is nothing to pay.
    const bool wallet = offer->Currency != ::Currency::REAL;
    if (wallet) {
        setText(part(OldCostTexts, slot), plat::formatFloat(offer->OldCost));
        // The price's own icon is set after this fill; the former price takes the same one.
        setSprite(OldCurrencyImage.get(), currencySprite(offer->Currency));
        show(part(OldCostTexts, slot), true);
    }
    show(part(OldCostContainers, slot), wallet);
    return true;
}

bool PanelOfferBuy::UpdateSpecOffer(int slot) {
    const std::shared_ptr<Offer> offer = OfferChecker::Instance->SelectedOffer.value();
    show(part(InterfaceVariants, slot), true);
    // Only these two layouts have a screen whose picture depends on the offer. The other special
    // layouts are complete once they are visible.
    if (slot != OFFER_WATCH_ADS && slot != OFFER_FIRST) {
        return true;
    }
    const AwardInterfaceType picture =
        offer->InterfaceParams ? offer->InterfaceParams->AwardsUi : AwardInterfaceType::Base;
    const auto it = _cinemaUiDictionary.find(picture);
    // Returning false stops the fill, so an offer with a goods layout that has no picture is
    // logged and gets no price or countdown.
    if (it == _cinemaUiDictionary.end()) {
        eng::Log::warning("PanelOfferBuy: the offer \"" + offer->Name +
                          "\" has no picture for its goods layout \"" + eng::enumName(picture) + "\"");
        return false;
    }
    const auto index = static_cast<std::size_t>(it->second);
    // The table may name an index that the sprite list of this window does not reach; the bound
    // turns that into a null sprite.
    setSprite(part(CinemaScreens, slot), index < CinemaSprites.size() ? CinemaSprites[index] : nullptr);
    return true;
}

// The order of CurrencySprites is fixed by this switch: sapphire, gold, ancillary. Real money and
// videos have no icon and give null, as does a list that is too short.
std::shared_ptr<eng::Sprite> PanelOfferBuy::currencySprite(::Currency currency) const {
    std::size_t index = 0;
    switch (currency) {
        case ::Currency::SAPPHIRE:
            index = 0;
            break;
        case ::Currency::GOLD:
            index = 1;
            break;
        case ::Currency::ANCILLARY:
            index = 2;
            break;
        default:
            return nullptr;
    }
    return index < CurrencySprites.size() ? CurrencySprites[index] : nullptr;
}

// Builds the list of goods to draw, pets first, then money, then items, with the valuable set
// ahead of the simple one within each kind. UpdateDinoContainer depends on that order when it
// takes the first entry as the pet.
PanelOfferBuy::Goods PanelOfferBuy::UniteItems() {
    OfferChecker* checker = OfferChecker::Instance;
    const std::shared_ptr<Offer> offer = checker->SelectedOffer.value();
    Goods goods;
    // Both sets are filled in before the card branch too, so the offer handed to CheckCard has
    // neither of them null.
    const std::shared_ptr<RewardCollection> valuable = orEmpty(offer->ValuableRewards);
    const std::shared_ptr<RewardCollection> simple = orEmpty(offer->SimpleRewards);
    if (offer->Card) {
        // Before its purchase a card shows what the purchase pays (interval 0), not the interval its
        // window has reached.
        checker->CheckCardInterval();
        const OfferChecker::Goods lines = OfferChecker::CheckCard(*offer, checker->CardIntervalNum.value());
        appendOnce(goods, lines.Pet);
        appendOnce(goods, lines.Money);
        appendOnce(goods, lines.Items);
        return goods;
    }
    appendOnce(goods, valuable->Pet);
    appendOnce(goods, simple->Pet);
    appendOnce(goods, valuable->Money);
    appendOnce(goods, simple->Money);
    appendOnce(goods, valuable->Items);
    appendOnce(goods, simple->Items);
    return goods;
}

// Returns false only when the goods have run out, which ends the caller's loop. A null box still
// returns true, so the goods after it keep their places: with 3 goods and no second box, goods 0
// and 2 are drawn and good 1 is not.
bool PanelOfferBuy::SetItemBox(const Goods& goods, OfferGoodBox* box, int i) {
    if (i >= static_cast<int>(goods.size())) {
        return false;
    }
    if (box) {
        box->SetBox(*OfferChecker::Instance->SelectedOffer.value(), goods, i);
    }
    return true;
}

namespace {

// The limit itself is still allowed: for a layout of 1, one line of goods passes and two are
// refused. A refusal rejects the whole fill and does not cut the list, so the player is not shown
// an offer with some of its goods left out.
bool tooManyGoods(const Offer& offer, std::size_t goods, std::size_t most) {
    if (goods <= most) {
        return false;
    }
    eng::Log::warning("PanelOfferBuy: Too many goods: the offer \"" + offer.Name + "\" has " +
                      std::to_string(goods) + " for a layout of " + std::to_string(most));
    return true;
}

}  // namespace

bool PanelOfferBuy::UpdateNormalItemsContainer() {
    const std::shared_ptr<Offer> offer = OfferChecker::Instance->SelectedOffer.value();
    show(ItemsRetroRays.get(), false);
    const Goods goods = UniteItems();
    if (tooManyGoods(*offer, goods.size(), kGoodBoxes)) {
        return false;
    }
    // A card draws in its own boxes and the other offers in the shared row. The loop below leaves
    // i at the number of boxes used, so with 3 goods and 5 boxes the boxes at 3 and 4 are hidden
    // after it.
    const std::vector<eng::Ref<OfferGoodBox>>& boxes = offer->Card ? OfferCardBoxes : OfferGoodBoxes;
    int i = 0;
    while (i < static_cast<int>(boxes.size()) &&
           SetItemBox(goods, boxes[static_cast<std::size_t>(i)].get(), i)) {
        ++i;
    }
    // The boxes left over show nothing of an earlier offer.
    for (int j = i; j < static_cast<int>(boxes.size()); ++j) {
        show(boxes[static_cast<std::size_t>(j)].get(), false);
    }
    // For a card, i counted card boxes, which says nothing about the shared row. Starting again
    // from 0 hides that row as well; for other offers the boxes just filled, below i, are kept.
    if (offer->Card) {
        i = 0;
    }
    for (int j = i; j < kGoodBoxes && j < static_cast<int>(OfferGoodBoxes.size()); ++j) {
        show(OfferGoodBoxes[static_cast<std::size_t>(j)].get(), false);
    }
    return true;
}

// Shows a single good in the first shared box, in front of the rays. The boxes after it are
// hidden, and so is the first one when the offer has no goods, in which case SetItemBox below does
// nothing.
bool PanelOfferBuy::UpdateSuperValuableItemContainer() {
    const std::shared_ptr<Offer> offer = OfferChecker::Instance->SelectedOffer.value();
    show(ItemsRetroRays.get(), true);
    const Goods goods = UniteItems();
    if (tooManyGoods(*offer, goods.size(), 1)) {
        return false;
    }
    for (std::size_t j = 0; j < OfferGoodBoxes.size(); ++j) {
        if (j != 0 || goods.empty()) {
            show(OfferGoodBoxes[j].get(), false);
        }
    }
    if (!OfferGoodBoxes.empty()) {
        SetItemBox(goods, OfferGoodBoxes[0].get(), 0);
    }
    return true;
}

// Shows the offer's one pet by picture, name, health and damage in place of the goods row. More
// than one line of goods, or none, refuses the fill.
bool PanelOfferBuy::UpdateDinoContainer() {
    const std::shared_ptr<Offer> offer = OfferChecker::Instance->SelectedOffer.value();
    show(ItemsRetroRays.get(), false);
    const Goods goods = UniteItems();
    if (tooManyGoods(*offer, goods.size(), 1)) {
        return false;
    }
    for (const auto& box : OfferGoodBoxes) {
        show(box.get(), false);
    }
    if (goods.empty()) {
        eng::Log::warning("PanelOfferBuy: the pet offer \"" + offer->Name + "\" has no pet to show");
        return false;
    }
    const std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
    // The line of goods gives only a name; the stats come from the NPC collection. When the name
    // is not found there, the fill still counts as done, so the price and countdown are set.
    const std::shared_ptr<NPCTemplate> npc = npcs ? npcs->GetTemplateByName(goods.front()->name) : nullptr;
    if (!npc) {
        return true;
    }
    setSprite(DinoImage.get(), npc->GetColorSprite(NPCColorEnum::NORMAL));
    setText(DinoNameText.get(), npc->name);
    setText(DinoHealthText.get(), std::to_string(npc->stats.max_hp));
    setText(DinoDamageText.get(), std::to_string(npc->stats.attack));
    return true;
}

void PanelOfferBuy::setClaimHandler(int slot, void (PanelOfferBuy::*handler)()) {
    if (eng::Button* claim = part(ClaimButtons, slot)) {
        // Fills run many times on the same button, so both the calls saved with the layout and
        // those added by code are removed first. Otherwise one tap would run several handlers, or
        // a claim and a purchase together.
        claim->onClick.persistentCalls.clear();
        claim->onClick.RemoveAllListeners();
        claim->onClick.AddListener(this, handler);
    }
}

// Sets the buy and claim buttons of the two card layouts from the card's state; in other layouts
// it only hides the interval number. Before purchase only the buy button shows. Afterwards the
// claim button and the interval number show, with the button usable only in the Claim state and
// greyed with its other caption when Locked.
void PanelOfferBuy::DividendsStateProcess(int slot) {
    OfferChecker* checker = OfferChecker::Instance;
    if (slot != OFFER_DIVIDENDS && slot != OFFER_COMMON_CARD) {
        show(part(IntervalTexts, slot), false);
        return;
    }
    // The interval is checked before its number and the claim state are read, so that both
    // describe the present interval and not the one from the last fill.
    checker->CheckCardInterval();
    setText(part(IntervalTexts, slot), std::to_string(checker->CardIntervalNum.value()));
    const ClaimButtonState state = checker->ClaimButtonStateCheck();
    const bool buy = state == ClaimButtonState::Buy;
    show(part(BuyButtons, slot), buy);
    show(part(ClaimButtons, slot), !buy);
    show(part(IntervalTexts, slot), !buy);
    if (buy) {
        return;
    }
    setClaimHandler(slot, &PanelOfferBuy::BtnClaimCard);
    if (eng::Button* claim = part(ClaimButtons, slot)) {
        claim->setInteractable(state == ClaimButtonState::Claim);
    }
    show(part(ClaimButtonTexts, slot), state == ClaimButtonState::Claim);
    show(part(ClaimButtonDisabledTexts, slot), state == ClaimButtonState::Locked);
}

// Hours are not split into days and may pass 24. For example, 1 day, 1 hour, 1 minute and 1 second
// is 90061 seconds: 90061 / 3600 is 25, 1501 % 60 is 1 and 90061 % 60 is 1, which reads 25:01:01.
std::string PanelOfferBuy::TimerFormat(plat::TimeSpan span) {
    // An offer past its end waits for the next check to leave: it reads 00:00:00 until then.
    const std::int64_t seconds = std::max<std::int64_t>(0, span.ticks / kTicksPerSecond);
    return twoDigits(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

void PanelOfferBuy::UpdateTimer(int slot) {
    OfferChecker* checker = OfferChecker::Instance;
    // The offer is null whenever the checker is, so the single test below covers both. It is
    // needed because this also runs from a timer, when the selection may have gone since the fill.
    const std::shared_ptr<Offer> offer = checker ? checker->SelectedOffer.value() : nullptr;
    eng::Text* countdown = part(TextsTime, slot);
    if (!offer || !countdown) {
        return;
    }
    const plat::DateTime now = MyNetworkTime::Instance().GetTimeUTC();
    // A card that has been bought counts down to the end of its current interval; a card not yet
    // bought, like other offers, counts down to the end of the offer itself.
    const plat::TimeSpan span = offer->Card && checker->IsBought(offer->Name)
                                    ? checker->EndInterval(*offer, now)
                                    : checker->LeftDuration(*offer, now);
    // Whole days are compared, so the countdown is still used for kCountdownDays days and 23
    // hours. Only from one full day more does the picture take its place, and the tick swaps them
    // back when the time comes.
    const bool picture = span.ticks / plat::TimeSpan::ticksPerDay > kCountdownDays;
    if (!picture) {
        countdown->setText(TimerFormat(span));
    }
    show(countdown, !picture);
    // The video layout's picture belongs to its watch button (shown there when a video is ready).
    if (slot != OFFER_WATCH_ADS) {
        show(part(TimerScreenImages, slot), picture);
    }
}

void PanelOfferBuy::UpdateCurrency(int slot) {
    OfferChecker* checker = OfferChecker::Instance;
    const std::shared_ptr<Offer> offer = checker->SelectedOffer.value();
    // The video countdown of the former offer is ended first. Only the offers that need one start
    // it again through SetWatchVideoButton.
    _rewardedTimer.Dispose();
    switch (offer->Currency) {
        case ::Currency::GOLD:
        case ::Currency::SAPPHIRE:
        case ::Currency::ANCILLARY:
            setSprite(part(CurrencyImages, slot), currencySprite(offer->Currency));
            InsideCurrencyProcesser(slot);
            break;
        case ::Currency::REAL: {
            show(part(WatchButton, slot), false);
            // The store is asked for the price under the offer's name, the same name BtnBuy later
            // hands to it. Until the store has a price, the name stands in its place so that the
            // button is not blank.
            const std::string price = MyIAP::instance().GetLocalizedPriceString(offer->Name);
            setText(part(TextsCost, slot), price.empty() ? offer->Name : price);
            // A real-money offer may also have video limits. SetWatchVideoButton then keeps the
            // caption and its countdown going, but the watch button hidden above stays hidden.
            if (offer->AdsProperty) {
                SetWatchVideoButton(checker->CheckDelayDuration(), slot);
            }
            show(part(CurrencyImages, slot), false);
            show(part(NotRewardedContainer, slot), true);
            // The card layouts chose buy or claim already; elsewhere the price is on the buy button.
            if (slot != OFFER_DIVIDENDS && slot != OFFER_COMMON_CARD) {
                show(part(BuyButtons, slot), true);
                show(part(ClaimButtons, slot), false);
            }
            break;
        }
        // A video offer has no price: the container for priced offers gives way to the watch
        // button.
        case ::Currency::ADS:
            SetWatchVideoButton(checker->CheckDelayDuration(), slot);
            show(part(NotRewardedContainer, slot), false);
            show(part(WatchButton, slot), true);
            break;
        default:
            break;
    }
}

// Chooses the button for an offer priced in game currency: the disabled claim, a claim, or buy
// with a price. The states are tested in that order because a locked card must not fall through to
// the buy button.
void PanelOfferBuy::InsideCurrencyProcesser(int slot) {
    OfferChecker* checker = OfferChecker::Instance;
    const std::shared_ptr<Offer> offer = checker->SelectedOffer.value();
    show(part(WatchButton, slot), false);
    const ClaimButtonState state = checker->ClaimButtonStateCheck();
    show(part(NotRewardedContainer, slot), true);
    if (state == ClaimButtonState::Locked) {
        // A card interval already claimed: the card state keeps its disabled claim button, so that a
        // second purchase does not restart a running card.
        show(part(CurrencyImages, slot), false);
        show(part(OldCostContainers, slot), false);
        return;
    }
    // A free offer is shown as a claim as well, without price or icon. The handler tells the two
    // apart: a card interval is paid through BtnClaimCard, while a free offer still goes through
    // BtnBuy and is bought for 0.
    if (offer->Cost == 0 || state == ClaimButtonState::Claim) {
        show(part(BuyButtons, slot), false);
        show(part(ClaimButtons, slot), true);
        if (eng::Button* claim = part(ClaimButtons, slot)) {
            // DividendsStateProcess may have left this same button disabled on an earlier fill,
            // when the interval was locked.
            claim->setInteractable(true);
        }
        show(part(ClaimButtonTexts, slot), true);
        show(part(ClaimButtonDisabledTexts, slot), false);
        setClaimHandler(
            slot, state == ClaimButtonState::Claim ? &PanelOfferBuy::BtnClaimCard : &PanelOfferBuy::BtnBuy);
        show(part(CurrencyImages, slot), false);
        show(part(OldCostContainers, slot), false);
        return;
    }
    show(part(BuyButtons, slot), true);
    show(part(ClaimButtons, slot), false);
    setText(part(TextsCost, slot), plat::formatFloat(offer->Cost));
    show(part(CurrencyImages, slot), true);
    show(part(OldCostContainers, slot), true);
}

// Time until the next video. With no views left (CurrentCount below 1) that is the reset of the
// count, otherwise the end of the pause between two videos. The result is negative once that
// moment has passed, and callers treat anything under a second as ready.
plat::TimeSpan PanelOfferBuy::GetRewardedVideoSpan() const {
    const OfferChecker* checker = OfferChecker::Instance;
    const std::shared_ptr<Offer> offer = checker ? checker->SelectedOffer.value() : nullptr;
    if (!offer || !offer->AdsProperty) {
        return {};
    }
    const plat::DateTime now = MyNetworkTime::Instance().GetTimeUTC();
    const AdsProperty& limits = *offer->AdsProperty;
    return limits.CurrentCount < 1 ? limits.ResetTime - now : limits.DelayStop - now;
}

void PanelOfferBuy::SetWatchVideoButton(bool onDelay, int slot) {
    if (eng::Button* watch = part(WatchButton, slot)) {
        // Whether the button can be pressed comes from the checker's delay, while the caption
        // comes from the span below.
        watch->setInteractable(!onDelay);
    }
    eng::Text* caption = part(NewRewardedWatchTimer, slot);
    show(caption, true);
    const plat::TimeSpan span = GetRewardedVideoSpan();
    // Under one second TimerFormat would read 00:00:00, so the wait counts as over already. In the
    // video layout the screen picture and the countdown take turns: the picture shows when ready,
    // the countdown while waiting.
    if (span.ticks < kTicksPerSecond) {
        setText(caption, slot == OFFER_WATCH_ADS ? "" : Localization::GetText("#Watch"));
        if (slot == OFFER_WATCH_ADS) {
            show(part(TimerScreenImages, slot), true);
        }
    } else {
        setText(caption, TimerFormat(span));
        if (slot == OFFER_WATCH_ADS) {
            show(part(TimerScreenImages, slot), false);
        }
    }
    // Starts the tick even when the video is ready. Disposing the old one first keeps it to a
    // single tick, also when UpdateDelayRewardedTimer calls back into this method.
    _rewardedTimer.Dispose();
    _rewardedTimer = eng::Observables::Interval(1.0f, eng::TimeKind::Real)
                         .Subscribe([this, slot](std::int64_t) { UpdateDelayRewardedTimer(slot); })
                         .AddTo(this);
}

// The tick of the video wait. While time is left it only rewrites the caption; once under a second
// is left it goes through SetWatchVideoButton again, which enables the button according to the
// checker and brings the picture back.
void PanelOfferBuy::UpdateDelayRewardedTimer(int slot) {
    OfferChecker* checker = OfferChecker::Instance;
    if (!checker || !checker->SelectedOffer.value()) {
        return;
    }
    const plat::TimeSpan span = GetRewardedVideoSpan();
    if (span.ticks < kTicksPerSecond) {
        _rewardedTimer.Dispose();
        SetWatchVideoButton(checker->CheckDelayDuration(), slot);
        setText(part(NewRewardedWatchTimer, slot),
                slot == OFFER_WATCH_ADS ? "" : Localization::GetText("#Watch"));
    } else {
        setText(part(NewRewardedWatchTimer, slot), TimerFormat(span));
    }
}

// Knows two answers only: RU for Russian and EN for every other language.
std::string PanelOfferBuy::GetLang() {
    return Localization::instance().Lang != Localization::LocalizationLanguage::RU ? "EN" : "RU";
}

// --- Buying and claiming ---------------------------------------------------------------------------

bool PanelOfferBuy::GetMoneys(::Currency currency, float cost) {
    switch (currency) {
        case ::Currency::ANCILLARY:
            if (cost > Balance::ancillary()) {
                // The ancillary currency has its own notice inside this window, whereas the other
                // two send the player to the shop prompt. The next fill hides the notice again.
                show(AncillaryPanel.get(), true);
                return false;
            }
            return true;
        case ::Currency::SAPPHIRE:
        case ::Currency::GOLD:
            if (cost > Balance::Get(currency)) {
                if (::GoToShop* prompt = GoToPanel.get()) {
                    prompt->PanelShow(currency);
                } else {
                    eng::Log::warning("PanelOfferBuy: no not-enough-currency prompt is set");
                }
                return false;
            }
            return true;
        // Real money and videos are not paid from a balance, so there is nothing to test.
        default:
            return true;
    }
}

// Starts the purchase by the offer's currency. Only the wallet route finishes within this call;
// the store and video routes come back later, which is why they are handed a name and not the
// current selection.
void PanelOfferBuy::BtnBuy() {
    OfferChecker* checker = OfferChecker::Instance;
    // The offer on screen, held by name from here on: the list may be re-sorted before a video or a
    // store purchase comes back.
    const std::shared_ptr<Offer> offer = checker ? checker->SelectedOffer.value() : nullptr;
    if (!offer) {
        return;
    }
    PlayerSound::BuyItem();
    switch (offer->Currency) {
        case ::Currency::REAL:
            // The store's grant pays, records the purchase and uses up the view; a cancelled
            // purchase uses nothing up.
            MyIAP::instance().Buy(offer->Name);
            break;
        case ::Currency::ADS: {
            const std::string name = offer->Name;
            // The video may outlast the window, so the callback holds a Ref and looks the window
            // up on return instead of capturing this. The grant needs no window; the refresh does
            // and is skipped when it has gone.
            eng::Ref<PanelOfferBuy> self(this);
            Extention::OnShowAds(MyAppodeal::ShowRewardedVideo(AdsPlacement::FREE_TEMPLATE),
                                 [self, name](bool shown) {
                                     // A video that was not shown grants nothing and only raises
                                     // the event under the offer's name.
                                     if (!shown) {
                                         WorldEvents::VideoNotLoad("Free_" + name);
                                         return;
                                     }
                                     // A video watched to the end is paid even if the window has gone.
                                     grantVideo(name);
                                     if (PanelOfferBuy* window = self.get()) {
                                         window->UpdateBuyOffer();
                                     }
                                 });
            break;
        }
        case ::Currency::GOLD:
        case ::Currency::SAPPHIRE:
        case ::Currency::ANCILLARY:
            // On failure GetMoneys has opened its prompt, so the window stays on the same offer
            // without a refresh.
            if (!GetMoneys(offer->Currency, offer->Cost)) {
                return;
            }
            if (checker->BuyWithWallet(offer)) {
                UpdateBuyOffer();
            }
            break;
        default:
            break;
    }
}

// Looks the offer up again by name, because the player may have moved to another one while the
// video ran. An offer that has left the checker in the meantime cannot be granted and is only
// logged.
void PanelOfferBuy::grantVideo(const std::string& offerName) {
    OfferChecker* checker = OfferChecker::Instance;
    const std::shared_ptr<Offer> offer = checker ? checker->FindOffer(offerName) : nullptr;
    if (!offer) {
        eng::Log::warning("PanelOfferBuy: the video of the offer \"" + offerName +
                          "\" ended after the offer left");
        return;
    }
    checker->OnAdsShow(offer);
}

void PanelOfferBuy::UpdateBuyOffer() {
    OfferChecker* checker = OfferChecker::Instance;
    if (!checker) {
        return;
    }
    // The checker goes first so that the offer just bought can leave the list or change state; the
    // fill then draws the result and not the state before the purchase.
    checker->CheckOffers();
    UpdateSelectOffer();
    // The game is paused while the window is open: this one comes when it runs again.
    secondRefresh_.Dispose();
    secondRefresh_ = eng::Observables::Timer(kSecondRefreshDelay, eng::TimeKind::Game)
                         .Subscribe([this](std::int64_t) {
                             if (OfferChecker* c = OfferChecker::Instance) {
                                 c->CheckOffers();
                             }
                             UpdateSelectOffer();
                         })
                         .AddTo(this);
}

// Claims the current interval of the selected card, then redraws whatever the outcome, so the
// button follows the checker's state even when nothing was paid.
void PanelOfferBuy::BtnClaimCard() {
    OfferChecker* checker = OfferChecker::Instance;
    const std::shared_ptr<Offer> offer = checker ? checker->SelectedOffer.value() : nullptr;
    if (!offer) {
        return;
    }
    // The scheduler pays only while the button would read Claim: a second tap, or a tap after the
    // interval has passed, pays nothing.
    checker->ClaimCardInterval(offer);
    UpdateSelectOffer();
}

// Answers the end of a purchase announced as an event; the REAL route of BtnBuy does no refresh of
// its own. The index is kept, and the offer that now stands there becomes the selection.
void PanelOfferBuy::OnBuyItemEnd(EventBuyItemEnd&) {
    OfferChecker* checker = OfferChecker::Instance;
    if (!checker) {
        return;
    }
    checker->CheckOffers();
    const int index = checker->OfferIndex.value();
    // The check above may have shortened the list: with index 2 and only 2 offers left there is
    // nothing at that place, and the selection is left as it is.
    if (index >= 0 && index < checker->PresentedOffers.count()) {
        checker->SelectedOffer.setValue(checker->PresentedOffers[index]);
    }
}

// --- Moving between offers -------------------------------------------------------------------------

void PanelOfferBuy::lookAtSelected(const std::shared_ptr<Offer>& offer) {
    OfferChecker* checker = OfferChecker::Instance;
    if (!offer) {
        return;
    }
    // The reference is to the checker's own state, so an addition is kept there and
    // UpdateOfferScroll sees it. Offers are matched by name because another object may stand for
    // the same offer, and a pointer test would then add it twice.
    std::vector<std::shared_ptr<Offer>>& looked = checker->State.LookedOffers;
    const bool known = std::any_of(looked.begin(), looked.end(), [&](const std::shared_ptr<Offer>& o) {
        return o && o->Name == offer->Name;
    });
    if (!known) {
        looked.push_back(offer);
    }
}

// The shared path of the previous and next buttons. A press at the end of the list changes no
// index but still counts as the player's choice, so the selection by name due after opening is
// dropped either way.
void PanelOfferBuy::moveSelection(int step) {
    OfferChecker* checker = OfferChecker::Instance;
    if (!checker) {
        return;
    }
    playerChose_ = true;
    showSelect_.Dispose();
    // The list's ends hold: an index outside it would stay behind, and the next move would start from it.
    const int count = static_cast<int>(checker->PresentedOffers.count());
    const int index = checker->OfferIndex.value() + step;
    // With 3 offers and index 2, a step of 1 gives 3 and is refused; with index 0, a step of -1 is
    // refused as well. An empty list refuses every step.
    if (index < 0 || index >= count) {
        return;
    }
    // Read before the index changes, because the offer being left is the one to mark as looked at.
    // The mark is set before CheckOffers so that the checker's pass already sees it.
    const std::shared_ptr<Offer> before = checker->SelectedOffer.value();
    checker->OfferIndex.setValue(index);
    lookAtSelected(before);
    checker->CheckOffers();
}

void PanelOfferBuy::BtnNextClick() {
    moveSelection(1);
}

void PanelOfferBuy::BtnPrevClick() {
    moveSelection(-1);
}

// Jumps straight to an offer by name, with the same order of steps as moveSelection. No bounds
// test is needed for a listed name; an unknown one leads to index 0.
void PanelOfferBuy::UpdateSelectedOffer(const std::string& offerName) {
    OfferChecker* checker = OfferChecker::Instance;
    if (!checker) {
        return;
    }
    playerChose_ = true;
    showSelect_.Dispose();
    const std::shared_ptr<Offer> before = checker->SelectedOffer.value();
    checker->OfferIndex.setValue(GetOfferIndex(offerName));
    lookAtSelected(before);
    checker->CheckOffers();
}

// --- The list --------------------------------------------------------------------------------------

void PanelOfferBuy::UpdateOfferScroll() {
    OfferChecker* checker = OfferChecker::Instance;
    OfferScroll* list = OffersScroll.get();
    if (!checker || !list || !list->gameObject()->activeInHierarchy()) {
        return;
    }
    MApplication::fullMenu(true);
    const std::vector<std::shared_ptr<Offer>>& looked = checker->State.LookedOffers;
    std::vector<OfferScroll::OfferModel> models;
    for (int i = 0; i < checker->PresentedOffers.count(); ++i) {
        const std::shared_ptr<Offer>& offer = checker->PresentedOffers[i];
        OfferScroll::OfferModel& model = models.emplace_back();
        model.ImagePath = offer->InterfaceParams ? offer->InterfaceParams->ImagePath : "";
        model.Name = offer->Name;
        // Each entry carries its place in the presented list. MarkSelectedEntry and the selected
        // mark below compare against this number, so the models must be built in list order
        // without gaps.
        model.Index = i;
        model.Looked = std::any_of(looked.begin(), looked.end(), [&](const std::shared_ptr<Offer>& o) {
            return o && o->Name == offer->Name;
        });
        model.Selected = i == checker->OfferIndex.value();
    }
    list->UpdateOffers(std::move(models));
}

// Marks the entry with this index and unmarks the others. Show passes -1, which matches no entry
// since they are numbered from 0, and so clears the marks. The selected entry also counts as
// looked at, but only on screen: the checker's own list is not changed here.
void PanelOfferBuy::MarkSelectedEntry(int index) {
    OfferScroll* list = OffersScroll.get();
    if (!list) {
        return;
    }
    for (OfferBox* entry : list->OfferBoxesList) {
        const bool selected = entry->Index == index;
        entry->Selected.setValue(selected);
        if (selected) {
            entry->Looked.setValue(true);
        }
    }
}

void PanelOfferBuy::ScrollTo(int index) {
    if (OfferScroll* list = OffersScroll.get()) {
        list->ScrollTo(index, 0);
    }
}

// Only sets whether the button responds; the decision comes from the caller, as UpdateSelectOffer
// makes it from the index and the count. ScrollPrevButtonSwitch is its counterpart.
void PanelOfferBuy::ScrollNextButtonSwitch(bool on) {
    if (eng::Button* next = BtnNext.get()) {
        next->setInteractable(on);
    }
}

void PanelOfferBuy::ScrollPrevButtonSwitch(bool on) {
    if (eng::Button* prev = BtnPrev.get()) {
        prev->setInteractable(on);
    }
}

namespace {

// Pressed unless it already shows pressed, then highlighted.
void flash(eng::Image* image, const eng::Button* button) {
    // Each call is one step of the blink: from any other sprite the first call gives pressed, the
    // second highlighted, the third pressed again. The sprite on the image is the only memory of
    // the phase, so there is no timer or counter to reset.
    if (image && button) {
        image->sprite =
            image->sprite == button->pressedSprite ? button->highlightedSprite : button->pressedSprite;
    }
}

void stopFlash(eng::Image* image, const eng::Button* button) {
    // Whichever phase the blink was in, it ends on the highlighted sprite, and a later flash then
    // starts with pressed.
    if (image && button) {
        image->sprite = button->highlightedSprite;
    }
}

}  // namespace

void PanelOfferBuy::ScrollNextButtonFlashing() {
    flash(NextBtnImage.get(), BtnNext.get());
}

void PanelOfferBuy::ScrollPrevButtonFlashing() {
    flash(PrevBtnImage.get(), BtnPrev.get());
}

void PanelOfferBuy::ScrollNextButtonStopFlash() {
    stopFlash(NextBtnImage.get(), BtnNext.get());
}

void PanelOfferBuy::ScrollPrevButtonStopFlash() {
    stopFlash(PrevBtnImage.get(), BtnPrev.get());
}

}  // namespace Veldrin::Interface::Game::Offer
