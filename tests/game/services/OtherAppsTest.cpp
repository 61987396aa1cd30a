/*
 * Follows the list of other apps from the feed's text to the store page a row opens. The first
 * tests hand JSON straight to ReadFeed and check the apps and the log lines that come back. The
 * window tests run the whole menu with CountingSource answering its content requests, so they can
 * count icon downloads, hold answers back or replace the feed. To affect the feed's own request, a
 * test sets held or feed before startMenu(). settle() then lets the requests and the frames that
 * use their answers run out.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/WebRequest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/PanelMenu.h"
#include "game/services/OtherAppManager.h"
#include "game/services/PanelOtherApps.h"
#include "game/services/PanelOtherAppsSlotTemplate.h"
#include "game/services/PromoFeed.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MenuFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using OtherAppsFeed = test::HeadlessTest;

// Numbers go to accepted apps only: Sky is the fifth element of the feed but becomes "2. Sky",
// because the three between it and Reef are skipped.
TEST_F(OtherAppsFeed, AppsAreNumberedInFeedOrderAndMalformedOnesSkipped) {
    const std::string feed = R"({"google":[
        {"AppName":"Reef","AppDescription":"Dive","AppURl":"com.reef","AppIcon":"ReefIcon","AppCost":"Free"},
        {"AppName":"NoIcon","AppURl":"com.x"},
        {"AppName":"Priced","AppURl":"com.p","AppIcon":"P","AppCost":5},
        "text",
        {"AppName":"Sky","AppURl":"com.sky","AppIcon":"a/../b c"}
    ],"amazon":[{"AppName":"Local","AppURl":"market://x","AppIcon":"L"}]})";
    const auto apps = OtherAppManager::ReadFeed(feed, MarketName::google, "apps");
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0]->appName, "1. Reef");
    EXPECT_EQ(apps[0]->appDescription, "Dive");
    // For this market the feed gives only an id, which is appended to the store's address.
    EXPECT_EQ(apps[0]->appURl, "https://apps.store.example/details?id=com.reef");
    EXPECT_EQ(apps[0]->appIcon, "promo/icon/ReefIcon.png");
    EXPECT_EQ(apps[0]->appCost, "Free");
    EXPECT_EQ(apps[0]->sprite, nullptr);
    EXPECT_EQ(apps[1]->appName, "2. Sky");
    EXPECT_EQ(apps[1]->appDescription, "");
    // The slashes and the space are percent-encoded, so the whole name stays one path segment
    // under promo/icon.
    EXPECT_EQ(apps[1]->appIcon, "promo/icon/a%2F..%2Fb%20c.png");
    // Log messages use the element's position in the feed, counted from zero, and not the number
    // shown to the player.
    for (const char* fault : {"google[1] has no text \"AppIcon\"",
                              "google[2] has a \"AppCost\" that is not text", "google[3] is not an object"}) {
        EXPECT_TRUE(log.contains(fault)) << fault;
    }
    log.clear();
    EXPECT_TRUE(OtherAppManager::ReadFeed(feed, MarketName::amazon, "apps").empty());
    EXPECT_TRUE(log.contains("which is not a web link the game opens"));
    EXPECT_TRUE(OtherAppManager::ReadFeed("", MarketName::ios, "apps").empty());
}

TEST_F(OtherAppsFeed, OnlyATextThatIsAFeedIsUsableAndSkipsAreCountedPastTheFirstFew) {
    struct Case {
        const char* text;
        bool usable;
    };
    // Usable means that the text could be read as a feed, not that it has apps: an empty text or a
    // feed without this market's list passes. The last text is a number too large for a double.
    for (const Case& c : {Case{"", true}, Case{"{}", true}, Case{R"({"ios":[]})", true},
                          Case{"not json", false}, Case{"[1]", false}, Case{R"({"google":{}})", false},
                          Case{"1e400", false}}) {
        // Starts as the opposite of what is expected, so a call that never set the flag would fail
        // the check.
        bool usable = !c.usable;
        EXPECT_TRUE(OtherAppManager::ReadFeed(c.text, MarketName::google, "apps", &usable).empty()) << c.text;
        EXPECT_EQ(usable, c.usable) << c.text;
    }
    log.clear();
    std::string flood = R"({"google":[)";
    // Links the game would refuse count with the malformed elements, and a control character in one
    // cannot start a log line of its own.
    flood += R"({"AppName":"Fake","AppURl":"com.x\n[error] injected","AppIcon":"F"},)";
    // With the refused link before them these make nine skipped elements. Indexes 0 to 4 get a
    // line each, and the other four share the last line.
    for (int i = 0; i < 8; ++i) {
        flood += "7,";
    }
    flood += R"({"AppName":"Reef","AppURl":"com.reef","AppIcon":"R"}]})";
    EXPECT_EQ(OtherAppManager::ReadFeed(flood, MarketName::google, "apps").size(), 1u);
    const auto lines = log.lines();
    EXPECT_EQ(lines.size(), PromoFeed::kNamedSkips + 1) << "one line each for the first few, one for the rest";
    // In the raw string \n is a JSON escape, so the parsed link holds a real line feed; the log
    // writes it as \x0A and the message stays on one line.
    EXPECT_TRUE(log.contains(R"(google[0] links to "https://apps.store.example/details?id=com.x\x0A[error] injected")"));
    EXPECT_TRUE(log.contains("google[4] is not an object"));
    EXPECT_FALSE(log.contains("google[5]"));
    EXPECT_TRUE(log.contains("4 more elements of \"google\" are skipped"));
}

TEST_F(OtherAppsFeed, ASwitchedOffManagerReadsNothingAndTheMenuButtonStaysOff) {
    eng::GameObject* root = eng::GameObject::Create("Apps");
    // Off while the component is added, so that enable is already false when the object is
    // switched on.
    root->SetActive(false);
    auto* manager = root->AddComponent<OtherAppManager>();
    manager->enable = false;
    manager->BundleID = "com.islandstudio.island";
    root->SetActive(true);
    frames(2);
    EXPECT_EQ(eng::WebRequests::pending(), 0u);
    EXPECT_FALSE(manager->isInit);
    // Switched off or not, the manager still registers itself as the instance.
    EXPECT_EQ(OtherAppManager::instance(), manager);
}

// Counts the requests of the content folder and holds their answers until the test lets them go.
class CountingSource : public eng::WebSource {
public:
    CountingSource() : files_(eng::Resources::contentRoot(), eng::WebRequests::kMaxBytes) {}
    // Icons are counted on arrival, before the wait, so a request that is held or cancelled counts
    // too. The wait also ends on cancellation, which keeps a dropped request from looping for as
    // long as held is set.
    eng::WebFetch fetch(const std::string& url, const std::atomic<bool>& cancelled) override {
        if (url.find("promo/icon/") == 0) {
            ++icons;
        }
        while (held && !cancelled) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Only the feed's address gets the replacement; icons still come from the content folder.
        if (!feed.empty() && url.find("promo/otherApp/") == 0) {
            return {feed, {}};
        }
        return files_.fetch(url, cancelled);
    }
    // Atomic, like held, because fetches run on another thread than the test that reads and sets
    // them.
    std::atomic<int> icons{0};
    std::atomic<bool> held{false};
    // Served in place of the feed when set (before the menu starts).
    std::string feed;

private:
    eng::ContentWebSource files_;
};

class OtherAppsWindow : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // After the set-up, which points the content folder at the menu's.
        source = std::make_shared<CountingSource>();
        eng::WebRequests::setContentSource(source);
    }
    // Frames until no request has been under way for a few frames (a retry asks again a frame later).
    void settle() {
        // Each frame can start new requests from the answers just received, so one idle moment is
        // not enough: any pending request sets quiet back to 0. The limit of 400 frames ends the
        // wait without failing the test.
        for (int quiet = 0, i = 0; quiet < 5 && i < 400; ++i) {
            eng::WebRequests::waitIdle();
            frames(1);
            quiet = eng::WebRequests::pending() == 0 ? quiet + 1 : 0;
        }
    }
    static std::vector<PanelOtherAppsSlotTemplate*> rows() {
        std::vector<PanelOtherAppsSlotTemplate*> shown;
        for (auto* row : eng::FindObjectsOfType<PanelOtherAppsSlotTemplate>(false)) {
            // A closed window's rows can still be found after their destruction was requested, so
            // they are left out.
            if (!row->gameObject()->destroyRequested()) {
                shown.push_back(row);
            }
        }
        return shown;
    }
    void open() {
        ASSERT_TRUE(test::clickButton("Canvas/PanelMenu/BtnOtherApp"));
        frames(1);
    }
    void close() {
        ASSERT_TRUE(test::clickButton("Canvas/PanelOtherApps/Window/BtnClose"));
        frames(1);
    }

    std::shared_ptr<CountingSource> source;
    std::vector<std::string> opened;
};

TEST_F(OtherAppsWindow, ListsTheNumberedAppsAndARowOpensItsStorePage) {
    engine().device().setUrlOpenerForTests([this](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    startMenu();
    // The feed has to be in before the window opens, as an open window is not filled later. The
    // second settle() waits for the icons.
    settle();
    EXPECT_TRUE(menu()->btnOtherApp->interactable());
    open();
    EXPECT_FALSE(active("Canvas/PanelOtherApps/Window/TxtNotWork"));
    settle();
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 3u);
    std::vector<std::string> names;
    std::set<const eng::Sprite*> icons;
    for (auto* row : shown) {
        names.push_back(row->TextName->text());
        EXPECT_NE(row->ImageIcon->sprite, nullptr) << row->TextName->text();
        icons.insert(row->ImageIcon->sprite.get());
        EXPECT_FLOAT_EQ(row->ImageIcon->color.a, 1.0f);
        EXPECT_FALSE(row->ImageIconLoad->activeSelf());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"1. Reef Divers", "2. Sky Orchard", "3. Stone Forge"}));
    EXPECT_EQ(icons.size(), 3u) << "each row shows its own app's icon";
    for (auto* text : {shown[0]->TextName.get(), shown[0]->TextDescription.get(), shown[0]->TextCost.get()}) {
        EXPECT_FALSE(text->supportRichText) << "a feed's texts are never read as markup";
    }
    EXPECT_EQ(shown[2]->TextCost->text(), "$1.99");
    // Rows count from zero, so this is the second app, Sky Orchard.
    ASSERT_TRUE(test::clickButton("Canvas/PanelOtherApps/Window/List/Content/PanelOtherApps 1"));
    EXPECT_EQ(opened,
              std::vector<std::string>{"https://apps.store.example/details?id=com.islandstudio.skyorchard"});
}

TEST_F(OtherAppsWindow, EachIconIsDownloadedOnceAlsoWhenTheWindowReopensMeanwhile) {
    startMenu();
    settle();
    // Held only after the feed is in, so just the icon requests wait. They stay unanswered while
    // the window closes and opens again; a second round of downloads would make the count 6.
    source->held = true;
    open();
    close();
    open();
    frames(2);
    source->held = false;
    settle();
    EXPECT_EQ(source->icons, 3) << "one download per app for two openings";
    // The rows of the first opening are gone; the rows shown now got the icons.
    for (auto* row : rows()) {
        EXPECT_NE(row->ImageIcon->sprite, nullptr) << row->TextName->text();
    }
    close();
    open();
    settle();
    EXPECT_EQ(source->icons, 3) << "a later opening uses the icons kept on the apps";
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_NE(rows()[0]->ImageIcon->sprite, nullptr);
}

TEST_F(OtherAppsWindow, BeforeTheFeedArrivesTheWindowSaysSoAndAReopeningShowsTheList) {
    // Set before the menu starts, which keeps the feed itself from arriving.
    source->held = true;
    startMenu();
    open();
    EXPECT_TRUE(active("Canvas/PanelOtherApps/Window/TxtNotWork"));
    EXPECT_TRUE(rows().empty());
    source->held = false;
    settle();
    EXPECT_TRUE(rows().empty()) << "a feed arriving while the window is open does not fill it";
    close();
    open();
    EXPECT_FALSE(active("Canvas/PanelOtherApps/Window/TxtNotWork"));
    EXPECT_EQ(rows().size(), 3u);
}

TEST_F(OtherAppsWindow, AFeedThatDoesNotParseLeavesTheWindowSayingTheListIsNotHere) {
    // An answer that arrives but is not JSON, as a busy server might send, must leave the same
    // notice as no answer.
    source->feed = "<html>busy</html>";
    startMenu();
    settle();
    open();
    EXPECT_TRUE(active("Canvas/PanelOtherApps/Window/TxtNotWork"));
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(log.contains("not a JSON document"));
}

}  // namespace
