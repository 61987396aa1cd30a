/*
 * Keeps the player's offers running: each check fires the offers whose conditions hold, drops
 * those that ran out and publishes a sorted list with a selection to the window. Init loads the
 * state, subscribes to the selection and starts a one-second timer that calls CheckOffers, which
 * does nothing until network time and the state are both there. Paying by video or wallet collects
 * the goods first, then records the purchase through CheckBuyOffer and finally refreshes the
 * window. One offer may exist as several objects of the same name, so lookups go by name and
 * changes to cards and video views are copied across.
 */
#include "game/economy/OfferChecker.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/fx/Observables.h"
#include "engine/math/Random.h"
#include "game/core/Balance.h"
#include "game/core/ClickSound.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/economy/OffersCollections.h"
#include "game/economy/RewardPanel.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFromOffer.h"
#include "game/quests/ActionReports.h"
#include "game/quests/QuestSave.h"
#include "game/services/MyAnalytics.h"
#include "game/services/MyIAP.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Offer::OfferChecker, eng::Component, "OfferChecker")

namespace Veldrin::Interface::Game::Offer {

namespace {

// Evaluated once at static initialization, which registers the hook; an engine reset then leaves
// no pointer to an old checker in Instance.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { OfferChecker::Instance = nullptr; }), true);

// The end given to a run whose Duration is set but zero or negative, see EndTime.
const plat::DateTime kWithoutEnd{3000, 1, 1};

plat::DateTime networkNow() {
    return MyNetworkTime::Instance().GetTimeUTC();
}

// `seconds` after `time`; past either end of the calendar (damaged data) it stops at that end.
plat::DateTime plusSeconds(const plat::DateTime& time, double seconds) {
    if (std::isnan(seconds)) {
        return time;
    }
    try {
        // An infinite count skips the addition, and an addition that throws lands below as well;
        // the sign then picks the end of the calendar.
        if (std::isfinite(seconds)) {
            return time.addSeconds(seconds);
        }
    } catch (const std::exception&) {
    }
    return seconds > 0 ? plat::DateTime::maxValue() : plat::DateTime::minValue();
}

// For reading: an offer without times gets one shared default object, so callers need no null
// check. Use ownTimes to write, which gives the offer an object of its own.
const OfferTimeParams& timesOf(const Offer& offer) {
    static const OfferTimeParams none;
    return offer.TimeParams ? *offer.TimeParams : none;
}

OfferTimeParams& ownTimes(Offer& offer) {
    if (!offer.TimeParams) {
        offer.TimeParams = std::make_shared<OfferTimeParams>();
    }
    return *offer.TimeParams;
}

// Works on plain vectors and on the observable collections alike. Null entries are skipped, and
// the pointer is returned by value, so the offer stays alive even if the list changes afterwards.
template <class List>
auto firstNamed(const List& list, const std::string& name) -> std::remove_cvref_t<decltype(*list.begin())> {
    for (const auto& entry : list) {
        if (entry && entry->Name == name) {
            return entry;
        }
    }
    return nullptr;
}

// The offers draw from a stream of their own, so that offers firing in the background do not move what
// the world or the rewards draw in a seeded run.
constexpr int kOfferStream = 3;
float draw(float min, float max) {
    return eng::Random::stream(kOfferStream).nextFloat(min, max);
}

// A delay of `min` seconds, or one drawn between the two when `max` is above 0.
float drawDelay(float min, float max) {
    // Bounds given the wrong way round are put in order: 60 and 30 draw between 30 and 60, while
    // 60 and 0 give exactly 60.
    return max > 0 ? draw(std::min(min, max), std::max(min, max)) : min;
}

float downTime(const IndividualOffersCollection& list) {
    return drawDelay(list.DownTimeMin, list.DownTimeMax);
}

// The currencies BuyWithWallet accepts; an offer in another one, such as REAL, is refused there.
bool isWallet(Currency currency) {
    return currency == Currency::GOLD || currency == Currency::SAPPHIRE || currency == Currency::ANCILLARY;
}

// The caller passes the same `seen` set for items, money and pets, so a line object held by two of
// them enters the draw once. Lines are told apart by address, not by name.
void appendOnce(std::vector<std::shared_ptr<ShopTemplateAction>>& lines,
                std::unordered_set<const ShopTemplateAction*>& seen, const auto& kind) {
    for (const auto& line : kind) {
        if (line && seen.insert(line.get()).second) {
            lines.push_back(line);
        }
    }
}

}  // namespace

// A negative result puts x first. An offer with a Sort comes ahead of one without, and two with a
// Sort go by its value, so 2 stands before 5.
int OfferSortComparer::Compare(const Offer& x, const Offer& y) {
    if (x.Sort && y.Sort) {
        return *x.Sort < *y.Sort ? -1 : (*x.Sort > *y.Sort ? 1 : 0);
    }
    if (x.Sort) {
        return -1;
    }
    if (y.Sort) {
        return 1;
    }
    const bool xAuto = dynamic_cast<const AutoOffer*>(&x) != nullptr;
    const bool yAuto = dynamic_cast<const AutoOffer*>(&y) != nullptr;
    const bool xTimed = dynamic_cast<const TimedOffer*>(&x) != nullptr;
    const bool yTimed = dynamic_cast<const TimedOffer*>(&y) != nullptr;
    if (xAuto && yTimed) {
        return -1;
    }
    if (xTimed && yAuto) {
        return 1;
    }
    return 0;
}

void OfferChecker::reflect(eng::Reflector& r) {
    r.method("Init", &OfferChecker::Init)
        .method("CheckOffers", &OfferChecker::CheckOffers)
        .method("SaveAllOffers", &OfferChecker::SaveAllOffers);
}

void OfferChecker::Awake() {
    // Kept for comparison in onSceneUnloaded, which hears of every scene's unload.
    ownScene_ = gameObject() ? gameObject()->scene() : nullptr;
}

void OfferChecker::Start() {
    // Only the offer scene's own unload ends the checks: a region changing beside it must not.
    if (unloadHandler_ == 0) {
        // Init adds the same handler if none is registered yet; a zero id means none, so whichever
        // runs second leaves it alone.
        unloadHandler_ = eng::Engine::instance().scenes().sceneUnloaded.add(
            [this](eng::Scene& scene) { onSceneUnloaded(scene); });
    }
}

void OfferChecker::OnDestroy() {
    // The component goes with its scene (before the scene's unload is announced).
    if (inited_) {
        // Saves the state and removes the unload handler. ClearDisposables resets inited_, so a
        // checker that the unload handler already closed is not saved a second time; one that was
        // never inited only gives up its handler.
        ClearDisposables();
    } else if (unloadHandler_ != 0 && eng::Engine::exists()) {
        eng::Engine::instance().scenes().sceneUnloaded.remove(unloadHandler_);
        unloadHandler_ = 0;
    }
    _observers.Dispose();
    _disposables.Dispose();
    // Another checker may have taken Instance in its own Init; that one must stay.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void OfferChecker::OnApplicationQuit() {
    // With the quest state, the timers and the game's records, in the quit's one commit.
    Veldrin::Incendent::QuestSave::CommitAtQuit();
    // Stops the one-second check, so that no tick changes the offers after the commit.
    _disposables.Clear();
}

void OfferChecker::onSceneUnloaded(eng::Scene& scene) {
    if (&scene == ownScene_) {
        ClearDisposables();
    }
}

// Ends the checks but leaves _observers in place; those go in OnDestroy or at the next Init. The
// handler id is reset even when the engine is already gone, so a later Init can register again.
void OfferChecker::ClearDisposables() {
    SaveAllOffers();
    _disposables.Clear();
    inited_ = false;
    if (unloadHandler_ != 0 && eng::Engine::exists()) {
        eng::Engine::instance().scenes().sceneUnloaded.remove(unloadHandler_);
    }
    unloadHandler_ = 0;
}

// The view is a plain pointer, so it is kept together with the component that owns it, and view()
// hands it out only while both are set. Callers must fetch it through view() and be ready for
// null.
void OfferChecker::SetWindow(const eng::Component& owner, OfferWindowView& view) {
    viewOwner_ = const_cast<eng::Component*>(&owner);
    view_ = &view;
}

void OfferChecker::ClearWindow(const OfferWindowView& view) {
    // A window that closes after another one has registered must not take the newer view away.
    if (view_ == &view) {
        view_ = nullptr;
        viewOwner_.reset();
    }
}

OfferWindowView* OfferChecker::view() const {
    return view_ && viewOwner_ ? view_ : nullptr;
}

void OfferChecker::Init() {
    Instance = this;
    // Dropping the earlier subscriptions first lets Init run again without doubling the timer or
    // the window updates.
    _observers.Clear();
    _disposables.Clear();
    LoadOffers();
    // The purchase listener went with _observers, so its marker has to go too; otherwise
    // attachPurchaseListener would take the same collection for one already listened to and stay
    // silent.
    listenedBuyed_ = nullptr;
    SelectedOffer.setValue(nullptr);
    SelectedOffer
        .Subscribe([this](const std::shared_ptr<Offer>&) {
            if (OfferWindowView* window = view()) {
                window->UpdateSelectOffer();
            }
        })
        .AddTo(this)
        .AddTo(_observers);
    // Emptied before OfferIndex is subscribed: with no offers listed, onSelectIndex ignores
    // whatever index is reported until the first check fills the list.
    PresentedOffers.Clear();
    OfferIndex.Subscribe([this](const int& index) { onSelectIndex(index); }).AddTo(this).AddTo(_observers);
    inited_ = true;
    // Fills the list at once instead of leaving it empty until the first tick.
    CheckOffers();
    CardIntervalNum
        .Subscribe([this](const int&) {
            if (OfferWindowView* window = view()) {
                window->UpdateSelectOffer();
            }
        })
        .AddTo(this)
        .AddTo(_observers);
    // Real time: the offers go on while the game is paused behind the window.
    eng::Observables::Interval(1, eng::TimeKind::Real)
        .Subscribe([this](std::int64_t) { CheckOffers(); })
        .AddTo(this)
        .AddTo(_disposables);
    if (unloadHandler_ == 0 && eng::Engine::exists()) {
        // ClearDisposables takes the handler away, so an Init after it has to add it again.
        unloadHandler_ = eng::Engine::instance().scenes().sceneUnloaded.add(
            [this](eng::Scene& scene) { onSceneUnloaded(scene); });
    }
}

void OfferChecker::LoadOffers() {
    State.LoadOffers();
}

void OfferChecker::SaveAllOffers() {
    State.SaveAllOffers();
}

void OfferChecker::CheckOffers() {
    const MyNetworkTime& clock = MyNetworkTime::Instance();
    // Without network time nothing may start or run out, since the device's own clock is no basis
    // for it.
    if (!clock.isNetworkTime || !State.IsLoaded()) {
        return;
    }
    if (State.StampFirstLaunch()) {
        // The AfterStart waits count from State.FirstTimeLaunch, so a new stamp is written at once
        // rather than with the next purchase or the scene's end.
        SaveAllOffers();
    }
    const plat::DateTime now = clock.GetTimeUTC();
    // The purchase listener counts chain delays from this moment, not from the instant of the
    // purchase.
    lastCheck_ = now;
    // Firing comes before removal, so an offer that fires now but already fails a removal test is
    // gone before the list is presented. Each of these steps reads the network time itself.
    TimedOfferCheck();
    AutoOfferCheck();
    SubscriptionsCheck();
    // Only timed and automatic offers go through the removal passes; a subscription that has fired
    // stays in CurrentSubscriptions as far as this check is concerned.
    CheckRemoveOffers(State.CurrentTimedOffers, now);
    CheckRemoveOffers(State.ActiveAutoOffers, now);
    // Subscriptions are presented too but do not count here.
    HasOffers.setValue(!State.ActiveAutoOffers.empty() || !State.CurrentTimedOffers.empty());
    for (const auto& offer : State.ActiveAutoOffers) {
        // Refilled after the removal passes, so those judged the allowance as it stood before this
        // check.
        SetAds(*offer, now);
    }
    for (const auto& offer : State.CurrentTimedOffers) {
        SetAds(*offer, now);
    }
    attachPurchaseListener();
    presentOffers();
}

void OfferChecker::attachPurchaseListener() {
    // The collection's address tells whether it is already listened to. If the state brings in a
    // new BuyedOffers object, the next check subscribes to that one.
    if (!State.BuyedOffers || listenedBuyed_ == State.BuyedOffers.get()) {
        return;
    }
    listenedBuyed_ = State.BuyedOffers.get();
    State.BuyedOffers->ObserveAdd()
        .Subscribe([this](const eng::CollectionAddEvent<std::shared_ptr<Offer>>& added) {
            if (added.value) {
                CheckChain(lastCheck_, *added.value);
            }
        })
        .AddTo(this)
        .AddTo(_observers);
}

// Gathers the three running lists into one, each object once, and brings the selection in line
// with it. Runs on every check, so it must not notify anybody when nothing changed.
void OfferChecker::presentOffers() {
    std::vector<std::shared_ptr<Offer>> presented;
    std::unordered_set<const Offer*> seen;
    auto add = [&](const auto& list) {
        for (const auto& offer : list) {
            if (offer && seen.insert(offer.get()).second) {
                presented.push_back(offer);
            }
        }
    };
    add(State.ActiveAutoOffers);
    add(State.CurrentTimedOffers);
    add(State.CurrentSubscriptions);
    // Stable: offers that compare equal keep their order from check to check.
    std::stable_sort(presented.begin(), presented.end(), OfferSortComparer{});
    // Compares the pointers in order. An unchanged list is not refilled, which spares its
    // observers a rebuild every second.
    if (presented != PresentedOffers.items()) {
        PresentedOffers.Clear();
        for (const auto& offer : presented) {
            PresentedOffers.Add(offer);
        }
    }
    // An empty list leaves SelectedOffer and OfferIndex as they were.
    if (!PresentedOffers.items().empty()) {
        const std::shared_ptr<Offer> selected = SelectedOffer.value();
        const std::shared_ptr<Offer> same = selected ? firstNamed(PresentedOffers, selected->Name) : nullptr;
        if (!same) {
            // The selected offer is gone, so the first one takes its place. The index moves before
            // the selection, so the window update that SelectedOffer triggers already finds the
            // right index.
            followSelection(0);
            SelectedOffer.setValue(PresentedOffers[0]);
        } else {
            if (same != selected) {
                // The state was read again (a save that did not commit): the selection follows its name.
                SelectedOffer.setValue(same);
            }
            // An offer that came or went before it moved the selection's place in the list.
            const auto& items = PresentedOffers.items();
            // `same` was taken from this very list, so the search cannot miss.
            followSelection(static_cast<int>(std::find(items.begin(), items.end(), same) - items.begin()));
        }
    }
    if (OfferWindowView* window = view()) {
        window->UpdateOfferScroll();
    }
}

void OfferChecker::followSelection(int index) {
    if (OfferIndex.value() != index) {
        // Makes onSelectIndex ignore this change. Without the flag, a move made by the check
        // itself would start another check, scroll the window and play the click sound.
        followingSelection_ = true;
        OfferIndex.setValue(index);
        followingSelection_ = false;
    }
    const int count = PresentedOffers.count();
    if (OfferWindowView* window = view()) {
        // With three offers, index 0 enables only the next button, index 1 both and index 2 only
        // the previous one.
        window->ScrollNextButtonSwitch(index < count - 1);
        window->ScrollPrevButtonSwitch(index > 0);
    }
}

// Handles an index chosen through OfferIndex, not one moved by followSelection. An index outside
// the list is ignored, so PresentedOffers[index] below stays within range.
void OfferChecker::onSelectIndex(int index) {
    const int count = PresentedOffers.count();
    if (followingSelection_ || count == 0 || index < 0 || index >= count) {
        return;
    }
    if (OfferWindowView* window = view()) {
        window->ScrollNextButtonSwitch(index != count - 1);
        window->ScrollPrevButtonSwitch(index != 0);
    }
    SelectedOffer.setValue(PresentedOffers[index]);
    // view() is asked again after each step that runs other code, because the window may have gone
    // in the meantime.
    if (OfferWindowView* window = view()) {
        window->MarkSelectedEntry(index);
    }
    CheckOffers();
    if (OfferWindowView* window = view()) {
        window->ScrollTo(index);
    }
    if (ClickSound* click = ClickSound::instance()) {
        click->PlayClick1();
    }
}

void OfferChecker::SelectIndex(int index) {
    // Forces the notification, so choosing the index that is already current still selects,
    // scrolls and clicks.
    OfferIndex.SetValueAndForceNotify(index);
}

// Searches the cached definitions, whether or not the offer is running: timed offers first, then
// subscriptions, then the automatic lists. Null when no offer has the name.
std::shared_ptr<Offer> OfferChecker::GetOffer(const std::string& name) const {
    if (auto offer = firstNamed(State.CachedTimedOffers, name)) {
        return offer;
    }
    if (auto offer = firstNamed(State.CachedSubscriptions, name)) {
        return offer;
    }
    for (const auto& list : State.CachedAutoOfferLists) {
        if (auto offer = list ? list->Find(name) : nullptr) {
            return offer;
        }
    }
    return nullptr;
}

// Running offers come before the cached ones because the two can be distinct objects after a load,
// and a purchase should act on the one that is running.
std::shared_ptr<Offer> OfferChecker::FindOffer(const std::string& name) const {
    if (auto offer = firstNamed(State.ActiveAutoOffers, name)) {
        return offer;
    }
    if (auto offer = firstNamed(State.CurrentTimedOffers, name)) {
        return offer;
    }
    if (auto offer = firstNamed(State.CurrentSubscriptions, name)) {
        return offer;
    }
    return GetOffer(name);
}

bool OfferChecker::IsBought(const std::string& name) const {
    // Reads as not bought while there is no BuyedOffers collection.
    return State.BuyedOffers && firstNamed(*State.BuyedOffers, name) != nullptr;
}

bool OfferChecker::IsPresented(const std::string& name) const {
    return firstNamed(PresentedOffers, name) != nullptr;
}

bool OfferChecker::isExpired(const std::string& name) const {
    return firstNamed(State.ExpiredOffers, name) != nullptr;
}

// Records that the player was shown the offer, which is what OneVision tests when it blocks a
// second run. An offer that ends before it was ever presented is not recorded and may fire again.
// The name check keeps repeated calls from adding it twice.
void OfferChecker::markSeen(const Offer& offer) {
    if (!IsPresented(offer.Name) || isExpired(offer.Name)) {
        return;
    }
    if (auto presented = firstNamed(PresentedOffers, offer.Name)) {
        State.ExpiredOffers.push_back(presented);
    }
}

// --- lifetime ---

plat::DateTime OfferChecker::StartTime(const Offer& offer) {
    // A run with a Duration counts from the moment it fired; one without follows the fixed
    // StartTime.
    const OfferTimeParams& times = timesOf(offer);
    return times.Duration ? times.ActualStartTime : times.StartTime;
}

plat::TimeSpan OfferChecker::AfterStartTime(const Offer& offer, const plat::DateTime& now) {
    return now - StartTime(offer);
}

// Takes the later of two ends: that of the offer's run and that of a bought card. A card therefore
// outlives the offer's own window until its last interval is over.
plat::DateTime OfferChecker::EndTime(const Offer& offer, const plat::DateTime&) const {
    const OfferTimeParams& times = timesOf(offer);
    plat::DateTime run;
    if (!times.Duration) {
        run = times.EndTime;
    } else if (*times.Duration <= 0) {
        run = kWithoutEnd;
    } else {
        run = plusSeconds(times.ActualStartTime, *times.Duration);
    }
    // The earliest possible date loses against `run`, so an offer without a bought card ends with
    // its run alone.
    plat::DateTime card = plat::DateTime::minValue();
    if (offer.Card && IsBought(offer.Name)) {
        // Seven intervals of 86400 s end 604800 s, or seven days, after CardStart. A card without
        // a Quantity lasts until the offer's EndTime.
        card = offer.Card->Quantity
                   ? plusSeconds(offer.Card->CardStart,
                                 offer.Card->IntervalDuration * static_cast<float>(*offer.Card->Quantity))
                   : times.EndTime;
    }
    return std::max(run, card);
}

plat::TimeSpan OfferChecker::LeftDuration(const Offer& offer, const plat::DateTime& now) const {
    return EndTime(offer) - now;
}

// The start belongs to the run and the end does not: with no time left the offer is over. This is
// more than a test, as a failed check on an offer with a video allowance also uses up a view and
// draws a new delay, so call it once per pass.
bool OfferChecker::DurationCheck(Offer& offer, const plat::DateTime& now) {
    const bool inside =
        AfterStartTime(offer, now) >= plat::TimeSpan{} && LeftDuration(offer, now) > plat::TimeSpan{};
    if (!inside && offer.AdsProperty && offer.AdsProperty->Count > 0) {
        AdsPropertyDelayCountSets(offer);
    }
    return inside;
}

bool OfferChecker::StartEndTimesCheck(const Offer& offer, const plat::DateTime& now) const {
    const OfferTimeParams& times = timesOf(offer);
    // All three must hold: the wait since the first launch is over, StartTime has come and EndTime
    // has not passed. EndTime itself still counts as inside, unlike in DurationCheck.
    return now >= plusSeconds(State.FirstTimeLaunch, times.AfterStart) && now >= times.StartTime &&
           times.EndTime >= now;
}

// Tells whether the player still has room for at least one limited reward. With InStock 3, owning
// two passes and owning three does not. One line below its limit is enough, even if the others are
// full.
bool OfferChecker::InstockCheck(const Offer& offer) {
    if (!offer.ValuableRewards) {
        return true;
    }
    const RewardCollection& rewards = *offer.ValuableRewards;
    bool counted = false;
    MyPlayer& player = MyPlayer::instance();
    for (const auto& line : rewards.Items) {
        if (line && line->InStock) {
            counted = true;
            if (player.items.GetItemCountByTemplateId(line->name) < *line->InStock) {
                return true;
            }
        }
    }
    for (const auto& line : rewards.Money) {
        if (!line || !line->InStock) {
            continue;
        }
        // Only these two names are compared with a balance; a limit on another currency is
        // ignored.
        if (line->name == "GOLD") {
            counted = true;
            if (static_cast<float>(*line->InStock) > Balance::golds()) {
                return true;
            }
        } else if (line->name == "SAPPHIRE") {
            counted = true;
            if (static_cast<float>(*line->InStock) > Balance::crystalEgg()) {
                return true;
            }
        }
    }
    for (const auto& line : rewards.Pet) {
        if (line && line->InStock) {
            counted = true;
            // A pet is either tamed or not, so any limit of 1 or more means the same: room until
            // it is tamed.
            if (!player.petCollection.isTame(line->name) && *line->InStock >= 1) {
                return true;
            }
        }
    }
    // Without a limited line there is nothing to run out of. If there were some, each has reached
    // its limit by now.
    return !counted;
}

// --- video allowance ---

void OfferChecker::SetAds(Offer& offer, const plat::DateTime& now) {
    // Refills the views once the last refill's period is over; a Period of 0 or less never
    // refills.
    if (!offer.AdsProperty || offer.AdsProperty->Period <= 0 || !(now > offer.AdsProperty->ResetTime)) {
        return;
    }
    AdsProperty& ads = *offer.AdsProperty;
    ads.SetTime = now;
    ads.ResetTime = plusSeconds(now, ads.Period);
    // Set, not added: with a Count of 3 and one view left over, the new period starts with 3, not
    // 4.
    ads.CurrentCount = ads.Count;
}

// Takes one view, never going below zero, and sets the time before which CheckDelayDuration asks
// the player to wait. A Delay of 30 with a DelayMax of 0 makes that exactly 30 s from now.
void OfferChecker::AdsPropertyDelayCountSets(Offer& offer) {
    if (!offer.AdsProperty) {
        return;
    }
    AdsProperty& ads = *offer.AdsProperty;
    ads.DelayStop = plusSeconds(networkNow(), drawDelay(ads.Delay, ads.DelayMax));
    if (ads.CurrentCount > 0) {
        ads.CurrentCount -= 1;
    }
}

// Puts off the next draw of the automatic list that holds this name by its down time, counted from
// now. This replaces the NextStart set at firing, which also included the run's Duration. Other
// kinds of offers are passed over, and only the first list with the name is changed.
void OfferChecker::ResetAutoOfferList(const Offer& offer) {
    if (!dynamic_cast<const AutoOffer*>(&offer)) {
        return;
    }
    for (const auto& list : State.CachedAutoOfferLists) {
        if (list && list->Find(offer.Name)) {
            list->NextStart = plusSeconds(networkNow(), downTime(*list));
            return;
        }
    }
}

// --- removal ---

template <class T>
void OfferChecker::removePasses(std::vector<std::shared_ptr<T>>& list, const plat::DateTime& now) {
    // The pointer is copied before the erase, because the list may hold the last reference and the
    // offer is still used afterwards.
    auto drop = [&](std::size_t i) {
        const std::shared_ptr<T> entry = list[i];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        ResetAutoOfferList(*entry);
        entry->ActiveNow = false;
    };
    // Goes from the back, so an erase moves only entries already visited. Each test runs over the
    // whole list before the next begins, so a later one sees only what the earlier ones left.
    auto pass = [&](auto&& test) {
        for (std::size_t i = list.size(); i-- > 0;) {
            if (i < list.size() && test(*list[i])) {
                drop(i);
            }
        }
    };
    // First the offers whose time is over. They are marked as seen while PresentedOffers still
    // holds them from the previous check.
    pass([&](T& entry) {
        if (DurationCheck(entry, now)) {
            return false;
        }
        markSeen(entry);
        return true;
    });
    // Then those whose video views are used up, unless ViewOffer keeps them on show.
    pass([&](T& entry) {
        const auto& ads = entry.AdsProperty;
        if (!ads || ads->ViewOffer || ads->Count <= 0 || ads->CurrentCount >= 1) {
            return false;
        }
        markSeen(entry);
        return true;
    });
    // Then those whose limited rewards the player already has. An offer with a video allowance
    // stays in the list but gives up a view and gets a new delay. Neither this pass nor the next
    // marks an offer as seen.
    pass([&](T& entry) {
        if (InstockCheck(entry)) {
            return false;
        }
        if (!entry.AdsProperty) {
            return true;
        }
        AdsPropertyDelayCountSets(entry);
        return false;
    });
    // A bought card offer has to stay, since its later intervals are claimed from it.
    pass([&](T& entry) { return entry.OneBuy && !entry.Card && IsBought(entry.Name); });
}

void OfferChecker::CheckRemoveOffers(std::vector<std::shared_ptr<TimedOffer>>& list,
                                     const plat::DateTime& now) {
    removePasses(list, now);
}

void OfferChecker::CheckRemoveOffers(std::vector<std::shared_ptr<AutoOffer>>& list,
                                     const plat::DateTime& now) {
    removePasses(list, now);
}

// --- firing ---

bool OfferChecker::chainReady(const Offer& offer, const ChainParams* chain, const plat::DateTime& now) const {
    // Without a named predecessor the offer follows its own calendar. With one, only the purchase
    // of that predecessor and the delay CheckChain set after it count; StartTime and EndTime are
    // not looked at.
    if (!chain || chain->ChainName.empty()) {
        return StartEndTimesCheck(offer, now);
    }
    return IsBought(chain->ChainName) && now > chain->CurrentChainTime;
}

// Decides without changing anything, so TimedOfferCheck can ask every second. The cheap name tests
// come first, and a missing chain is passed on as null.
bool OfferChecker::TimedOfferFire(const TimedOffer& offer, const plat::DateTime& now) const {
    if (firstNamed(State.CurrentTimedOffers, offer.Name)) {
        return false;
    }
    if (offer.OneBuy && IsBought(offer.Name)) {
        return false;
    }
    if (offer.OneVision && isExpired(offer.Name)) {
        return false;
    }
    // An offer for real money needs its store product to be ready; until then it is tried again at
    // the next check.
    if (offer.Currency == Currency::REAL && !MyIAP::instance().GetProductIsInit(offer.Name)) {
        return false;
    }
    if (!InstockCheck(offer)) {
        return false;
    }
    return chainReady(offer, offer.ChainParams.get(), now);
}

// Needs the store product whatever the currency, and has no OneBuy or OneVision test, unlike the
// timed offers.
bool OfferChecker::SubscriptionFire(const Subscription& offer, const plat::DateTime& now) const {
    if (firstNamed(State.CurrentSubscriptions, offer.Name)) {
        return false;
    }
    if (!MyIAP::instance().GetProductIsInit(offer.Name)) {
        return false;
    }
    if (!InstockCheck(offer)) {
        return false;
    }
    return chainReady(offer, offer.ChainParams.get(), now);
}

void OfferChecker::TimedOfferCheck() {
    const plat::DateTime now = networkNow();
    for (const auto& offer : State.CachedTimedOffers) {
        if (offer && TimedOfferFire(*offer, now)) {
            // The run's Duration counts from here. The running list gets the cached object itself,
            // so until the next load both lists share it.
            ownTimes(*offer).ActualStartTime = now;
            offer->ActiveNow = true;
            State.CurrentTimedOffers.push_back(offer);
        }
    }
}

void OfferChecker::SubscriptionsCheck() {
    const plat::DateTime now = networkNow();
    for (const auto& offer : State.CachedSubscriptions) {
        if (offer && SubscriptionFire(*offer, now)) {
            ownTimes(*offer).ActualStartTime = now;
            offer->ActiveNow = true;
            State.CurrentSubscriptions.push_back(offer);
        }
    }
}

// An offer that is already running fails here, so AutoOfferFire picks a different one next time,
// or none if the list has no other.
bool OfferChecker::AutoOfferConditionsCheck(const AutoOffer& offer, const plat::DateTime& now) const {
    if (offer.OneBuy && IsBought(offer.Name)) {
        return false;
    }
    if (offer.OneVision && isExpired(offer.Name)) {
        return false;
    }
    if (firstNamed(State.ActiveAutoOffers, offer.Name)) {
        return false;
    }
    if (offer.Currency == Currency::REAL && !MyIAP::instance().GetProductIsInit(offer.Name)) {
        return false;
    }
    if (!InstockCheck(offer)) {
        return false;
    }
    const std::shared_ptr<OffersCollections> definitions = ParseObjects::instance().Offers();
    const float afterStart = definitions ? definitions->AfterStart : 0;
    // Once the common AfterStart has passed since the first launch, the offer's own calendar no
    // longer matters; before that, its own times can still let it through. Without definitions the
    // wait is 0.
    return now >= plusSeconds(State.FirstTimeLaunch, afterStart) || StartEndTimesCheck(offer, now);
}

void OfferChecker::AutoOfferCheck() {
    const plat::DateTime now = networkNow();
    // A draw never adds or removes lists, but hold them while it runs.
    const std::vector<std::shared_ptr<IndividualOffersCollection>> lists = State.CachedAutoOfferLists;
    for (const auto& list : lists) {
        if (list) {
            AutoOfferFire(*list, now);
        }
    }
}

// Ends the list's running offer and draws the next one by weight, once NextStart has come. The
// candidates are collected before the running offer is taken out, which keeps it from following
// itself.
void OfferChecker::AutoOfferFire(IndividualOffersCollection& list, const plat::DateTime& now) {
    if (now < list.NextStart) {
        return;
    }
    std::vector<std::pair<std::shared_ptr<AutoOffer>, float>> candidates;
    float total = 0;
    for (const auto& offer : list.IndividualAutoOffers) {
        if (offer && AutoOfferConditionsCheck(*offer, now)) {
            // Each candidate keeps the running total: weights 1, 3 and 6 give 1, 4 and 10, and a
            // draw of 3.5 lands on the second, the first total to reach it.
            total += offer->Weight;
            candidates.emplace_back(offer, total);
        }
    }
    for (const auto& offer : list.IndividualAutoOffers) {
        if (!offer) {
            continue;
        }
        auto& running = State.ActiveAutoOffers;
        const auto it = std::find_if(running.begin(), running.end(),
                                     [&](const auto& entry) { return entry && entry->Name == offer->Name; });
        if (it != running.end()) {
            // The list's object and the running one may be two copies of the same offer, so both
            // flags are cleared.
            offer->ActiveNow = false;
            (*it)->ActiveNow = false;
            markSeen(**it);
            running.erase(it);
        }
    }
    // NextStart stays in the past here, so the next check tries again.
    if (candidates.empty()) {
        return;
    }
    const float r = draw(0.0f, total);
    // Stands in if no total reaches the draw.
    std::shared_ptr<AutoOffer> chosen = candidates.back().first;
    for (const auto& [offer, runningTotal] : candidates) {
        if (runningTotal >= r) {
            chosen = offer;
            break;
        }
    }
    chosen->ActiveNow = true;
    OfferTimeParams& times = ownTimes(*chosen);
    times.ActualStartTime = networkNow();
    if (times.Duration) {
        // A Duration of 3600 with a down time of 600 puts the next draw 4200 s after this start.
        // Without a Duration the list waits for the offer's EndTime.
        list.NextStart =
            plusSeconds(times.ActualStartTime, static_cast<double>(*times.Duration) + downTime(list));
    } else {
        list.NextStart = times.EndTime;
    }
    State.ActiveAutoOffers.push_back(chosen);
}

// Starts the wait of the timed offers that name the bought one as their predecessor. chainReady
// lets them fire once CurrentChainTime has passed.
void OfferChecker::CheckChain(const plat::DateTime& time, const Offer& bought) {
    for (const auto& offer : State.CachedTimedOffers) {
        if (offer && offer->ChainParams && offer->ChainParams->ChainName == bought.Name) {
            ChainParams& chain = *offer->ChainParams;
            const float delay = chain.TimeMax == 0 ? chain.TimeMin : drawDelay(chain.TimeMin, chain.TimeMax);
            chain.CurrentChainTime = plusSeconds(time, delay);
        }
    }
}

// --- purchases ---

void OfferChecker::forEachNamed(const std::string& name, const std::function<void(Offer&)>& action) {
    // An object that sits in several lists is visited once for each of them, so the action must
    // give the same result when repeated. It must not add or remove offers either, as the lists
    // are being walked.
    auto each = [&](const auto& list) {
        for (const auto& offer : list) {
            if (offer && offer->Name == name) {
                action(*offer);
            }
        }
    };
    each(State.ActiveAutoOffers);
    each(State.CurrentTimedOffers);
    each(State.CurrentSubscriptions);
    each(State.CachedTimedOffers);
    each(State.CachedSubscriptions);
    for (const auto& list : State.CachedAutoOfferLists) {
        if (list) {
            each(list->IndividualAutoOffers);
        }
    }
    if (State.BuyedOffers) {
        each(*State.BuyedOffers);
    }
}

void OfferChecker::syncCard(const Offer& offer) {
    if (!offer.Card) {
        return;
    }
    // After a load the running and the cached offer of one name are distinct objects: a purchase or a
    // claim must read the same on each, or a later run of the other pays the interval again.
    forEachNamed(offer.Name, [&](Offer& other) {
        // Copies sharing the same Card object need nothing. Only the progress is copied; the
        // card's lines, Quantity and IntervalDuration remain each copy's own.
        if (&other != &offer && other.Card && other.Card != offer.Card) {
            other.Card->CardStart = offer.Card->CardStart;
            other.Card->ClaimedIntervals = offer.Card->ClaimedIntervals;
        }
    });
}

void OfferChecker::syncAds(const Offer& offer) {
    if (!offer.AdsProperty) {
        return;
    }
    // The views used and the delay are the offer's, whichever copy was shown: otherwise the list's copy,
    // drawn again after a load, would offer the views anew.
    forEachNamed(offer.Name, [&](Offer& other) {
        if (&other != &offer && other.AdsProperty && other.AdsProperty != offer.AdsProperty) {
            *other.AdsProperty = *offer.AdsProperty;
        }
    });
}

// Records a purchase and saves the state; the goods must have been collected before, because
// restartCardClaims asks whether the offer had been bought earlier.
void OfferChecker::CheckBuyOffer(const std::shared_ptr<Offer>& offer) {
    if (!offer || !State.IsLoaded()) {
        eng::Log::warning(
            "offers: a purchase was recorded before the offer state was loaded; it is not kept");
        return;
    }
    if (!dynamic_cast<TimedOffer*>(offer.get())) {
        ResetAutoOfferList(*offer);
    }
    if (dynamic_cast<AutoOffer*>(offer.get())) {
        // Moves the start to the earliest date, so a run with a positive Duration is long over and
        // the next check removes the offer.
        ownTimes(*offer).ActualStartTime = plat::DateTime::minValue();
    }
    // A name is added once, so the add event, and with it the delay of chained offers, comes with
    // the first purchase and not with repeats.
    if (!IsBought(offer->Name)) {
        State.BuyedOffers->Add(offer);
    }
    if (offer->Card) {
        // A repeated purchase starts the card's intervals anew, and the other copies get the same
        // start.
        offer->Card->CardStart = networkNow();
        syncCard(*offer);
    }
    SaveAllOffers();
}

void OfferChecker::CheckBuyOffer(const std::string& name) {
    if (const std::shared_ptr<Offer> offer = FindOffer(name)) {
        CheckBuyOffer(offer);
    } else {
        eng::Log::warning("offers: a purchase of \"" + name + "\", which no offer holds, is not recorded");
    }
}

// Must run before CheckBuyOffer: at that point IsBought still speaks of earlier purchases only. A
// first purchase has no claims to drop.
void OfferChecker::restartCardClaims(Offer& offer) {
    // A card bought again pays its intervals again: the claims of the earlier purchase go.
    if (offer.Card && IsBought(offer.Name)) {
        offer.Card->ClaimedIntervals = std::vector<int>{};
    }
}

// Chooses what a video or wallet purchase pays. It claims card intervals and draws from the random
// stream, so call it once per purchase and reuse the result.
OfferChecker::Goods OfferChecker::GetGoodsCollections(Offer& offer) {
    if (offer.Card) {
        restartCardClaims(offer);
        // Interval 0 holds what a card pays at the moment of buying. If it has no lines, the
        // current interval is paid and claimed instead.
        Goods goods = CheckCard(offer, 0);
        ClaimCard(offer, 0);
        if (!goods.empty()) {
            return goods;
        }
        const int interval = GetInterval(offer, networkNow());
        goods = CheckCard(offer, interval);
        ClaimCard(offer, interval);
        return goods;
    }
    // Simple rewards replace the valuable ones whenever there are any.
    const RewardCollection* set =
        SimpleRewardCheck(offer) ? offer.SimpleRewards.get() : offer.ValuableRewards.get();
    Goods goods;
    if (!set) {
        return goods;
    }
    std::vector<std::shared_ptr<ShopTemplateAction>> lines;
    std::unordered_set<const ShopTemplateAction*> seen;
    appendOnce(lines, seen, set->Items);
    appendOnce(lines, seen, set->Money);
    appendOnce(lines, seen, set->Pet);
    for (const auto& line : RandomReward(lines)) {
        // The draw works on one mixed list, so its result is sorted back into the three kinds the
        // reward panel takes.
        if (auto item = std::dynamic_pointer_cast<ShopTemplateActionsItems>(line)) {
            goods.Items.push_back(std::move(item));
        } else if (auto money = std::dynamic_pointer_cast<ShopTemplateActionsMoney>(line)) {
            goods.Money.push_back(std::move(money));
        } else if (auto pet = std::dynamic_pointer_cast<ShopTemplateActionsPet>(line)) {
            goods.Pet.push_back(std::move(pet));
        }
    }
    return goods;
}

// Unlike GetGoodsCollections, this pays the full ValuableRewards without a draw, ignores
// SimpleRewards, and gives a card's interval 0 alone.
OfferChecker::Goods OfferChecker::StoreGoods(Offer& offer) {
    if (offer.Card) {
        restartCardClaims(offer);
        Goods goods = CheckCard(offer, 0);
        ClaimCard(offer, 0);
        return goods;
    }
    Goods goods;
    if (offer.ValuableRewards) {
        goods.Items = offer.ValuableRewards->Items;
        goods.Money = offer.ValuableRewards->Money;
        goods.Pet = offer.ValuableRewards->Pet;
    }
    return goods;
}

// Lines without a Weight are all paid, and exactly one of the weighted lines joins them. With
// weights 2 and 8 the totals are 2 and 10, so a draw of 5 picks the second.
std::vector<std::shared_ptr<ShopTemplateAction>> OfferChecker::RandomReward(
    const std::vector<std::shared_ptr<ShopTemplateAction>>& lines) {
    std::vector<std::shared_ptr<ShopTemplateAction>> result;
    std::vector<std::pair<std::shared_ptr<ShopTemplateAction>, float>> candidates;
    float total = 0;
    for (const auto& line : lines) {
        if (!line) {
            continue;
        }
        if (!line->Weight) {
            result.push_back(line);
        } else {
            total += *line->Weight;
            candidates.emplace_back(line, total);
        }
    }
    if (!candidates.empty()) {
        const float r = draw(0.0f, total);
        std::shared_ptr<ShopTemplateAction> chosen = candidates.back().first;
        for (const auto& [line, runningTotal] : candidates) {
            if (runningTotal >= r) {
                chosen = line;
                break;
            }
        }
        result.push_back(chosen);
    }
    return result;
}

bool OfferChecker::CheckBuySimple() const {
    const std::shared_ptr<Offer> selected = SelectedOffer.value();
    return selected && SimpleRewardCheck(*selected);
}

bool OfferChecker::SimpleRewardCheck(const Offer& offer) {
    return offer.SimpleRewards && !offer.SimpleRewards->empty();
}

// --- cards ---

OfferChecker::Goods OfferChecker::CheckCard(const Offer& offer, int interval) {
    // Reads the lines of one interval without claiming it. With lines for 0, 1, 3 and 7, interval
    // 5 has none of its own and pays those of 3, while interval 0 never falls back.
    Goods goods;
    if (!offer.Card) {
        return goods;
    }
    const Card& card = *offer.Card;
    auto take = [&](int n) {
        goods = {};
        for (const auto& line : card.Items) {
            if (line && line->IntervalNumber == n) {
                goods.Items.push_back(line);
            }
        }
        for (const auto& line : card.Money) {
            if (line && line->IntervalNumber == n) {
                goods.Money.push_back(line);
            }
        }
        for (const auto& line : card.Pet) {
            if (line && line->IntervalNumber == n) {
                goods.Pet.push_back(line);
            }
        }
    };
    take(interval);
    // Above the last paying interval: the highest paying one below, never interval 0. Skip the
    // numbers no line names, so that a huge interval costs no more than the card's lines.
    while (goods.empty() && interval - 1 >= 1) {
        int below = 0;
        auto highest = [&](const auto& lines) {
            for (const auto& line : lines) {
                if (line && line->IntervalNumber < interval && line->IntervalNumber > below) {
                    below = line->IntervalNumber;
                }
            }
        };
        // The three kinds share one `below`, so the highest number among them all wins.
        highest(card.Items);
        highest(card.Money);
        highest(card.Pet);
        if (below < 1) {
            break;
        }
        interval = below;
        take(interval);
    }
    return goods;
}

// Adds the number without looking for an earlier claim; claimState is what keeps an interval from
// being claimed twice. Saving is left to the caller.
void OfferChecker::ClaimCard(Offer& offer, int interval) {
    if (!offer.Card) {
        return;
    }
    if (!offer.Card->ClaimedIntervals) {
        offer.Card->ClaimedIntervals = std::vector<int>{};
    }
    offer.Card->ClaimedIntervals->push_back(interval);
    syncCard(offer);
}

// A card with a Quantity counts from its own purchase. One without has no personal start and
// counts from the offer's StartTime.
plat::DateTime OfferChecker::CardStartTime(const Offer& offer) {
    if (offer.Card && offer.Card->Quantity) {
        return offer.Card->CardStart;
    }
    return timesOf(offer).StartTime;
}

plat::TimeSpan OfferChecker::CardAfterStartTime(const Offer& offer, const plat::DateTime& now) {
    return now - CardStartTime(offer);
}

// Intervals are numbered from 1 and include their end: at 86400 s each, 86400 s elapsed is still
// interval 1 and 86401 s is interval 2. A time before the start also reads as 1, and 0 means there
// is no card.
int OfferChecker::GetInterval(const Offer& offer, const plat::DateTime& now) {
    if (!offer.Card) {
        return 0;
    }
    const float duration = offer.Card->IntervalDuration;
    // Written as a negated comparison so that NaN is caught together with zero and negative
    // lengths, which would spoil the division below.
    if (!(duration > 0) || !std::isfinite(duration)) {
        eng::Log::warning("offers: the card of \"" + offer.Name + "\" has an interval of " +
                          std::to_string(duration) + " s; it reads as one interval");
        return 1;
    }
    const double elapsed = CardAfterStartTime(offer, now).totalSeconds();
    if (elapsed <= duration) {
        return 1;
    }
    // Capping before the cast keeps a tiny interval length from overflowing int.
    constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max() / 2);
    int n = static_cast<int>(std::min(kMax, std::ceil(elapsed / duration)));
    // The product is taken in single precision.
    while (n > 1 && static_cast<double>(static_cast<float>(n - 1) * duration) >= elapsed) {
        // The quotient was computed in double precision and can be one off against the
        // single-precision product. EndInterval multiplies the same way, so both agree on where an
        // interval ends.
        --n;
    }
    while (n < kMax && static_cast<double>(static_cast<float>(n) * duration) < elapsed) {
        ++n;
    }
    return n;
}

