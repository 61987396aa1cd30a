/*
 * Creates windows from code, without the parts their content would normally supply, and reads the
 * log for the warning each should give. The same windows are then built from the shipped prefabs,
 * where no such warning may appear. Both tests step the engine before looking, so that the
 * components have had a chance to run.
 */
#include "game/core/MissingParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/player/PanelInventory.h"
#include "game/player/SlidersController.h"
#include "game/world/PanelCraft.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

using Veldrin::Interface::Game::Craft::PanelCraft;
using Veldrin::Interface::Game::Inventory::PanelInventory;

class MissingPartsTest : public test::PlayerTest {
protected:
    // The space and quote after the type keep a longer type name with the same beginning from
    // being counted.
    int warningsAbout(const std::string& type) const {
        const std::vector<eng::Log::Line> lines = log.lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const eng::Log::Line& line) {
            return line.level == eng::Log::Level::Warning && line.text.starts_with(type + " \"") &&
                   line.text.find("its content sets no") != std::string::npos;
        }));
    }
    // Returns the first line about the type, whatever its level, or an empty string. A search in
    // the empty string finds nothing, so a missing warning fails the check.
    std::string warningAbout(const std::string& type) const {
        for (const eng::Log::Line& line : log.lines()) {
            if (line.text.starts_with(type + " \"")) {
                return line.text;
            }
        }
        return {};
    }

    eng::Log::Capture log;
};

// A window whose content leaves out the parts it cannot work without says so once, naming them, and
// goes on showing what it can.
TEST_F(MissingPartsTest, AWindowWithoutItsGridPaneOrBarsNamesThemOnce) {
    auto* bag = eng::GameObject::Create("PageBag")->AddComponent<PanelInventory>();
    // Shown twice so that a warning given on each call would be counted as 2.
    bag->ShowPage(0);
    bag->ShowPage(0);
    eng::GameObject::Create("PageCraft")->AddComponent<PanelCraft>();
    eng::GameObject::Create("PanelStatus")->AddComponent<SlidersController>();
    step(0.1f);

    EXPECT_EQ(warningsAbout("PanelInventory"), 1);
    // The names are matched as one string, so their order and the comma between them matter as
    // well.
    EXPECT_NE(warningAbout("PanelInventory").find("panelContentRectTransform, panelTemplateRectTransform"),
              std::string::npos)
        << warningAbout("PanelInventory");
    EXPECT_EQ(warningsAbout("PanelCraft"), 1);
    EXPECT_NE(warningAbout("PanelCraft").find("craftRecipe, craftRecipeInfo, craftIngredients"),
              std::string::npos)
        << warningAbout("PanelCraft");
    EXPECT_EQ(warningsAbout("SlidersController"), 1);
    EXPECT_NE(warningAbout("SlidersController").find("HPBar, FoodBar"), std::string::npos)
        << warningAbout("SlidersController");
}

// The shipped templates supply every part.
TEST_F(MissingPartsTest, TheShippedWindowsMissNothing) {
    // The prefabs are interface parts, so they are placed under a canvas.
    eng::GameObject* canvas = eng::GameObject::Create("Canvas");
    canvas->AddComponent<eng::Canvas>();
    for (const char* path : {"prefabs/ui/PanelOption", "prefabs/ui/HudStatus"}) {
        SCOPED_TRACE(path);
        EXPECT_NE(eng::Instantiate(path, canvas->transform()), nullptr);
    }
    step(0.1f);
    // On a failure the message shows the warning itself, which names the part left out.
    for (const char* type : {"PanelInventory", "PanelCraft", "SlidersController"}) {
        EXPECT_EQ(warningsAbout(type), 0) << warningAbout(type);
    }
}

}  // namespace
