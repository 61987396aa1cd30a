/*
 * Shows money and item lines as a list of reusable cells, with a detail area for the selected one.
 * ShowMarked merges repeated lines, fills the cells with marked lines ahead of the rest, and
 * leaves Finish to hide spare cells, select the first and scroll to the top. Show takes the same
 * path with nothing marked. GetChild links every cell it returns back to this panel.
 */
#include "game/economy/PanelRouletteEggInfo.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/TemplateRows.h"

ENGINE_REGISTER_COMPONENT(PanelRouletteEggInfo, eng::Component)

namespace {

// The first line of each key in order of first appearance, marked when any line of that key is.
template <class Line, class Key>
std::vector<std::pair<Line, bool>> firstOfEach(const std::vector<std::pair<Line, bool>>& lines, Key key) {
    // Given gold unmarked, sapphire unmarked and gold marked, the result is gold marked, then
    // sapphire unmarked. The gold line kept is the first, with its own amount; only the mark is
    // carried over.
    std::vector<std::pair<Line, bool>> kept;
    for (const std::pair<Line, bool>& entry : lines) {
        auto same = std::find_if(kept.begin(), kept.end(), [&](const std::pair<Line, bool>& k) {
            return key(k.first) == key(entry.first);
        });
        if (same == kept.end()) {
            kept.push_back(entry);
        } else {
            same->second = same->second || entry.second;
        }
    }
    return kept;
}

// These keys decide what counts as a repeat: money lines match by currency and item lines by name,
// whatever their amounts.
auto currencyOf = [](const ShopTemplateActionsMoney& line) { return line.currency; };
auto nameOf = [](const ShopTemplateActionsItems& line) { return line.name; };

}  // namespace

void PanelRouletteEggInfo::reflect(eng::Reflector& r) {
    r.field("panelContentRectTransform", &PanelRouletteEggInfo::panelContentRectTransform)
        .field("panelTemplateRectTransform", &PanelRouletteEggInfo::panelTemplateRectTransform)
        .field("ItemNameText", &PanelRouletteEggInfo::ItemNameText)
        .field("ItemDescriptionText", &PanelRouletteEggInfo::ItemDescriptionText)
        .field("ItemImage", &PanelRouletteEggInfo::ItemImage)
        .method("Hide", &PanelRouletteEggInfo::Hide);
}

void PanelRouletteEggInfo::ShowMarked(const Marked<ShopTemplateActionsMoney>& moneys,
                                      const Marked<ShopTemplateActionsItems>& items) {
    gameObject()->SetActive(true);
    const auto currencies = firstOfEach(moneys, currencyOf);
    const auto things = firstOfEach(items, nameOf);
    // The counter runs on through all four passes below, so the groups follow each other without
    // gaps.
    int filled = 0;
    // Generic because the two lists hold different line types; cell->Set picks its overload by the
    // type of the line.
    auto fill = [&](const auto& group, bool highlighted) {
        for (const auto& [line, marked] : group) {
            if (marked != highlighted) {
                continue;
            }
            PanelRouletteEggInfoTemplate* cell = GetChild(filled);
            if (!cell) {
                // A missing cell ends only this pass, and filled does not move, so the next pass
                // asks for the same index.
                return;
            }
            cell->Set(line);
            ++filled;
        }
    };
    // With two of three currencies and one of two items marked, the marked currencies take cells 0
    // and 1, the marked item cell 2, the other currency cell 3 and the other item cell 4.
    fill(currencies, true);
    fill(things, true);
    fill(currencies, false);
    fill(things, false);
    Finish(filled);
}

void PanelRouletteEggInfo::Show(const std::vector<ShopTemplateActionsMoney>& moneys,
                                const std::vector<ShopTemplateActionsItems>& items) {
    // Unmarked lines: every cell falls in the "other" groups, currencies before items.
    Marked<ShopTemplateActionsMoney> plainMoneys;
    for (const ShopTemplateActionsMoney& line : moneys) {
        plainMoneys.emplace_back(line, false);
    }
    Marked<ShopTemplateActionsItems> plainItems;
    for (const ShopTemplateActionsItems& line : items) {
        plainItems.emplace_back(line, false);
    }
    ShowMarked(plainMoneys, plainItems);
}

void PanelRouletteEggInfo::Finish(int filled) {
    // The number of filled cells is also the index of the first spare one: after three lines,
    // hiding starts at cell 3.
    for (std::size_t i = static_cast<std::size_t>(filled); i < childObject.size(); ++i) {
        if (childObject[i]) {
            childObject[i]->Hide();
        }
    }
    // A filled count above zero means GetChild has returned a cell, so the vector has a front. Its
    // click handler makes the selection.
    if (filled > 0 && childObject.front()) {
        childObject.front()->BtnClick();
    } else {
        // Nothing to show: the detail area must not go on describing the last list's first cell.
        SelectItem(nullptr);
        // SelectItem(nullptr) only darkens the old cell and returns, so the pointer and the
        // details have to be cleared here.
        mySelectItem = nullptr;
        if (ItemNameText) {
            ItemNameText->setText("");
        }
        if (ItemDescriptionText) {
            ItemDescriptionText->setText("");
        }
        if (ItemImage) {
            ItemImage->sprite = nullptr;
        }
    }
    if (panelContentRectTransform) {
        // Back to the top of the list.
        const eng::Vector2 at = panelContentRectTransform->anchoredPosition();
        // Only the vertical offset is reset; x keeps its value.
        panelContentRectTransform->setAnchoredPosition({at.x, 0});
    }
}

void PanelRouletteEggInfo::SelectItem(PanelRouletteEggInfoTemplate* cell) {
    // The previous cell is darkened before the null test, so a null argument clears the highlight
    // and changes nothing else.
    if (mySelectItem) {
        mySelectItem->mySelect(false);
    }
    if (!cell) {
        return;
    }
    mySelectItem = cell;
    if (ItemNameText) {
        ItemNameText->setText(cell->myName);
    }
    if (ItemDescriptionText) {
        ItemDescriptionText->setText(cell->myDescription);
    }
    if (ItemImage) {
        ItemImage->sprite = cell->mySprite;
    }
}

void PanelRouletteEggInfo::Hide() {
    // The cells stay in childObject while hidden, ready for the next list.
    for (const eng::Ref<PanelRouletteEggInfoTemplate>& cell : childObject) {
        if (cell) {
            cell->Hide();
        }
    }
    gameObject()->SetActive(false);
    eng::Resources::UnloadUnusedAssets();
}

PanelRouletteEggInfoTemplate* PanelRouletteEggInfo::GetChild(int index) {
    PanelRouletteEggInfoTemplate* cell =
        TemplateRowAt(childObject, index, panelTemplateRectTransform.get(), panelContentRectTransform.get(),
                      "PanelRouletteEggInfo");
    if (cell) {
        // Set on each fetch, so new and reused cells alike point to this panel before ShowMarked
        // fills them.
        cell->panelEggInfo = this;
    }
    return cell;
}
