#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/DailyRewardTemplate.h"

// The seven-day login reward table (root "daily_rewards" of "data/daily_rewards"): entry i is the
// reward of day i + 1.
class DailyRewardCollection {
public:
    static constexpr const char* kRoot = "daily_rewards";
    static constexpr int kDays = 7;

    std::vector<DailyRewardTemplate> Templates;

    // Null, with data errors logged, when the document is missing, malformed or has another root. An
    // entry that does not read, or pays less than nothing, is reported and reads as 0 in its place, so
    // that the days after it keep their numbers; a table of fewer than seven days is reported.
    static std::shared_ptr<DailyRewardCollection> LoadFromTextAsset(const std::string& path);
    static std::shared_ptr<DailyRewardCollection> LoadFromText(std::string_view text,
                                                               const std::string& source,
                                                               std::vector<std::string>& errors);

    // "DailyRewardCollection Count: N" and one line per entry, to the developer log.
    void PrintArray() const;
};
