#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Sprite;
class Text;
}  // namespace eng

// The info popup of an offer's good: the picture, name and description of the item, creature or
// currency the good names, and its count. Each part may be missing from the popup.
class RewardItemInfo : public eng::Component {
    ENGINE_COMPONENT(RewardItemInfo)
public:
    struct RewardItemInfoData {
        std::string name;
        std::string description;
        std::shared_ptr<eng::Sprite> icon;
    };

    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> imgIcon;
    eng::Ref<eng::Text> textItemName;
    eng::Ref<eng::Text> textItemDescr;
    eng::Ref<eng::Text> textItemCount;

    // Fills the popup for the item, creature or currency named `itemName`, in that order, and shows
    // it; any other name is logged and the popup stays as it was.
    void Show(const std::string& itemName, int itemCount);
    void Hide();
    void SetInfo(const RewardItemInfoData& data, int count);

    // The lookups, each none when the name is not of its kind.
    static std::optional<RewardItemInfoData> IsItem(const std::string& name);
    static std::optional<RewardItemInfoData> IsNPC(const std::string& name);
    // A currency's member name or its number.
    static std::optional<RewardItemInfoData> IsCurrency(const std::string& name);
};
