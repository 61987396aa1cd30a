/*
 * Shows queued rewards one at a time and passes the player's claim on to the queue. Show pushes a
 * reward to PendingRewards and asks the panel to present it; present picks one only when the panel
 * is inactive and not held, and reveal then resets the layout, fills the boxes and starts the
 * animation. A claim settles the reward in the queue, hides the panel and calls present again for
 * the next. The queue, Instance and the hold count are shared by the static calls, so rewards can
 * be queued while no panel exists.
 */
#include "game/economy/RewardPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/fx/Observables.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/animals/PanelPet.h"
#include "game/core/Balance.h"
#include "game/core/Events.h"
#include "game/core/MApplication.h"
#include "game/core/MenuSound.h"
#include "game/core/MissingParts.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneOption.h"
#include "game/core/WorldEvents.h"
#include "game/economy/OfferRewardBox.h"
#include "game/economy/PendingRewards.h"
#include "game/economy/RetroRaysReward.h"
#include "game/persistence/SaveManager.h"
#include "game/quests/ActionEntityWhereFrom.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/TutorialController.h"
#include "game/services/MyAnalytics.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT_NAMED(RewardPanel, eng::Component, "RewardPanel")

namespace {

// Instance is cleared before the holds are let go, because the last Release would otherwise
// present a reward in the middle of the reset. The comma expression runs addResetHook during
// static initialisation.
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] {
                                                   RewardPanel::Instance = nullptr;
                                                   while (RewardPanel::isHeld()) {
                                                       RewardPanel::Release();
                                                   }
                                               }),
                                               true);

// Makes a copy that can outlive the caller's reference while the reward waits. It is created from
// the registered kind of the source's dynamic type, so the kinds are registered before the lookup;
// of the source's data only Name is carried over.
std::shared_ptr<Veldrin::Incendent::ActionEntityWhereFrom> copyOf(
    const Veldrin::Incendent::ActionEntityWhereFrom& from) {
    Veldrin::Incendent::RegisterXmlKinds();
    const auto* kind = plat::XmlPolymorphic<Veldrin::Incendent::ActionEntityWhereFrom>::find(typeid(from));
    if (!kind) {
        eng::Log::warning(std::string("RewardPanel: the source kind \"") + from.kind() +
                          "\" cannot be kept with a queued reward; it is granted without a source");
        return nullptr;
    }
    std::shared_ptr<Veldrin::Incendent::ActionEntityWhereFrom> copy = kind->create();
    copy->Name = from.Name;
    return copy;
}

// Drops null lines, since fill reads through each pointer without a test.
template <class Line>
std::vector<std::shared_ptr<Line>> held(std::vector<std::shared_ptr<Line>> lines) {
    std::erase(lines, nullptr);
    return lines;
}

template <class Line>
std::vector<std::shared_ptr<Line>> wrapped(const std::vector<Line>& lines) {
    std::vector<std::shared_ptr<Line>> out;
    out.reserve(lines.size());
    for (const Line& line : lines) {
        out.push_back(std::make_shared<Line>(line));
    }
    return out;
}

bool inIsland() {
    return SceneIsland::instance != nullptr;
}

// A claim in the island saves the player with it: before the slot has loaded there is nothing to
// save into, so no reward is shown then.
bool islandReady() {
    const SaveManager* manager = SaveManager::instance();
    return manager && manager->isLoaded();
}

void playSound(void (MenuSound::*play)()) {
    if (MenuSound* sound = MenuSound::instance()) {
        (sound->*play)();
    }
}

void setScale(eng::Component* part, float scale) {
    part->transform()->setLocalScale({scale, scale, scale});
}

}  // namespace

void RewardPanel::reflect(eng::Reflector& r) {
    r.field("grids", &RewardPanel::grids)
        .field("OfferRewardBoxes", &RewardPanel::OfferRewardBoxes)
        .field("RaysImage", &RewardPanel::RaysImage)
        .field("RewardTable", &RewardPanel::RewardTable)
        .field("GetButton", &RewardPanel::GetButton)
        .field("ClaimShield", &RewardPanel::ClaimShield)
        .method("ClaimReward", &RewardPanel::ClaimReward)
        .method("MenuClaimReward", &RewardPanel::MenuClaimReward)
        .method("Hide", &RewardPanel::Hide)
        .method("Init", &RewardPanel::Init);
}