int OfferChecker::GetInterval() const {
    const std::shared_ptr<Offer> selected = SelectedOffer.value();
    return selected ? GetInterval(*selected, networkNow()) : 0;
}

void OfferChecker::CheckCardInterval() {
    const std::shared_ptr<Offer> selected = SelectedOffer.value();
    if (!selected || !selected->Card) {
        eng::Log::warning("There is no Card!");
        CardIntervalNum.setValue(0);
        return;
    }
    // 0 stands for a card that is not bought yet.
    CardIntervalNum.setValue(IsBought(selected->Name) ? GetInterval(*selected, networkNow()) : 0);
}

// Time left in the current interval: with 3600 s each and 5000 s elapsed, interval 2 ends at 7200
// s and 2200 s remain. Asking about the selected offer also updates CardIntervalNum, which can
// refresh the window.
plat::TimeSpan OfferChecker::EndInterval(const Offer& offer, const plat::DateTime& now) {
    if (!offer.Card) {
        eng::Log::warning("There is no Card!");
        return {};
    }
    const int interval = IsBought(offer.Name) ? GetInterval(offer, now) : 0;
    const std::shared_ptr<Offer> selected = SelectedOffer.value();
    if (selected && selected->Name == offer.Name) {
        CardIntervalNum.setValue(interval);
    }
    const float duration = std::max(0.0f, offer.Card->IntervalDuration);
    return plusSeconds(CardStartTime(offer), static_cast<double>(duration * static_cast<float>(interval))) -
           now;
}

