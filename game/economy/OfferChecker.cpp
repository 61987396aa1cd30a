#include "game/economy/OfferChecker.h"

#include "engine/core/Reflection.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Offer::OfferChecker, eng::Component, "OfferChecker")

namespace Veldrin::Interface::Game::Offer {

int OfferSortComparer::Compare(const Offer&, const Offer&) { return 0; }

void OfferChecker::reflect(eng::Reflector& r) {
    r.method("Init", &OfferChecker::Init).method("CheckOffers", &OfferChecker::CheckOffers);
}

void OfferChecker::Awake() {}
void OfferChecker::Start() {}
void OfferChecker::OnDestroy() {}
void OfferChecker::OnApplicationQuit() {}
void OfferChecker::SetWindow(const eng::Component& owner, OfferWindowView& view) {
    viewOwner_ = const_cast<eng::Component*>(&owner);
    view_ = &view;
}
void OfferChecker::ClearWindow(const OfferWindowView&) { view_ = nullptr; }
void OfferChecker::Init() { Instance = this; }
void OfferChecker::CheckOffers() {}
std::shared_ptr<Offer> OfferChecker::GetOffer(const std::string&) const { return nullptr; }
std::shared_ptr<Offer> OfferChecker::FindOffer(const std::string&) const { return nullptr; }
bool OfferChecker::IsBought(const std::string&) const { return false; }
bool OfferChecker::IsPresented(const std::string&) const { return false; }
plat::DateTime OfferChecker::StartTime(const Offer&) { return {}; }
plat::TimeSpan OfferChecker::AfterStartTime(const Offer&, const plat::DateTime&) { return {}; }
plat::DateTime OfferChecker::EndTime(const Offer&, const plat::DateTime&) const { return {}; }
plat::TimeSpan OfferChecker::LeftDuration(const Offer&, const plat::DateTime&) const { return {}; }
bool OfferChecker::DurationCheck(Offer&, const plat::DateTime&) { return false; }
bool OfferChecker::StartEndTimesCheck(const Offer&, const plat::DateTime&) const { return false; }
bool OfferChecker::InstockCheck(const Offer&) { return true; }
void OfferChecker::SetAds(Offer&, const plat::DateTime&) {}
void OfferChecker::AdsPropertyDelayCountSets(Offer&) {}
void OfferChecker::ResetAutoOfferList(const Offer&) {}
void OfferChecker::CheckRemoveOffers(std::vector<std::shared_ptr<TimedOffer>>&, const plat::DateTime&) {}
void OfferChecker::CheckRemoveOffers(std::vector<std::shared_ptr<AutoOffer>>&, const plat::DateTime&) {}
void OfferChecker::TimedOfferCheck() {}
void OfferChecker::AutoOfferCheck() {}
void OfferChecker::SubscriptionsCheck() {}
bool OfferChecker::TimedOfferFire(const TimedOffer&, const plat::DateTime&) const { return false; }
bool OfferChecker::SubscriptionFire(const Subscription&, const plat::DateTime&) const { return false; }
bool OfferChecker::AutoOfferConditionsCheck(const AutoOffer&, const plat::DateTime&) const { return false; }
void OfferChecker::AutoOfferFire(IndividualOffersCollection&, const plat::DateTime&) {}
void OfferChecker::CheckChain(const plat::DateTime&, const Offer&) {}
void OfferChecker::LoadOffers() {}
void OfferChecker::SaveAllOffers() {}
void OfferChecker::ClearDisposables() {}
void OfferChecker::CheckBuyOffer(const std::shared_ptr<Offer>&) {}
void OfferChecker::CheckBuyOffer(const std::string&) {}
OfferChecker::Goods OfferChecker::GetGoodsCollections(Offer&) { return {}; }
OfferChecker::Goods OfferChecker::StoreGoods(Offer&) { return {}; }
std::vector<std::shared_ptr<ShopTemplateAction>> OfferChecker::RandomReward(
    const std::vector<std::shared_ptr<ShopTemplateAction>>&) {
    return {};
}
bool OfferChecker::CheckBuySimple() const { return false; }
bool OfferChecker::SimpleRewardCheck(const Offer&) { return false; }
OfferChecker::Goods OfferChecker::CheckCard(const Offer&, int) { return {}; }
void OfferChecker::ClaimCard(Offer&, int) {}
plat::DateTime OfferChecker::CardStartTime(const Offer&) { return {}; }
plat::TimeSpan OfferChecker::CardAfterStartTime(const Offer&, const plat::DateTime&) { return {}; }
int OfferChecker::GetInterval(const Offer&, const plat::DateTime&) { return 1; }
int OfferChecker::GetInterval() const { return 0; }
void OfferChecker::CheckCardInterval() {}
plat::TimeSpan OfferChecker::EndInterval(const Offer&, const plat::DateTime&) { return {}; }
ClaimButtonState OfferChecker::ClaimButtonStateCheck() { return ClaimButtonState::Buy; }
bool OfferChecker::CheckDelayDuration() const { return false; }
void OfferChecker::OnAdsShow(const std::shared_ptr<Offer>&) {}
bool OfferChecker::BuyWithWallet(const std::shared_ptr<Offer>&) { return false; }
bool OfferChecker::ClaimCardInterval(const std::shared_ptr<Offer>&) { return false; }
void OfferChecker::RecordStorePurchase(const std::string&) {}
void OfferChecker::RefreshAfterPurchase() {}
void OfferChecker::SelectIndex(int) {}
OfferWindowView* OfferChecker::view() const { return view_; }
void OfferChecker::onSelectIndex(int) {}
void OfferChecker::attachPurchaseListener() {}
void OfferChecker::presentOffers() {}
void OfferChecker::restartCardClaims(Offer&) {}
void OfferChecker::onSceneUnloaded(eng::Scene&) {}

}  // namespace Veldrin::Interface::Game::Offer