void RewardPanel::Show(std::vector<std::shared_ptr<ShopTemplateActionsItems>> items,
                       std::vector<std::shared_ptr<ShopTemplateActionsMoney>> moneys,
                       std::vector<std::shared_ptr<ShopTemplateActionsPet>> pets, Currency currency,
                       const Veldrin::Incendent::ActionEntityWhereFrom& from) {
    PendingReward reward;
    reward.items = held(std::move(items));
    reward.moneys = held(std::move(moneys));
    reward.pets = held(std::move(pets));
    // Tested after the nulls are gone, so lists holding nothing but nulls queue no reward.
    if (reward.empty()) {
        return;
    }
    reward.currency = currency;
    reward.from = copyOf(from);
    // A second reward waits behind the first instead of replacing it.
    PendingRewards::instance().Push(std::move(reward));
    if (Instance) {
        Instance->present();
    }
}

void RewardPanel::Show(const std::vector<ShopTemplateActionsItems>& items,
                       const std::vector<ShopTemplateActionsMoney>& moneys,
                       const std::vector<ShopTemplateActionsPet>& pets, Currency currency,
                       const Veldrin::Incendent::ActionEntityWhereFrom& from) {
    Show(wrapped(items), wrapped(moneys), wrapped(pets), currency, from);
}

void RewardPanel::Init() {
    Instance = this;
}

void RewardPanel::Awake() {
    Init();
    Events::instance().AddListener(this, &RewardPanel::OnUILoaded);
    Events::instance().AddListener(this, &RewardPanel::OnPlayerTeleport);
    // present takes an active object for a reward on show and returns, so the object must be
    // switched off first.
    gameObject()->SetActive(false);
    present();
}

void RewardPanel::OnDestroy() {
    Events::instance().RemoveListener(this, &RewardPanel::OnUILoaded);
    Events::instance().RemoveListener(this, &RewardPanel::OnPlayerTeleport);
    // The timer's callback uses this panel, so it must not fire after the panel is gone.
    shieldTimer_.Dispose();
    if (Instance == this) {
        Instance = nullptr;
    }
}

// The island's interface has loaded, or its slot has (the load ends with the player placed): a
// reward a kill left in the queue shows again.
void RewardPanel::OnUILoaded(EventUILoaded&) {
    present();
}

void RewardPanel::OnPlayerTeleport(EventPlayerTeleport&) {
    present();
}

bool RewardPanel::isShowing() const {
    return gameObject()->activeSelf();
}

void RewardPanel::Hold() {
    ++holds_;
}

// Holds nest: after two Holds the first Release only lowers the count from 2 to 1, and the second
// presents what waits. The zero test keeps the count from going negative, which would cancel out a
// later Hold.
void RewardPanel::Release() {
    if (holds_ == 0) {
        eng::Log::warning("RewardPanel.Release without a Hold");
        return;
    }
    if (--holds_ == 0 && Instance) {
        Instance->present();
    }
}

void RewardPanel::present() {
    if (isShowing() || isHeld()) {
        return;
    }
    const PendingRewards& queue = PendingRewards::instance();
    const PendingReward* due = nullptr;
    // With a pet-only reward ahead of one of 50 gold, the island shows the pet first, while the
    // menu skips to the gold.
    if (inIsland()) {
        due = islandReady() ? queue.Head() : nullptr;
    } else {
        // Only money can be paid in the menu; the goods wait for the island.
        const auto found = std::find_if(queue.Rewards.begin(), queue.Rewards.end(),
                                        [](const PendingReward& reward) { return !reward.moneys.empty(); });
        due = found == queue.Rewards.end() ? nullptr : &*found;
    }
    if (due) {
        reveal(*due);
    }
}

void RewardPanel::reveal(const PendingReward& reward) {
    gameObject()->SetActive(true);
    playSound(&MenuSound::FanfaraStartPlay);
    if (RewardTable) {
        RewardTable->setAnchoredPosition({RewardTable->anchoredPosition().x, 40});
    }
    if (GetButton) {
        GetButton->setAnchoredPosition({RewardTable ? RewardTable->anchoredPosition().x : 0, -40});
    }
    // Tweens left from an earlier reveal are stopped before the scales are set to 0; still
    // running, they would scale the parts up again.
    itemsSequence.Kill();
    eng::Tweens::Kill(this);
    for (const eng::Ref<eng::RectTransform>& holder : RaysImage) {
        if (holder) {
            setScale(holder.get(), 0);
            holder->gameObject()->SetActive(false);
        }
    }
    for (const eng::Ref<OfferRewardBox>& box : OfferRewardBoxes) {
        if (box) {
            setScale(box.get(), 0);
            box->gameObject()->SetActive(false);
        }
    }
    // fill comes before the animation because boxReveal animates only the boxes that fill has left
    // active.
    fill(reward);
    entry();
}

