#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/ReactiveCollection.h"
#include "engine/fx/ReactiveProperty.h"
#include "game/economy/AutoOffer.h"
#include "game/economy/ClaimButtonState.h"
#include "game/economy/IndividualOffersCollection.h"
#include "game/economy/Offer.h"
#include "game/economy/OfferState.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/economy/ShopTemplateActionsPet.h"
#include "game/economy/Subscription.h"
#include "game/economy/TimedOffer.h"
#include "platform/text/DateTime.h"

namespace eng {
class Scene;
}

namespace Veldrin::Interface::Game::Offer {

class PanelOfferBuy;

// What the scheduler asks of the offer window and its list. The window registers itself
// (OfferChecker::SetWindow) so that the scheduler never depends on how the window is laid out.
class OfferWindowView {
public:
    virtual ~OfferWindowView() = default;
    // Shows the scheduler's SelectedOffer (and its card interval).
    virtual void UpdateSelectOffer() = 0;
    // Rebuilds the list's entries from PresentedOffers.
    virtual void UpdateOfferScroll() = 0;
    virtual void ScrollNextButtonSwitch(bool on) = 0;
    virtual void ScrollPrevButtonSwitch(bool on) = 0;
    // Unmarks every list entry as selected; marks the entry of `index` selected and looked at.
    virtual void MarkSelectedEntry(int index) = 0;
    // Scrolls the list to the entry of `index`.
    virtual void ScrollTo(int index) = 0;
};

// Offers are the same offer when both exist and their names are equal; hashed by name.
struct OfferNameComparer {
    bool operator()(const Offer* a, const Offer* b) const { return a && b && a->Name == b->Name; }
    bool operator()(const std::shared_ptr<Offer>& a, const std::shared_ptr<Offer>& b) const {
        return (*this)(a.get(), b.get());
    }
    std::size_t operator()(const std::shared_ptr<Offer>& offer) const {
        return offer ? std::hash<std::string>{}(offer->Name) : 0;
    }
};
struct TimedOfferNameComparer {
    bool operator()(const std::shared_ptr<TimedOffer>& a, const std::shared_ptr<TimedOffer>& b) const {
        return a && b && a->Name == b->Name;
    }
    std::size_t operator()(const std::shared_ptr<TimedOffer>& offer) const {
        return offer ? std::hash<std::string>{}(offer->Name) : 0;
    }
};
struct SubscriptionNameComparer {
    bool operator()(const std::shared_ptr<Subscription>& a, const std::shared_ptr<Subscription>& b) const {
        return a && b && a->Name == b->Name;
    }
    std::size_t operator()(const std::shared_ptr<Subscription>& offer) const {
        return offer ? std::hash<std::string>{}(offer->Name) : 0;
    }
};
struct AutoOfferNameComparer {
    bool operator()(const std::shared_ptr<AutoOffer>& a, const std::shared_ptr<AutoOffer>& b) const {
        return a && b && a->Name == b->Name;
    }
    std::size_t operator()(const std::shared_ptr<AutoOffer>& offer) const {
        return offer ? std::hash<std::string>{}(offer->Name) : 0;
    }
};

// The order of the presented offers: offers with a Sort value first, lower first; then auto offers
// before dated offers. Used with a stable sort, so equal offers keep their order and the selection's
// index does not drift between checks.
struct OfferSortComparer {
    static int Compare(const Offer& x, const Offer& y);
    bool operator()(const std::shared_ptr<Offer>& x, const std::shared_ptr<Offer>& y) const {
        return Compare(*x, *y) < 0;
    }
};

// The offer scheduler of the offer scene: holds the player's offer state, checks once a second of
// real time (with network time) which offers fire and which end, and publishes the sorted running
// offers and the selection to the offer window. It also records purchases, pays card intervals and
// video rewards. Everything that takes a price or grants a reward is given the offer it is for
// (never "the offer at OfferIndex") and commits price, reward and offer state in one save generation.
class OfferChecker : public eng::Component {
    ENGINE_COMPONENT(OfferChecker)
public:
    static void reflect(eng::Reflector& r);

    // The goods of one grant, by kind; the lines are the offer's own.
    struct Goods {
        std::vector<std::shared_ptr<ShopTemplateActionsItems>> Items;
        std::vector<std::shared_ptr<ShopTemplateActionsMoney>> Money;
        std::vector<std::shared_ptr<ShopTemplateActionsPet>> Pet;
        bool empty() const { return Items.empty() && Money.empty() && Pet.empty(); }
    };

