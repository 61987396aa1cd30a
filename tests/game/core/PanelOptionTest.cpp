#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/ClickSound.h"
#include "game/core/MApplication.h"
#include "game/core/MenuSound.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/MySound.h"
#include "game/core/NISTDate.h"
#include "game/core/PanelOption.h"
#include "game/core/WorldEvents.h"
#include "game/services/DevToDevAnalytics.h"
#include "tests/engine/ui/UiBuild.h"
#include "tests/support/RecordingAnalyticsOutlet.h"
#include "tests/support/UiDriver.h"

namespace {

using Slot = eng::Ref<MySound> MenuSound::*;

constexpr const char* kTabs[] = {"Player", "Bag",      "Pet",    "Craft", "Shop",
                                 "Map",    "Settings", "Offers", "News",  "Roulette"};

// The menu's template and the menu and click sounds of the real content, on a 1280 x 720 canvas, with
// network time known unless a test says otherwise.
class PanelOptionTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        MApplication::instance();  // made at start-up, as the logo scene does
        DevToDevAnalytics::SetOutlet(analytics);
        MyNetworkTime::useForTests(plat::DateTime(2026, 12, 18, 12, 0, 0, 0, plat::DateTimeKind::Local));
        test::addSyntheticEventSystem();
        canvas = uitest::canvas(engine(), "Canvas", 1280, 720);
        ASSERT_NE(eng::Instantiate("prefabs/sounds/MenuSound"), nullptr);
        ASSERT_NE(eng::Instantiate("prefabs/sounds/ClickSound"), nullptr);
        eng::GameObject* made = eng::Instantiate("prefabs/ui/PanelOption", canvas->transform());
        ASSERT_NE(made, nullptr);
        root = made;
        menu = made->GetComponent<PanelOption>();
        menu->Init();
        // A footstep of the world, playing when the menu opens.
        eng::GameObject* step = eng::GameObject::Create("Footstep");
        auto* source = step->AddComponent<eng::AudioSource>();
        source->setPlayOnAwake(false);
        source->setClip(menuSound(&MenuSound::sndBagOpen)->clip());
        source->setLoop(true);
        footstep = step->AddComponent<MySound>();
        footstep->play();
    }
    void TearDown() override {
        DevToDevAnalytics::SetOutlet(nullptr);
        test::HeadlessTest::TearDown();
    }

    static MySound* menuSound(Slot slot) { return (MenuSound::instance()->*slot).get(); }
    // The menu sound that is sounding now, found through what reached OpenAL.
    static std::optional<std::string> soundingMenuSound() {
        std::optional<std::string> found;
        for (const eng::Ref<MySound>& s : MySound::sounds()) {
            if (s && s->isGuiSound && s->audio()->soundingVoices() > 0) {
                EXPECT_FALSE(found) << "two menu sounds: " << *found << " and " << s->gameObject()->name();
                found = s->gameObject()->name();
            }
        }
        return found;
    }
    static void silence() {
        for (const eng::Ref<MySound>& s : MySound::sounds()) {
            if (s && s->isGuiSound) {
                s->stop();
            }
        }
    }
    // The indices of the pages and of the highlights shown now.
    std::vector<int> shown(const std::vector<eng::Ref<eng::GameObject>>& list) const {
        std::vector<int> out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] && list[i]->activeSelf()) {
                out.push_back(static_cast<int>(i));
            }
        }
        return out;
    }
    std::string tab(int i) const { return root->path() + "/TogglesMenu/Tab" + kTabs[i]; }
    bool clickTab(int i) { return test::clickButton(tab(i)); }
    std::vector<std::string> sent() const { return analytics->names(); }

    std::shared_ptr<test::RecordingAnalyticsOutlet> analytics =
        std::make_shared<test::RecordingAnalyticsOutlet>();
    eng::GameObject* canvas = nullptr;
    eng::GameObject* root = nullptr;
    PanelOption* menu = nullptr;
    MySound* footstep = nullptr;
};