// With 6 boxes and 4 ray holders this gives 4 and warns; with 4 boxes and 6 holders it also gives
// 4, without a warning.
std::size_t RewardPanel::pairs() {
    const std::size_t boxes = OfferRewardBoxes.size();
    const std::size_t rays = RaysImage.size();
    if (rays < boxes && !warnedPairs_) {
        warnedPairs_ = true;
        eng::Log::warning("RewardPanel: " + std::to_string(boxes) + " reward boxes but " +
                          std::to_string(rays) + " ray holders; only " + std::to_string(rays) +
                          " lines are shown");
    }
    return std::min(boxes, rays);
}

void RewardPanel::fill(const PendingReward& reward) {
    _items = reward.items;
    _moneys = reward.moneys;
    _pets = reward.pets;
    _currency = reward.currency;
    _from = reward.from;
    for (const eng::Ref<eng::RectTransform>& holder : RaysImage) {
        if (holder) {
            holder->gameObject()->SetActive(true);
        }
    }
    for (const eng::Ref<OfferRewardBox>& box : OfferRewardBoxes) {
        if (box) {
            box->gameObject()->SetActive(true);
        }
    }
    // A money line shows its currency's icon.
    for (const std::shared_ptr<ShopTemplateActionsMoney>& line : _moneys) {
        // This writes to the shared line, so the queued reward carries the name too. It has to
        // happen before the boxes are filled below, as they take their image path from name.
        line->name = Balance::CurrencyName(line->currency);
    }
    struct Shown {
        const ShopTemplateAction* line;
        int amount;
    };
    std::vector<Shown> shown;
    // Repeats are found by address, not by content: the same line object listed twice takes one
    // box, while two separate lines of 10 gold take two.
    const auto add = [&shown](const ShopTemplateAction* line, int amount) {
        const bool again =
            std::any_of(shown.begin(), shown.end(), [line](const Shown& s) { return s.line == line; });
        if (!again) {
            shown.push_back({line, amount});
        }
    };
    for (const auto& line : _pets) {
        add(line.get(), 1);
    }
    for (const auto& line : _moneys) {
        add(line.get(), line->amount);
    }
    for (const auto& line : _items) {
        add(line.get(), line->amount);
    }
    const std::size_t count = pairs();
    // Pets were added first, then money, then items, so a cut drops items first: one pet, one
    // money line and five items on 6 pairs lose the last item. Only the display is cut; the held
    // lists stay whole.
    shown.resize(std::min(shown.size(), count));
    for (std::size_t k = 0; k < OfferRewardBoxes.size(); ++k) {
        OfferRewardBox* box = OfferRewardBoxes[k].get();
        eng::RectTransform* holder = k < RaysImage.size() ? RaysImage[k].get() : nullptr;
        const bool used = k < shown.size();
        if (box) {
            box->gameObject()->SetActive(used);
        }
        if (holder) {
            holder->gameObject()->SetActive(used);
        }
        if (!used) {
            continue;
        }
        if (box) {
            box->ImagePath.setValue(shown[k].line->name);
            box->Amount.setValue(shown[k].amount);
        }
        if (auto* rays =
                holder ? holder->gameObject()->GetComponentInChildren<RetroRaysReward>(true) : nullptr) {
            rays->SetRewardType(shown[k].line->Bonus);
        }
    }
    for (const eng::Ref<eng::GridLayoutGroup>& grid : grids) {
        if (grid) {
            grid->constraintCount = shown.size() < 5 ? 1 : 2;
        }
    }
    eng::Resources::UnloadUnusedAssets();
}

// The table moves from 0 to 1 second and the button from 0.5 to 1.5; the boxes begin at 1, as the
// table arrives. The sequence has this panel as its target, so Tweens::Kill(this) in Hide also
// stops the pending callback. It runs on real time so that a paused game does not hold it up.
void RewardPanel::entry() {
    eng::Sequence sequence = eng::Tweens::NewSequence();
    if (RewardTable) {
        sequence.Insert(0,
                        eng::UiTweens::AnchorMove(*RewardTable, {RewardTable->anchoredPosition().x, -55}, 1)
                            .SetEase(eng::Ease::OutBounce));
    }
    if (GetButton) {
        sequence.Insert(APPEAR_DELAY,
                        eng::UiTweens::AnchorMove(*GetButton, {GetButton->anchoredPosition().x, 50}, 1)
                            .SetEase(eng::Ease::OutBounce));
    }
    sequence.InsertCallback(1, [this] { boxReveal(); });
    sequence.SetTarget(this).SetUpdate(eng::TimeKind::Real);
}