    // The scheduler of the loaded offer scene, set by Init; null when none.
    static inline OfferChecker* Instance = nullptr;

    // After each check: an auto or dated offer runs (subscriptions do not count).
    eng::ReactiveProperty<bool> HasOffers;
    // The player's offer state: every list of the scheduler, and FirstTimeLaunch.
    OfferState State;
    // The offer window; set by the window or the scene.
    eng::Ref<PanelOfferBuy> OfferPanel;
    // Position of the selected offer in PresentedOffers.
    eng::ReactiveProperty<int> OfferIndex;
    // The offer the window shows; null before the first presented offer.
    eng::ReactiveProperty<std::shared_ptr<Offer>> SelectedOffer;
    // The sorted running offers the window presents.
    eng::ReactiveCollection<std::shared_ptr<Offer>> PresentedOffers;
    // The current interval of the selected offer's card (0 while not bought).
    eng::ReactiveProperty<int> CardIntervalNum;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // The window registers itself; `owner` is the component whose destruction ends the registration.
    void SetWindow(const eng::Component& owner, OfferWindowView& view);
    void ClearWindow(const OfferWindowView& view);

    // Starts the scheduler: loads the state, attaches the observers, runs one check and starts the
    // one-second timer. Called by the offer scene when the interface has loaded.
    void Init();
    // One check; nothing without network time.
    void CheckOffers();
    // The offer of that name among the cached dated offers, subscriptions, then auto-offer lists.
    std::shared_ptr<Offer> GetOffer(const std::string& name) const;
    // The running offer of that name (auto, dated, subscription), else GetOffer.
    std::shared_ptr<Offer> FindOffer(const std::string& name) const;
    bool IsBought(const std::string& name) const;
    bool IsPresented(const std::string& name) const;

    // Lifetime.
    static plat::DateTime StartTime(const Offer& offer);
    static plat::TimeSpan AfterStartTime(const Offer& offer, const plat::DateTime& now);
    plat::DateTime EndTime(const Offer& offer, const plat::DateTime& unused = {}) const;
    plat::TimeSpan LeftDuration(const Offer& offer, const plat::DateTime& now) const;
    bool DurationCheck(Offer& offer, const plat::DateTime& now);
    bool StartEndTimesCheck(const Offer& offer, const plat::DateTime& now) const;
    static bool InstockCheck(const Offer& offer);
    static bool OneBuyCheck(const Offer& offer) { return offer.OneBuy; }
    static bool OneVisionCheck(const Offer& offer) { return offer.OneVision; }

    // Video allowance.
    static void SetAds(Offer& offer, const plat::DateTime& now);
    // Starts the offer's video delay and uses up one view.
    static void AdsPropertyDelayCountSets(Offer& offer);
    void ResetAutoOfferList(const Offer& offer);

    // Removal passes over the running dated or auto offers.
    void CheckRemoveOffers(std::vector<std::shared_ptr<TimedOffer>>& list, const plat::DateTime& now);
    void CheckRemoveOffers(std::vector<std::shared_ptr<AutoOffer>>& list, const plat::DateTime& now);

    // Firing.
    void TimedOfferCheck();
    void AutoOfferCheck();
    void SubscriptionsCheck();
    bool TimedOfferFire(const TimedOffer& offer, const plat::DateTime& now) const;
    bool SubscriptionFire(const Subscription& offer, const plat::DateTime& now) const;
    bool AutoOfferConditionsCheck(const AutoOffer& offer, const plat::DateTime& now) const;
    void AutoOfferFire(IndividualOffersCollection& list, const plat::DateTime& now);
    // Starts the delays of the dated offers chained behind `bought`.
    void CheckChain(const plat::DateTime& time, const Offer& bought);

    // State: loaded at Init; saved into the caller's open save generation, if any.
    void LoadOffers();
    void SaveAllOffers();
    // The offer scene's unload (or quit): saves and stops the timer.
    void ClearDisposables();