// Also hands back the current interval, so the caller claims the same one that was judged here. It
// stays 0 when there is no bought card.
ClaimButtonState OfferChecker::claimState(const Offer& offer, const plat::DateTime& now,
                                          int& interval) const {
    interval = 0;
    if (!offer.Card || !IsBought(offer.Name)) {
        return ClaimButtonState::Buy;
    }
    interval = GetInterval(offer, now);
    const auto& claimed = offer.Card->ClaimedIntervals;
    if (claimed && std::find(claimed->begin(), claimed->end(), interval) != claimed->end()) {
        return ClaimButtonState::Locked;
    }
    // With a Quantity of 7, interval 6 can be claimed, while an unclaimed interval 7 or later
    // gives Buy. Without a Quantity there is no upper limit.
    if (!offer.Card->Quantity || interval < *offer.Card->Quantity) {
        return ClaimButtonState::Claim;
    }
    return ClaimButtonState::Buy;
}

ClaimButtonState OfferChecker::ClaimButtonStateCheck() {
    const std::shared_ptr<Offer> selected = SelectedOffer.value();
    if (!selected) {
        return ClaimButtonState::Buy;
    }
    int interval = 0;
    const ClaimButtonState state = claimState(*selected, networkNow(), interval);
    // Publishes the interval only for a bought card; for other offers CardIntervalNum keeps its
    // value.
    if (selected->Card && IsBought(selected->Name)) {
        CardIntervalNum.setValue(interval);
    }
    return state;
}

