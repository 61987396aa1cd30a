#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RecipeTemplate;

namespace Veldrin::Interface::Game::Craft {

class PanelCraftSlotTemplate;

// One page of up to twenty recipe cells, made from the page template for one key of station,
// category and page number, and kept while the window lives.
class PanelCraftPage : public eng::Component {
    ENGINE_COMPONENT(PanelCraftPage)
public:
    static void reflect(eng::Reflector& r);

    bool isFirst = false;
    bool isLast = false;
    std::vector<std::shared_ptr<RecipeTemplate>> selectItems;
    // The page's child at each index, found on first use.
    std::map<std::uint8_t, eng::Ref<PanelCraftSlotTemplate>> childDict;

    // Shown, the detail pane follows whether the page has recipes.
    void SetActive(bool on);
    void SetItem(const std::string& station);
    void SetSelectItem(std::vector<std::shared_ptr<RecipeTemplate>> recipes, bool first, bool last,
                       const std::string& station);
    void UpdateItem();
    bool FindOnPage(const std::string& recipeName) const;
    void SelectOnPage(const std::string& recipeName);

    // Shown: the first cell is selected afresh. Hidden: the icons are let go.
    void OnEnable() override;
    void OnDisable() override;

private:
    PanelCraftSlotTemplate* cell(std::uint8_t index);
    int cellCount() const;
};

}  // namespace Veldrin::Interface::Game::Craft