// Rays are appended end to end and each box is inserted at its ray's start, so the pair at index 2
// runs from 1.4 to 2.1 seconds.
void RewardPanel::boxReveal() {
    itemsSequence = eng::Tweens::NewSequence();
    for (std::size_t k = 0; k < RaysImage.size(); ++k) {
        if (RaysImage[k]) {
            itemsSequence.Append(
                eng::Tweens::Scale(*RaysImage[k]->transform(), eng::Vector3::one(), SCALE_TIME)
                    .SetEase(eng::Ease::OutBounce));
        } else {
            // The gap stands in for a missing ray; without it the later rays would start 0.7
            // seconds before their boxes.
            itemsSequence.AppendInterval(SCALE_TIME);
        }
        OfferRewardBox* box = k < OfferRewardBoxes.size() ? OfferRewardBoxes[k].get() : nullptr;
        if (box && box->isActiveAndEnabled()) {
            itemsSequence.Insert(static_cast<float>(k) * SCALE_TIME,
                                 eng::Tweens::Scale(*box->transform(), eng::Vector3::one(), SCALE_TIME)
                                     .SetEase(eng::Ease::OutBounce)
                                     .OnStart([] { playSound(&MenuSound::PrizePlay); }));
        }
    }
    itemsSequence.SetTarget(this).SetUpdate(eng::TimeKind::Real);
}

void RewardPanel::ClaimReward() {
    if (!isShowing()) {
        return;
    }
    if (!inIsland()) {
        MenuClaimReward();
        return;
    }
    // The panel stays open and the reward stays queued, so the player can press again after the
    // load.
    if (!islandReady()) {
        eng::Log::warning("RewardPanel: the claim waits until the slot has loaded");
        return;
    }
    playSound(&MenuSound::FanfaraEndPlay);
    // Copied because _pets is overwritten when another reward is filled in, and the names are
    // needed after the claim.
    const std::vector<std::shared_ptr<ShopTemplateActionsPet>> pets = _pets;
    // The claim runs while the panel is still active, so a Show made meanwhile only queues its
    // reward; the present at the end picks it up once Hide has freed the panel.
    PendingRewards::instance().ClaimHead();
    Hide();
    shieldClaim();
    if (!pets.empty() && SceneOption::instance && SceneOption::instance->panelOption) {
        SceneOption::instance->panelOption->Show();
        SceneOption::instance->panelOption->ChangeToggle(static_cast<int>(OptionTabs::Pet));
        if (SceneOption::instance->panelPet) {
            SceneOption::instance->panelPet->SelectSlotByName(pets.front()->name);
        }
    }
    // The pet branch above may just have opened the options, so the pause is lifted only when they
    // are closed.
    if (!PanelOption::IsOpen()) {
        MApplication::pause(false);
    }
    if (TutorialController::IsActiveAt(TutorialController::TutorialSteps::Inventory)) {
        MyAnalytics::Tutorial(3);
    }
    present();
}

void RewardPanel::MenuClaimReward() {
    if (!isShowing()) {
        return;
    }
    playSound(&MenuSound::FanfaraEndPlay);
    PendingRewards::instance().ClaimMoney();
    Hide();
    shieldClaim();
    present();
}

void RewardPanel::shieldClaim() {
    // Call this after Hide: the tweens are stopped by then, so the copied position is where the
    // button last stood, even when it was pressed halfway through its entry. The cover has to lie
    // outside the panel's own object, which Hide has switched off.
    eng::RectTransform* cover = ClaimShield.get();
    if (!cover || !GetButton) {
        return;
    }
    cover->setAnchorMin(GetButton->anchorMin());
    cover->setAnchorMax(GetButton->anchorMax());
    cover->setPivot(GetButton->pivot());
    cover->setSizeDelta(GetButton->sizeDelta());
    cover->setAnchoredPosition(GetButton->anchoredPosition());
    cover->gameObject()->SetActive(true);
    // A timer from an earlier claim would otherwise switch the cover off before this claim's 0.45
    // seconds are over.
    shieldTimer_.Dispose();
    shieldTimer_ =
        eng::Observables::Timer(CLAIM_SHIELD_TIME, eng::TimeKind::Real).Subscribe([this](std::int64_t) {
            if (eng::RectTransform* shield = ClaimShield.get()) {
                shield->gameObject()->SetActive(false);
            }
        });
}

// Leaves the queue alone: a reward hidden without a claim still waits there and can be shown again
// by a later present.
void RewardPanel::Hide() {
    itemsSequence.Kill();
    eng::Tweens::Kill(this);
    gameObject()->SetActive(false);
}