// True means the video has to wait: either no view is left or the delay has at least a full second
// to go. An offer without an allowance never waits.
bool OfferChecker::CheckDelayDuration() const {
    const std::shared_ptr<Offer> selected = SelectedOffer.value();
    if (!selected || !selected->AdsProperty || selected->AdsProperty->Count <= 0) {
        return false;
    }
    const AdsProperty& ads = *selected->AdsProperty;
    if (ads.CurrentCount < 1) {
        return true;
    }
    return (ads.DelayStop - networkNow()).totalSeconds() >= 1;
}

// --- paying ---

void OfferChecker::OnAdsShow(const std::shared_ptr<Offer>& offer) {
    if (!offer || !State.IsLoaded()) {
        return;
    }
    MyAnalytics::OfferStatistic("ADS", offer->Name);
    MyAnalytics::ViewShowAds("Offer", "Free_" + offer->Name);
    namespace ActionReports = Veldrin::Incendent::ActionReports;
    using Veldrin::Incendent::ActionEntityWhereFromOffer;
    {
        // The reward, the used view and the purchase record commit as one.
        Veldrin::SaveGeneration generation;
        const Goods goods = GetGoodsCollections(*offer);
        // The view is taken and copied to the other objects before CheckBuyOffer, whose save then
        // includes it.
        AdsPropertyDelayCountSets(*offer);
        syncAds(*offer);
        ActionReports::Spend(
            offer->Currency, offer->Cost,
            ActionReports::Named<ActionEntityWhereFromOffer>(eng::enumName(offer->Currency)));
        RewardPanel::Show(goods.Items, goods.Money, goods.Pet, offer->Currency,
                          ActionEntityWhereFromOffer(offer->Name));
        CheckBuyOffer(offer);
    }
    // Outside the block, so the generation is closed and the check works with whatever its outcome
    // left.
    RefreshAfterPurchase();
}

