/*
 * Copies a reward's lines and appends what the running bonuses add. For each bonus, CheckForBonus
 * tests the time window, measures the trigger in the caller's lines and picks the awards for the
 * source. Each award that reaches at least one multiple goes to addAward, which turns it into an
 * item, pet or money line of the result.
 */
#include "game/economy/EssencesBonusManager.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/Reflection.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/economy/EssencesCollection.h"

namespace {

std::string lower(std::string text) {
    // std::tolower is undefined for negative values, so each byte passes through unsigned char
    // first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Appends what `multiplier` multiples of one award give; a pet comes once however many multiples.
void addAward(ShopTemplate& reward, const EssencesAwards& award, int multiplier) {
    const int issued = award.GetIssued(multiplier);
    switch (award.GetCategory()) {
        case EssencesAwards::Category::Item:
            reward.items.emplace_back(award.Name, issued, true);
            break;
        case EssencesAwards::Category::Pet:
            reward.pet.emplace_back(award.Name, NPCColorEnum::NORMAL, true);
            break;
        case EssencesAwards::Category::Sapphire:
            reward.money.emplace_back(award.Name, Currency::SAPPHIRE, issued, true);
            break;
        case EssencesAwards::Category::Gold:
            reward.money.emplace_back(award.Name, Currency::GOLD, issued, true);
            break;
        case EssencesAwards::Category::Ancillary:
            reward.money.emplace_back(award.Name, Currency::ANCILLARY, issued, true);
            break;
        // A name that is no item, species or known currency adds no line.
        case EssencesAwards::Category::Nothing:
            break;
    }
}

}  // namespace

EssencesBonusManager& EssencesBonusManager::Instance() {
    static EssencesBonusManager instance;
    return instance;
}

int EssencesBonusManager::GetAmountOfItem(const std::vector<ShopTemplateActionsItems>& items,
                                          const std::vector<ShopTemplateActionsMoney>& moneys,
                                          const std::vector<ShopTemplateActionsPet>& pets,
                                          const std::string& name) const {
    // Amounts are not summed: two lines of 30 and 50 of the same item give 30.
    for (const ShopTemplateActionsItems& line : items) {
        if (line.name == name) {
            return line.amount;
        }
    }
    for (const ShopTemplateActionsMoney& line : moneys) {
        if (eng::enumName(line.currency) == name) {
            return line.amount;
        }
    }
    // Both sides are lowered for species only; item and currency names above must match exactly.
    const std::string species = lower(name);
    for (const ShopTemplateActionsPet& line : pets) {
        if (lower(line.name) == species) {
            return 1;
        }
    }
    return -1;
}

ShopTemplate EssencesBonusManager::CheckForBonus(const std::vector<ShopTemplateActionsItems>& items,
                                                 const std::vector<ShopTemplateActionsMoney>& moneys,
                                                 const std::vector<ShopTemplateActionsPet>& pets,
                                                 EssenceSourceEnum source) const {
    ShopTemplate reward;
    reward.items = items;
    reward.money = moneys;
    reward.pet = pets;
    // Holding the shared pointer keeps the collection alive through the loop, and with it the
    // award list that GetAwards points into.
    const std::shared_ptr<EssencesCollection> bonuses = ParseObjects::instance().Essences();
    if (!bonuses || bonuses->essences.empty()) {
        return reward;
    }
    // One clock reading serves all bonuses, so a window closing during the loop cannot split the
    // result.
    const plat::DateTime now = MyNetworkTime::Instance().GetTimeUTC();
    for (const Essences& bonus : bonuses->essences) {
        if (!bonus.IsUpToDate(now)) {
            continue;
        }
        // Measured in the parameters, not in `reward`, which grows as the loop runs; a gold bonus
        // on sapphires and a sapphire bonus on gold therefore cannot feed each other.
        const int amount = GetAmountOfItem(items, moneys, pets, bonus.Name);
        // Stops both the -1 of an absent trigger and a line whose amount is zero or less.
        if (amount <= 0) {
            continue;
        }
        const std::vector<EssencesAwards>* awards = bonus.GetAwards(source);
        if (!awards) {
            continue;
        }
        for (const EssencesAwards& award : *awards) {
            // Each award has its own threshold: for 250 of the trigger, one needing 100 and giving
            // 5 adds 10, while one needing 300 adds nothing.
            if (const int multiplier = award.GetMultiplier(amount); multiplier >= 1) {
                addAward(reward, award, multiplier);
            }
        }
    }
    return reward;
}