// The tab table: clicked by path, each tab shows its page and highlight (tabs 7 to 9 change neither),
// plays its sound and reports what it reports, and the game stays paused as a full-screen menu. The
// roulette's and the news' tabs open their own windows, which this menu alone lacks.
TEST_F(PanelOptionTest, ClickingThroughTheTabsFollowsTheTabTable) {
    eng::Transform* shopButton = root->transform()->Find(std::string("TogglesMenu/Tab") + kTabs[4]);
    ASSERT_NE(shopButton, nullptr);
    EXPECT_TRUE(shopButton->gameObject()->activeSelf()) << "the shop is there";
    eng::Transform* offersButton = root->transform()->Find(std::string("TogglesMenu/Tab") + kTabs[7]);
    ASSERT_NE(offersButton, nullptr);
    EXPECT_TRUE(offersButton->gameObject()->activeSelf()) << "the offers are there";
    eng::Transform* rouletteButton = root->transform()->Find(std::string("TogglesMenu/Tab") + kTabs[9]);
    ASSERT_NE(rouletteButton, nullptr);
    EXPECT_TRUE(rouletteButton->gameObject()->activeSelf()) << "the roulette is there";
    eng::Transform* newsButton = root->transform()->Find(std::string("TogglesMenu/Tab") + kTabs[8]);
    ASSERT_NE(newsButton, nullptr);
    EXPECT_TRUE(newsButton->gameObject()->activeSelf()) << "the news are there";
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(footstep->isPlaying());
    menu->ShowGroup(OptionTabs::Player);
    ASSERT_TRUE(root->activeSelf());
    EXPECT_TRUE(MApplication::pause());
    EXPECT_TRUE(MApplication::fullMenu());
    EXPECT_FALSE(footstep->isPlaying()) << "the world's sounds pause with the game";
    EXPECT_EQ(shown(menu->panelGroup), (std::vector<int>{0}));
    ASSERT_EQ(menu->panelGroup.size(), 7u);
    ASSERT_EQ(menu->GroupBack.size(), 10u);

    struct Row {
        int tab;
        int page;  // page and highlight shown after the click
        const char* sound;
        std::vector<std::string> reported;
    };
    const Row rows[] = {
        {1, 1, "BagOpen", {}},
        {2, 2, "DinoShopOpen", {}},
        // The craft window shows its first recipe as it opens.
        {3, 3, "CraftOpen", {"CRAFT_RECIPE_VIEWED", "CRAFT_PAGE_OPEN"}},
        // The shop opens on its item tab, whose detail panel reports the entry it shows.
        {4, 4, "ShopOpen", {"SHOP_PACK_VIEW", "SHOP_PAGE_VIEW"}},
        // Leaving the shop reports the exit of the tab it showed.
        {5, 5, "BagOpen", {"SHOP_PAGE_EXIT"}},
        {6, 6, "BagOpen", {}},
        {0, 0, "BagOpen", {}},
        {7, 0, "BagOpen", {}},
        {8, 0, "BagOpen", {"NEWS_VIEWED"}},
        {9, 0, "BagOpen", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(kTabs[row.tab]);
        silence();
        analytics->events.clear();
        ASSERT_TRUE(clickTab(row.tab));
        EXPECT_EQ(shown(menu->panelGroup), (std::vector<int>{row.page}));
        EXPECT_EQ(shown(menu->GroupBack), (std::vector<int>{row.page}));
        EXPECT_EQ(soundingMenuSound(), row.sound);
        EXPECT_EQ(sent(), row.reported);
        EXPECT_TRUE(root->activeSelf());
        EXPECT_TRUE(MApplication::pause());
        EXPECT_TRUE(MApplication::fullMenu());
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.0f);
    }
    EXPECT_TRUE(log.contains("The offer window is not in the loaded scenes"));

    // Values outside the tabs change nothing.
    silence();
    for (int bad : {-1, 10, 99}) {
        menu->ChangeToggle(bad);
    }
    EXPECT_EQ(shown(menu->panelGroup), (std::vector<int>{0}));
    EXPECT_EQ(soundingMenuSound(), std::nullopt);

    // The close button: hidden, resumed, the bag-close sound, and the footstep plays again.
    silence();
    ASSERT_TRUE(test::clickButton(root->path() + "/CloseButton"));
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(MApplication::pause());
    EXPECT_FALSE(MApplication::fullMenu());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(soundingMenuSound(), "BagClose");
    EXPECT_TRUE(footstep->isPlaying());
}

