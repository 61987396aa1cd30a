/*
 * Checks that the in-game menu's gold and sapphire counters follow the balance, fit their place in
 * the layout, and share their coin picture with other screens. The first fixture starts a new game
 * and opens the menu, after which tests change Balance and read the labels back through row() and
 * amount(). The layout test compares world rectangles at two window sizes. The icon test needs no
 * running game, so it uses a plain headless fixture and compares files and sprite paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/core/BalanceWindow.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneOption.h"
#include "platform/text/Numbers.h"
#include "tests/support/NewGameFixture.h"

namespace {

constexpr const char* kMenu = "OptionMenu/PanelOption";

// Corners are cut to whole numbers for failure messages only: 12.9 prints as 12. Two rectangles
// that overlap by less than a unit can therefore look as if they merely touch.
std::string describe(const eng::Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.xMin())) + "," +
           std::to_string(static_cast<int>(r.yMin())) + ")-(" + std::to_string(static_cast<int>(r.xMax())) +
           "," + std::to_string(static_cast<int>(r.yMax())) + ")";
}

// Reads the RectTransform without a null check, so it must be given a UI object.
eng::Rect rectOf(const eng::GameObject& object) {
    return object.GetComponent<eng::RectTransform>()->worldRect();
}

// Binary mode keeps the bytes unaltered on platforms that translate line endings. A file that
// cannot be opened gives an empty string, which is why the caller rejects an empty result before
// comparing.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A new game with the in-game menu open on its Shop tab.
class WalletCountersTest : public test::NewGameTest {
protected:
    void SetUp() override {
        test::NewGameTest::SetUp();
        startNewGame();
        // A fatal assertion inside startNewGame() leaves only that function, so without this check
        // the set-up would go on to use a scene that may not be there.
        if (HasFatalFailure()) {
            return;
        }
        SceneOption::instance->panelOption->ShowGroup(OptionTabs::Shop);
        frames(1);
    }
    static eng::GameObject* row(const char* currency) {
        return eng::GameObject::Find(std::string(kMenu) + "/Wallet/" + currency);
    }
    static std::string amount(const char* currency) {
        const eng::GameObject* r = row(currency);
        const eng::Transform* label = r ? r->transform()->Find("Amount") : nullptr;
        const auto* text = label ? label->gameObject()->GetComponent<eng::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
};

TEST_F(WalletCountersTest, TheMenuShowsTheWalletAndFollowsEachCurrencyOnItsOwn) {
    for (const char* currency : {"Gold", "Sapphire"}) {
        const eng::GameObject* counter = row(currency);
        ASSERT_NE(counter, nullptr) << currency;
        EXPECT_TRUE(counter->activeInHierarchy()) << currency;
        const auto* image = counter->transform()->Find("Icon")->gameObject()->GetComponent<eng::Image>();
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->sprite, nullptr) << currency << " shows its currency's icon";
        EXPECT_EQ(image->sprite->path(),
                  std::string(currency) == "Gold" ? "UI/Shop/coin" : "UI/Shop/sapphire");
    }
    // No frame runs between a balance change and the read, so the labels must be updated by the
    // change itself.
    Balance::Set(Currency::GOLD, 120);
    Balance::Set(Currency::SAPPHIRE, 7);
    EXPECT_EQ(amount("Gold"), "120");
    EXPECT_EQ(amount("Sapphire"), "7");

    // 120 - 20.5 = 99.5. The expected text goes through the number formatter so that the fraction
    // is compared in the game's own notation, and the sapphire label must not move.
    Balance::Add(Currency::GOLD, -20.5f);
    EXPECT_EQ(amount("Gold"), plat::formatFloat(99.5f));
    EXPECT_EQ(amount("Sapphire"), "7");
    Balance::Add(Currency::SAPPHIRE, 25);
    EXPECT_EQ(amount("Sapphire"), "32");

    // Changed while the menu is closed: shown again as it opens.
    SceneOption::instance->panelOption->Hide();
    frames(1);
    Balance::Set(Currency::GOLD, 4000);
    // Reopened on another tab than in the set-up, which also shows that the counters belong to the
    // menu and not to the Shop page.
    SceneOption::instance->panelOption->ShowGroup(OptionTabs::Bag);
    frames(1);
    EXPECT_EQ(amount("Gold"), "4000");
}

// The counters sit in the menu's header, clear of the tabs, the close button, the station header and
// the pages, at the wide screen and at a narrow window.
TEST_F(WalletCountersTest, TheCountersOverlapNothingOfTheMenuAtAWideOrANarrowWindow) {
    eng::GameObject* menu = eng::GameObject::Find(kMenu);
    ASSERT_NE(menu, nullptr);
    // Long amounts, six and five digits, make the width check below meaningful.
    Balance::Set(Currency::GOLD, 999999);
    Balance::Set(Currency::SAPPHIRE, 99999);
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{960, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine().device().setScreenSize(width, height);
        // Gives the layout time to follow the new screen size before rectangles are read.
        frames(2);
        std::vector<const eng::GameObject*> others;
        const eng::Transform* tabs = menu->transform()->Find("TogglesMenu");
        for (int i = 0; i < tabs->childCount(); ++i) {
            // Hidden tabs are left out, since overlapping one of them would not be visible.
            if (tabs->GetChild(i)->gameObject()->activeSelf()) {
                others.push_back(tabs->GetChild(i)->gameObject());
            }
        }
        for (const char* path : {"CloseButton", "PlaceHeader", "Pages"}) {
            others.push_back(menu->transform()->Find(path)->gameObject());
        }
        const eng::Rect screen(0, 0, static_cast<float>(width), static_cast<float>(height));
        for (const char* currency : {"Gold", "Sapphire"}) {
            const eng::GameObject* counter = row(currency);
            ASSERT_NE(counter, nullptr);
            const eng::Rect r = rectOf(*counter);
            // The bounds are inclusive: a counter flush with the screen's edge passes.
            EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= screen.xMax() &&
                        r.yMax() <= screen.yMax())
                << currency << " " << describe(r) << " leaves the screen";
            const auto* text = counter->transform()->Find("Amount")->gameObject()->GetComponent<eng::Text>();
            // Measured against the label's own rectangle, so an amount can fail here even though
            // the counter as a whole is on the screen.
            EXPECT_LE(text->preferredWidth(), text->rectTransform()->rect().width)
                << currency << " " << text->text() << " is wider than its counter";
            for (const eng::GameObject* other : others) {
                EXPECT_FALSE(r.overlaps(rectOf(*other))) << currency << " " << describe(r) << " overlaps "
                                                         << other->path() << " " << describe(rectOf(*other));
            }
        }
    }
}

// Gold shows one picture wherever it is priced or paid: the counters, the shop's prices and cards, the
// reward panel (both by the currency's "icon/" name) and the craft window's buy pop-up.
class WalletIcons : public test::HeadlessTest {};

TEST_F(WalletIcons, GoldHasOnePictureEverywhere) {
    const std::filesystem::path content = eng::Resources::contentRoot();
    const std::string coin = bytesOf(content / "UI/Shop/coin.png");
    ASSERT_FALSE(coin.empty());
    // The two files must be identical byte for byte, so a new coin picture has to be put in both
    // places.
    EXPECT_EQ(bytesOf(content / "icon/GOLD.png"), coin);
    // Gives the pop-up a scene to be created in, as this fixture loads none.
    engine().scenes().CreateScene("Main");
    eng::GameObject* popup = eng::Instantiate("prefabs/ui/craft/PanelCraftBuyItem");
    ASSERT_NE(popup, nullptr);
    const eng::Transform* icon = popup->transform()->Find("Box/Coin");
    ASSERT_NE(icon, nullptr);
    const auto* image = icon->gameObject()->GetComponent<eng::Image>();
    ASSERT_TRUE(image && image->sprite);
    // The path is compared here instead of the bytes: the pop-up must use the shop's own sprite,
    // not a copy of it.
    EXPECT_EQ(image->sprite->path(), "UI/Shop/coin");
}

}  // namespace