// Returns false before anything is taken or paid: for a missing offer, an unloaded state, a
// currency outside the wallet or too low a balance.
bool OfferChecker::BuyWithWallet(const std::shared_ptr<Offer>& offer) {
    if (!offer || !State.IsLoaded()) {
        return false;
    }
    const Currency currency = offer->Currency;
    if (!isWallet(currency)) {
        eng::Log::warning("offers: \"" + offer->Name + "\" is not paid from the wallet");
        return false;
    }
    // A negative price would add money when it is subtracted, so it counts as 0, as does one that
    // is not finite.
    const float price = std::isfinite(offer->Cost) ? std::max(0.0f, offer->Cost) : 0.0f;
    if (Balance::Get(currency) < price) {
        return false;
    }
    namespace ActionReports = Veldrin::Incendent::ActionReports;
    using Veldrin::Incendent::ActionEntityWhereFromOffer;
    {
        // The price, the reward waiting for its claim and the purchase record commit as one.
        Veldrin::SaveGeneration generation;
        const Goods goods = GetGoodsCollections(*offer);
        // A free offer still pays its goods and is recorded, but reports no spending.
        if (price > 0) {
            // The queue is read back as it is on disk when the save fails: the price comes back.
            Veldrin::SaveGeneration::onClose([currency, price](bool committed) {
                if (!committed) {
                    Balance::Add(currency, price);
                }
            });
            Balance::Add(currency, -price);
            ActionReports::Spend(currency, price,
                                 ActionReports::Named<ActionEntityWhereFromOffer>(offer->Name));
        }
        RewardPanel::Show(goods.Items, goods.Money, goods.Pet, currency,
                          ActionEntityWhereFromOffer(offer->Name));
        AdsPropertyDelayCountSets(*offer);
        syncAds(*offer);
        CheckBuyOffer(offer);
    }
    RefreshAfterPurchase();
    return true;
}