TEST_F(PanelOptionTest, ShowGroupBagWhileOnCraftSwapsPageAndHighlightAndStaysPaused) {
    menu->ShowGroup(OptionTabs::Craft);
    EXPECT_EQ(shown(menu->panelGroup), (std::vector<int>{3}));
    menu->ShowGroup(OptionTabs::Bag);
    EXPECT_EQ(shown(menu->panelGroup), (std::vector<int>{1}));
    EXPECT_EQ(shown(menu->GroupBack), (std::vector<int>{1}));
    EXPECT_TRUE(MApplication::pause());
    ASSERT_TRUE(clickTab(1)) << "the same tab again keeps it";
    EXPECT_EQ(shown(menu->panelGroup), (std::vector<int>{1}));
}

TEST_F(PanelOptionTest, ACraftStationOpensTheCraftTabAndCloseClearsItAndResumes) {
    WorldEvents::OpenCraftPlace("Firecamp");
    ASSERT_TRUE(root->activeSelf());
    EXPECT_EQ(shown(menu->panelGroup), (std::vector<int>{3}));
    EXPECT_EQ(menu->craftPlace(), "Firecamp");
    EXPECT_EQ(soundingMenuSound(), "CraftOpen");
    // The craft window at a station hides the tab row and shows its header.
    menu->TogglesMenu->SetActive(false);
    menu->PlaceHeader->SetActive(true);

    menu->Close();
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(menu->craftPlace().empty());
    EXPECT_FALSE(MApplication::pause());
    EXPECT_FALSE(MApplication::fullMenu());
    EXPECT_TRUE(menu->TogglesMenu->activeSelf());
    EXPECT_FALSE(menu->PlaceHeader->activeSelf());

    // HideForce and a deactivation of the menu's object close it the same way.
    menu->Show();
    menu->HideForce();
    EXPECT_FALSE(MApplication::pause());
    menu->Show();
    root->SetActive(false);
    EXPECT_FALSE(MApplication::fullMenu());
}

TEST_F(PanelOptionTest, OffersWithoutNetworkTimeOpenTheMenuButNothingElse) {
    MyNetworkTime::useForTests(NISTDate::UTC_TIME);
    silence();
    menu->ShowGroup(OptionTabs::Offers);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(MApplication::pause());
    EXPECT_EQ(soundingMenuSound(), std::nullopt);
    EXPECT_TRUE(shown(menu->panelGroup).empty());
    EXPECT_FALSE(log.contains("offer window"));
}

TEST_F(PanelOptionTest, TheShopButtonReportsTheShopPageView) {
    menu->Show();
    analytics->events.clear();
    menu->OnButtonShopClick();
    EXPECT_EQ(shown(menu->panelGroup), (std::vector<int>{4}));
    // After the item tab's own view of the entry it opens on.
    ASSERT_EQ(analytics->events.size(), 2u);
    EXPECT_EQ(analytics->events[0].name, "SHOP_PACK_VIEW");
    EXPECT_EQ(analytics->events[1].name, "SHOP_PAGE_VIEW");
    EXPECT_EQ(analytics->events[1].parameters, (plat::AnalyticsParameters{{"from", "MENU"}}));
}

TEST_F(PanelOptionTest, TheMenuTornDownAfterItsSoundsDoesNothingButSaySo) {
    menu->Show();
    eng::Destroy(MenuSound::instance()->gameObject());
    frames(1);
    log.clear();
    menu->Hide();
    EXPECT_FALSE(MApplication::pause());
    EXPECT_TRUE(log.contains("MenuSound.BagClose: not in the loaded scenes"));
}

}  // namespace
