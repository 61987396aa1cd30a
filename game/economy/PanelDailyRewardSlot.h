#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

struct DailyRewardTemplate;

// One day of the login reward window: the day's number, its amount with the currency's icon, a tick
// for a day already passed and a marker on today's.
class PanelDailyRewardSlot : public eng::Component {
    ENGINE_COMPONENT(PanelDailyRewardSlot)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> itemIcon;
    eng::Ref<eng::Text> textCount;
    eng::Ref<eng::Text> textDayNumber;
    eng::Ref<eng::GameObject> Checkmark;
    eng::Ref<eng::GameObject> CurrentDay;

    // Slot `index` (from 0) while day `day` (from 1) is the one shown.
    void Set(int index, int day, const DailyRewardTemplate& reward);
    void SetCheckmark();
};
