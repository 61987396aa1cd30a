/*
 * Turns the daily_rewards document into a table whose index is the day number less one. Each
 * daily_reward element yields one entry, even when it fails to read or has a negative amount, so a
 * fault goes to the error list and does not shift the later days. DesignDocument does the parsing
 * and calls back with the root to fill the table.
 */
#include "game/economy/DailyRewardCollection.h"

#include "game/core/Balance.h"
#include "game/core/DesignDocument.h"
#include "game/core/MyDebug.h"

namespace {

// Each row gives an element, then its attributes, then its child elements.
const DesignNames kNames{{
    {"daily_rewards", {}, {"daily_reward"}},
    {"daily_reward", {"currency", "amount"}, {}},
}};

}  // namespace

std::shared_ptr<DailyRewardCollection> DailyRewardCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<DailyRewardCollection>(path);
}

std::shared_ptr<DailyRewardCollection> DailyRewardCollection::LoadFromText(std::string_view text,
                                                                           const std::string& source,
                                                                           std::vector<std::string>& errors) {
    return DesignDocument::Read<DailyRewardCollection>(
        text, source, kNames, errors, [&](DailyRewardCollection& table, const pugi::xml_node& root) {
            for (pugi::xml_node node : root.children("daily_reward")) {
                DailyRewardTemplate day;
                std::string error;
                if (!plat::XmlSerializer::readNode(node, day, error)) {
                    // The size is taken before the push, so with two days stored the message names
                    // day 3.
                    errors.push_back(error + " (day " + std::to_string(table.Templates.size() + 1) +
                                     " pays nothing)");
                    // A failed read may have set one of the fields already, so the entry is reset
                    // as a whole.
                    day = {};
                } else if (day.amount < 0) {
                    errors.push_back(DesignDocument::Where(node) + "day " +
                                     std::to_string(table.Templates.size() + 1) + " pays " +
                                     std::to_string(day.amount) + "; it pays nothing");
                    day.amount = 0;
                }
                table.Templates.push_back(day);
            }
            // A short table is reported but kept, so 5 entries still serve days 1 to 5. A longer
            // one is accepted without a message.
            if (table.Templates.size() < kDays) {
                errors.push_back(source + ": " + std::to_string(table.Templates.size()) +
                                 " days of login reward, not " + std::to_string(kDays) +
                                 "; the days it lacks fall back to day 1");
            }
        });
}

void DailyRewardCollection::PrintArray() const {
    MyDebug::Log("DailyRewardCollection Count:" + std::to_string(Templates.size()));
    for (const DailyRewardTemplate& day : Templates) {
        MyDebug::Log(std::string(DailyRewardTemplate::xmlType) + " " + Balance::CurrencyName(day.currency) +
                     " " + std::to_string(day.amount));
    }
}
