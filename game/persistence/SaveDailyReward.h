#pragma once

#include <string>

#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// The login reward's side of a collect, per world type (data{P}/dailyReward): the number of the last
// shown day whose reward is in the pending-reward queue. It is written in the generation that queues
// that reward, so after a kill the preference "pending day" can be told from a collect that committed.
class SaveDailyReward {
public:
    int Collected = 0;

    static constexpr const char* xmlType = "daily_reward_collected";
    static void xml(plat::XmlMap<SaveDailyReward>& m) { m.element("Collected", &SaveDailyReward::Collected); }

    // data{P}/dailyReward
    static std::string Path();
    // 0 when nothing was collected in this world type (or the record does not read).
    static int LoadCollected();
    // In the caller's open generation when there is one.
    static void SaveCollected(int shown);
};

}  // namespace Veldrin::Save
