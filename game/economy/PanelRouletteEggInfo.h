#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/PanelRouletteEggInfoTemplate.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng

// The information list of what an egg or a reward can give: one cell per currency and per item, no
// amounts or chances, with the selected cell's picture, name and description beside them.
class PanelRouletteEggInfo : public eng::Component {
    ENGINE_COMPONENT(PanelRouletteEggInfo)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::RectTransform> panelContentRectTransform;
    eng::Ref<eng::RectTransform> panelTemplateRectTransform;
    eng::Ref<eng::Text> ItemNameText;
    eng::Ref<eng::Text> ItemDescriptionText;
    eng::Ref<eng::Image> ItemImage;
    eng::Ref<PanelRouletteEggInfoTemplate> mySelectItem;
    std::vector<eng::Ref<PanelRouletteEggInfoTemplate>> childObject;

    // An egg's table: any record with `money` lines (currency, amount, special) and `items` lines
    // (name, amount, special). Highlighted currencies, then highlighted items, then the other
    // currencies and items; a currency or item is highlighted when any of its lines is special.
    template <class Table>
    void Show(const Table& table);
    // Any reward's lines, currencies first, without highlights.
    void Show(const std::vector<ShopTemplateActionsMoney>& moneys,
              const std::vector<ShopTemplateActionsItems>& items);
    void SelectItem(PanelRouletteEggInfoTemplate* cell);
    void Hide();
    // Cell `index`, made from the template when missing; null without a template or a content parent.
    PanelRouletteEggInfoTemplate* GetChild(int index);

private:
    template <class Line>
    using Marked = std::vector<std::pair<Line, bool>>;

    void ShowMarked(const Marked<ShopTemplateActionsMoney>& moneys,
                    const Marked<ShopTemplateActionsItems>& items);
    void Finish(int filled);
};

template <class Table>
void PanelRouletteEggInfo::Show(const Table& table) {
    Marked<ShopTemplateActionsMoney> moneys;
    for (const auto& line : table.money) {
        moneys.emplace_back(ShopTemplateActionsMoney(line.currency, line.amount), line.special);
    }
    Marked<ShopTemplateActionsItems> items;
    for (const auto& line : table.items) {
        items.emplace_back(ShopTemplateActionsItems(line.name, line.amount), line.special);
    }
    ShowMarked(moneys, items);
}
