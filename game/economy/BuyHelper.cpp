/*
 * Turns reward lines into the player's money, items and pets. The main Buy filters the money and
 * item lines through `positive` and passes them to Balance and MyPlayer, with one SaveGeneration
 * open across all three grants. The overload for a catalogue entry wraps its items and calls the
 * main one.
 */
#include "game/economy/BuyHelper.h"

#include <string>

#include "engine/core/Log.h"
#include "game/core/Balance.h"
#include "game/economy/ShopTemplate.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/economy/ShopTemplateActionsPet.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "game/quests/ActionReports.h"

namespace {

// The lines worth granting, as the wallet and the bag take them.
template <class Line>
std::vector<Line> positive(const std::vector<std::shared_ptr<Line>>& lines, const char* what) {
    std::vector<Line> kept;
    kept.reserve(lines.size());
    for (const std::shared_ptr<Line>& line : lines) {
        // Null lines are dropped without a word, while those of 0 or less leave a warning. The
        // kept lines are copies, so the caller's list stays as it was.
        if (!line) {
            continue;
        }
        if (line->amount <= 0) {
            eng::Log::warning(std::string("BuyHelper: a ") + what + " line of \"" + line->name + "\" with " +
                              std::to_string(line->amount) + " is not granted");
            continue;
        }
        kept.push_back(*line);
    }
    return kept;
}

}  // namespace

void BuyHelper::Buy(const std::vector<std::shared_ptr<ShopTemplateActionsItems>>* items,
                    const std::vector<std::shared_ptr<ShopTemplateActionsMoney>>* moneys,
                    const std::vector<std::shared_ptr<ShopTemplateActionsPet>>* pets, Currency /*currency*/,
                    const Veldrin::Incendent::ActionEntityWhereFrom* from) {
    // Money, items and pets of one bundle are one commit; the claim's generation holds it when open.
    Veldrin::SaveGeneration generation;
    if (moneys) {
        Balance::Add(positive(*moneys, "money"));
    }
    MyPlayer& player = MyPlayer::instance();
    if (items) {
        // `shop` is declared before `source` and so outlives it. `source` is not passed to
        // AddItem: it has to exist before that call and last until it returns, which is why it is
        // a named local.
        const Veldrin::Incendent::ActionEntityWhereFromShop shop;
        // The quest log hears where these came from ("incendent" for a quest's reward, ...).
        const Veldrin::Incendent::ActionReports::ItemSource source(from ? *from : shop);
        player.AddItem(positive(*items, "item"), "Buy");
    }
    if (pets) {
        // Only null pet lines are left out here; unlike money and items, their contents are not
        // checked before they reach the collection.
        std::vector<ShopTemplateActionsPet> lines;
        for (const std::shared_ptr<ShopTemplateActionsPet>& line : *pets) {
            if (line) {
                lines.push_back(*line);
            }
        }
        player.petCollection.Buy(&lines);
    }
}

void BuyHelper::Buy(const ShopTemplate& entry) {
    // The main Buy takes shared pointers, so each line is copied into one. The two null lists skip
    // the money and pet steps.
    std::vector<std::shared_ptr<ShopTemplateActionsItems>> items;
    for (const ShopTemplateActionsItems& line : entry.items) {
        items.push_back(std::make_shared<ShopTemplateActionsItems>(line));
    }
    const Veldrin::Incendent::ActionEntityWhereFromShop shop;
    Buy(&items, nullptr, nullptr, entry.currency, &shop);
}