    // Purchases. Records a purchase of that offer: bought list, card start, offer state saved.
    void CheckBuyOffer(const std::shared_ptr<Offer>& offer);
    void CheckBuyOffer(const std::string& name);
    // The goods a wallet or video purchase of `offer` grants now. For a card offer: interval 0 (or,
    // when it has no line, the current interval) is recorded as claimed; a card bought again first
    // drops the claims of its earlier purchase.
    Goods GetGoodsCollections(Offer& offer);
    // The goods a store (real-money) purchase grants: the card's interval 0, recorded as claimed, or
    // the valuable rewards whole.
    Goods StoreGoods(Offer& offer);
    // The unweighted lines, then one weighted line drawn by weight.
    static std::vector<std::shared_ptr<ShopTemplateAction>> RandomReward(
        const std::vector<std::shared_ptr<ShopTemplateAction>>& lines);
    // Whether the selected offer grants from its simple set.
    bool CheckBuySimple() const;
    static bool SimpleRewardCheck(const Offer& offer);

    // Cards.
    // The card's lines of interval n, stepping down to the highest paying interval at or above 1.
    static Goods CheckCard(const Offer& offer, int interval);
    void ClaimCard(Offer& offer, int interval);
    static plat::DateTime CardStartTime(const Offer& offer);
    static plat::TimeSpan CardAfterStartTime(const Offer& offer, const plat::DateTime& now);
    // The current interval of the offer's card (1 or more); an interval of 0 or less reads as one.
    static int GetInterval(const Offer& offer, const plat::DateTime& now);
    // The current interval of the selected offer's card.
    int GetInterval() const;
    // CardIntervalNum for the selected offer: its interval when bought, else 0; 0 without a card.
    void CheckCardInterval();
    plat::TimeSpan EndInterval(const Offer& offer, const plat::DateTime& now);
    ClaimButtonState ClaimButtonStateCheck();
    // Whether the selected offer's video button must wait.
    bool CheckDelayDuration() const;

    // Grants an offer whose video was watched to the end, in one save generation with its state.
    void OnAdsShow(const std::shared_ptr<Offer>& offer);
    // A wallet purchase (gold, sapphires, ancillary) of `offer`: false without enough money.
    // Price, reward and offer state commit as one.
    bool BuyWithWallet(const std::shared_ptr<Offer>& offer);
    // Claims the current interval of a bought card offer; false unless its button reads Claim.
    // Reward, claim and offer state commit as one.
    bool ClaimCardInterval(const std::shared_ptr<Offer>& offer);
    // The store grant of a real-money offer, inside the grant's open save generation: the view used
    // up, the purchase recorded by name. The goods come from StoreGoods before.
    void RecordStorePurchase(const std::string& name);
    // After a purchase has committed: a check, and the window shows the selection anew.
    void RefreshAfterPurchase();

    // Tests: runs the window's selection observer for the index as a change of OfferIndex would.
    void SelectIndex(int index);

private:
    OfferWindowView* view() const;
    void onSelectIndex(int index);
    // The selection kept by name across a change of the list: its index and the move buttons follow
    // it, without a click.
    void followSelection(int index);
    void attachPurchaseListener();
    void presentOffers();
    void restartCardClaims(Offer& offer);
    void onSceneUnloaded(eng::Scene& scene);
    template <class T>
    void removePasses(std::vector<std::shared_ptr<T>>& list, const plat::DateTime& now);
    // An offer that leaves the running list after it was presented counts as seen (OneVision).
    void markSeen(const Offer& offer);
    bool isExpired(const std::string& name) const;
    // Whether an unchained offer is inside its date window, or a chained one's wait is over.
    bool chainReady(const Offer& offer, const ChainParams* chain, const plat::DateTime& now) const;
    // The current interval of a bought card (0 while not bought) and its button's state.
    ClaimButtonState claimState(const Offer& offer, const plat::DateTime& now, int& interval) const;
    // Every object of the offer's name in the lists takes its card's start and claims.
    void syncCard(const Offer& offer);
    void syncAds(const Offer& offer);
    void forEachNamed(const std::string& name, const std::function<void(Offer&)>& action);

    eng::CompositeDisposable _disposables;
    eng::CompositeDisposable _observers;
    eng::Ref<eng::Component> viewOwner_;
    OfferWindowView* view_ = nullptr;
    // The bought collection the purchase listener is attached to.
    const void* listenedBuyed_ = nullptr;
    plat::DateTime lastCheck_;
    eng::Scene* ownScene_ = nullptr;
    int unloadHandler_ = 0;
    bool inited_ = false;
    bool followingSelection_ = false;
};

}  // namespace Veldrin::Interface::Game::Offer
