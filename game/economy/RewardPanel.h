#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/Tween.h"
#include "game/core/Currency.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/economy/ShopTemplateActionsPet.h"

namespace eng {
class GridLayoutGroup;
class RectTransform;
}  // namespace eng

namespace Veldrin::Incendent {
class ActionEntityWhereFrom;
}

class EventPlayerTeleport;
class EventUILoaded;
class OfferRewardBox;
struct PendingReward;

// The window through which the game hands over goods: it reveals the lines of the oldest reward that
// waits in the pending-reward queue (PendingRewards) and grants them when the player presses its
// claim button. Every purchase, quest reward and gift is queued by Show, so a reward is never lost
// to a kill, to a second reward or to the want of this window: a queued reward shows when the panel
// is free, and at the next island load.
class RewardPanel : public eng::Component {
    ENGINE_COMPONENT(RewardPanel)
public:
    static void reflect(eng::Reflector& r);

    // Seconds between the table's and the claim button's entry.
    static constexpr float APPEAR_DELAY = 0.5f;
    // Seconds of one box's (and one ray's) scale-up.
    static constexpr float SCALE_TIME = 0.7f;

    std::vector<eng::Ref<eng::GridLayoutGroup>> grids;
    std::vector<eng::Ref<OfferRewardBox>> OfferRewardBoxes;
    // One per box, at the same index; each holds a RetroRaysReward among its children.
    std::vector<eng::Ref<eng::RectTransform>> RaysImage;
    eng::Ref<eng::RectTransform> RewardTable;
    eng::Ref<eng::RectTransform> GetButton;
    // An invisible catch laid where the claim button was for a moment after a claim: the second tap of
    // a double tap would otherwise press whatever the closed panel uncovered there (a shop's Buy).
    eng::Ref<eng::RectTransform> ClaimShield;
    static constexpr float CLAIM_SHIELD_TIME = 0.45f;

    // The reward on show (the queue's head, or in the menu the first with money).
    std::vector<std::shared_ptr<ShopTemplateActionsItems>> _items;
    std::vector<std::shared_ptr<ShopTemplateActionsMoney>> _moneys;
    std::vector<std::shared_ptr<ShopTemplateActionsPet>> _pets;
    Currency _currency = Currency::GOLD;
    std::shared_ptr<Veldrin::Incendent::ActionEntityWhereFrom> _from;

    static inline RewardPanel* Instance = nullptr;
    eng::Sequence itemsSequence;

    // Queues the reward behind any that wait, in the caller's open save generation (which holds the
    // reward's cause: a price taken, a quest claimed) or, outside one, on its own; then shows it when
    // the panel is free. Nothing when all three lists are empty. The lines are held, not copied.
    static void Show(std::vector<std::shared_ptr<ShopTemplateActionsItems>> items,
                     std::vector<std::shared_ptr<ShopTemplateActionsMoney>> moneys,
                     std::vector<std::shared_ptr<ShopTemplateActionsPet>> pets, Currency currency,
                     const Veldrin::Incendent::ActionEntityWhereFrom& from);
    static void Show(const std::vector<ShopTemplateActionsItems>& items,
                     const std::vector<ShopTemplateActionsMoney>& moneys,
                     const std::vector<ShopTemplateActionsPet>& pets, Currency currency,
                     const Veldrin::Incendent::ActionEntityWhereFrom& from);
    // A reveal of its own before the panel (the roulette's cracking egg) keeps a reward it has queued
    // from showing until the reveal ends: each Hold is matched by one Release, and the last Release
    // shows what waits.
    static void Hold();
    static void Release();
    static bool isHeld() { return holds_ > 0; }

    // The claim button: grants the reward on show and closes; outside the island only its money
    // (MenuClaimReward). A pet opens the menu's pet tab on it.
    void ClaimReward();
    // The claim in the main menu: the money is paid, the items and pets stay queued for the island.
    void MenuClaimReward();
    void Hide();
    // Publishes this panel in Instance.
    void Init();

    // Whether the panel shows a reward now.
    bool isShowing() const;

    void Awake() override;
    void OnDestroy() override;

private:
    // Shows the reward that is due, when the panel is free and one waits.
    void present();
    void reveal(const PendingReward& reward);
    void fill(const PendingReward& reward);
    void entry();
    void boxReveal();
    // Boxes and ray holders that come in pairs: the smaller count, with a warning once.
    std::size_t pairs();
    void OnUILoaded(EventUILoaded& e);
    void OnPlayerTeleport(EventPlayerTeleport& e);

    void shieldClaim();

    static inline int holds_ = 0;
    bool warnedPairs_ = false;
    eng::Disposable shieldTimer_;
};
