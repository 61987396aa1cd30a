#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RecipeTemplate;

namespace Veldrin::Interface::Game::Craft {

class PanelCraftPage;

// The page area of the craft window: every page made so far, by key (station + category + page
// number, "Weapon0", "TanneryClothes1"), one of them shown.
class PanelCraftRecipe : public eng::Component {
    ENGINE_COMPONENT(PanelCraftRecipe)
public:
    static void reflect(eng::Reflector& r);

    static constexpr std::uint8_t ITEM_ON_PAGE = 20;

    eng::Ref<PanelCraftPage> panelCraftPageTemplate;
    bool isFirst = false;
    bool isLast = false;
    std::map<std::string, eng::Ref<PanelCraftPage>> dict;
    std::string craft_place;
    std::string selectType;
    std::uint8_t page = 0;
    std::string key;

    static std::string Key(const std::string& station, const std::string& category, std::uint8_t page);

    void ShowItems(const std::string& station, const std::string& category, std::uint8_t page);
    void ShowPage();
    bool FindOnPage(const std::string& station, const std::string& category, std::uint8_t page,
                    const std::string& recipeName);
    void SelectOnPage(const std::string& recipeName);
    void UpdatePage();

private:
    PanelCraftPage* pageFor(const std::string& station, const std::string& category, std::uint8_t page);
    PanelCraftPage* CreateNewPage(const std::string& station, const std::string& category, std::uint8_t page,
                                  const std::string& key);
    // The recipes of the list; a recipe whose product is not defined is left out, and each fault of a
    // recipe is logged once while the window lives.
    std::vector<std::shared_ptr<RecipeTemplate>> recipeList(const std::string& station,
                                                            const std::string& category);
    void checkRecipe(const RecipeTemplate& recipe);

    std::set<std::string> reported_;
};

}  // namespace Veldrin::Interface::Game::Craft
