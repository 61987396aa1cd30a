/*
 * Picks the picture by currency alone, whatever the amount.
 */
#include "game/economy/DailyRewardTemplate.h"

#include "game/core/MyLoad.h"

std::shared_ptr<eng::Sprite> DailyRewardTemplate::GetIcon() const {
    return MyLoad::GetIcon(currency);
}