bool OfferChecker::ClaimCardInterval(const std::shared_ptr<Offer>& offer) {
    if (!offer || !offer->Card || !State.IsLoaded()) {
        return false;
    }
    int interval = 0;
    // Judged again at the moment of the claim, since the interval may have moved on since the
    // button was drawn.
    if (claimState(*offer, networkNow(), interval) != ClaimButtonState::Claim) {
        return false;
    }
    {
        // The interval's reward and its claim commit as one: a claim is paid once.
        Veldrin::SaveGeneration generation;
        const Goods goods = CheckCard(*offer, interval);
        RewardPanel::Show(goods.Items, goods.Money, goods.Pet, offer->Currency,
                          Veldrin::Incendent::ActionEntityWhereFromOffer(offer->Name));
        // The current interval is claimed even if CheckCard fell back to a lower one: at interval
        // 5, paid with the lines of 3, it is 5 that gets locked.
        ClaimCard(*offer, interval);
        SaveAllOffers();
    }
    const std::shared_ptr<Offer> selected = SelectedOffer.value();
    if (selected && selected->Card) {
        CheckCardInterval();
    }
    if (OfferWindowView* window = view()) {
        window->UpdateSelectOffer();
    }
    return true;
}

// Records a store purchase by name without paying any goods or refreshing the window; both are up
// to the caller.
void OfferChecker::RecordStorePurchase(const std::string& name) {
    const std::shared_ptr<Offer> offer = FindOffer(name);
    if (!offer) {
        eng::Log::warning("offers: a store purchase of \"" + name +
                          "\", which no offer holds, is not recorded");
        return;
    }
    AdsPropertyDelayCountSets(*offer);
    syncAds(*offer);
    CheckBuyOffer(offer);
}

// The check comes first because it can change the selection, which the card interval and the
// window update then read.
void OfferChecker::RefreshAfterPurchase() {
    CheckOffers();
    const std::shared_ptr<Offer> selected = SelectedOffer.value();
    if (selected && selected->Card) {
        CheckCardInterval();
    }
    if (OfferWindowView* window = view()) {
        window->UpdateSelectOffer();
    }
}

}  // namespace Veldrin::Interface::Game::Offer
