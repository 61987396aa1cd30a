/*
 * Tests the cross-promotion banners on three levels: feed text read directly, loading from a local
 * HTTP server, and the shipped menu. A feed gives the manager its banners with picture and store
 * links; a loader then fetches a picture, shows it and steps on to its next scene. The server
 * fixture writes the server's address into a copy of the build settings before the engine starts.
 * It also counts scene loads, opened links and feed errors, which show that a good or failed feed
 * moves the game on exactly once or is reported exactly once.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/WebRequest.h"
#include "engine/math/Random.h"
#include "engine/ui/Graphic.h"
#include "game/core/Events.h"
#include "game/core/QvEvents.h"
#include "game/services/BannerLoader.h"
#include "game/services/BannerLoaderMenu.h"
#include "game/services/BannerManager.h"
#include "game/services/CrossPromo.h"
#include "platform/net/HttpWebSource.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MenuFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using Banners = test::HeadlessTest;

// Returns the file's whole content with its line breaks; a file that cannot be opened gives an
// empty string and no error.
std::string readShipped(const std::string& relative) {
    std::ifstream in(std::string(ISLAND_SOURCE_DIR) + "/content/" + relative);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct FeedCase {
    const char* name;
    MarketName market;
    const char* feed;
    std::vector<std::pair<std::string, std::string>> banners;  // picture, link
    // Matched as part of a log line. In the malformed case the positions count every element,
    // dropped ones too: the number 7 is [0], the entry without a name [1], the empty name [2] and
    // the numeric link [3], so only K at [4] is kept.
    const char* warning;                                       // empty: none
};

TEST_F(Banners, TheFeedKeepsWellFormedBannersWithWebLinksInOrder) {
    // The market decides how AppURl is used. For google it is the id at the end of a store
    // address, for ios a path below one, and for amazon the whole link, so the entry there that is
    // not a web link is dropped. A name is percent-encoded into the picture path: its slashes
    // become %2F and cannot lead into another folder. A missing section is quietly empty, while
    // one of the wrong type is logged.
    const FeedCase cases[] = {
        {"google",
         MarketName::google,
         R"({"google":[{"AppName":"A","AppURl":"com.a"},{"AppName":"B","AppURl":"com.b"}]})",
         {{"promo/banners/google/A.png", "https://apps.store.example/details?id=com.a"},
          {"promo/banners/google/B.png", "https://apps.store.example/details?id=com.b"}},
         ""},
        {"ios",
         MarketName::ios,
         R"({"google":[{"AppName":"A","AppURl":"a"}],"ios":[{"AppName":"C","AppURl":"c/id1"}]})",
         {{"promo/banners/ios/C.png", "https://apps.ios-store.example/ru/app/c/id1"}},
         ""},
        {"amazon needs whole web links",
         MarketName::amazon,
         R"J({"amazon":[{"AppName":"A","AppURl":"javascript:alert(1)"},{"AppName":"B","AppURl":"https://m.example/dp/B"}]})J",
         {{"promo/banners/amazon/B.png", "https://m.example/dp/B"}},
         "which is not a web link the game opens"},
        {"malformed elements",
         MarketName::google,
         R"({"google":[7,{"AppURl":"x"},{"AppName":"","AppURl":"x"},{"AppName":"N","AppURl":3},{"AppName":"K","AppURl":"k"}]})",
         {{"promo/banners/google/K.png", "https://apps.store.example/details?id=k"}},
         "google[3] has no text \"AppURl\""},
        {"the name stays one file name",
         MarketName::google,
         R"({"google":[{"AppName":"../../x y","AppURl":"z"}]})",
         {{"promo/banners/google/..%2F..%2Fx%20y.png", "https://apps.store.example/details?id=z"}},
         ""},
        {"no section for the market", MarketName::google, R"({"ios":[]})", {}, ""},
        {"section not an array", MarketName::google, R"({"google":{"AppName":"A"}})", {}, "is not an array"},
        {"not JSON", MarketName::google, R"({"google":[{"AppName":"A",)", {}, "not a JSON document"},
        {"not an object", MarketName::google, R"([1,2])", {}, "not a JSON object"},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a warning from an earlier feed cannot satisfy a later one.
        log.clear();
        const auto banners = BannerManager::ReadFeed(c.feed, c.market, "feed");
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& banner : banners) {
            got.emplace_back(banner->imageURL, banner->bannerURL);
            // Reading a feed only builds the banners; no picture is being loaded yet.
            EXPECT_FALSE(banner->IsLoading);
        }
        EXPECT_EQ(got, c.banners);
        if (std::string(c.warning).empty()) {
            // A case without a warning must log nothing at all, not merely lack one particular
            // message.
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_TRUE(log.contains(c.warning));
        }
    }
}

TEST_F(Banners, EachStartShowsEachBannerWithAboutEqualChance) {
    BannerManager* manager = eng::GameObject::Create("Banners")->AddComponent<BannerManager>();
    manager->Banners = BannerManager::ReadFeed(readShipped("promo/config/com.islandstudio.island.txt"),
                                               MarketName::google, "shipped");
    ASSERT_EQ(manager->Banners.size(), 3u);
    int counts[3] = {0, 0, 0};
    // One pick a start: each start comes with a random source of its own.
    for (int i = 0; i < 3000; ++i) {
        eng::Random::setSeed(static_cast<std::uint32_t>(i));
        const auto banner = manager->GetBanner();
        // The second call sees the same random state only if the first one did not advance it. A
        // pick that used up a draw would often return another banner here.
        EXPECT_EQ(manager->GetBanner(), banner) << "a pick leaves the game's draws alone";
        for (int b = 0; b < 3; ++b) {
            counts[b] += banner == manager->Banners[static_cast<std::size_t>(b)] ? 1 : 0;
        }
    }
    for (int count : counts) {
        // 3000 picks over 3 banners give 1000 each on average, with a standard deviation of about
        // 26, so 120 allows more than four of them. The seeds are fixed, so each run gives the
        // same counts.
        EXPECT_NEAR(count, 1000, 120);
    }
    // With no banners to choose from, the pick must be null and not an index into an empty list.
    manager->Banners.clear();
    EXPECT_EQ(manager->GetBanner(), nullptr);
}

TEST_F(Banners, ASecondManagerOrCrossPromotionCanvasDestroysItsOwnObject) {
    eng::GameObject::Create("First")->AddComponent<BannerManager>();
    eng::GameObject::Create("Second")->AddComponent<BannerManager>();
    eng::GameObject::Create("FirstPromo")->AddComponent<CrossPromo>();
    eng::GameObject::Create("SecondPromo")->AddComponent<CrossPromo>();
    // The extra objects disappear only once a frame has run; each first one must outlive its
    // duplicate.
    frames(1);
    EXPECT_NE(eng::GameObject::Find("First"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("Second"), nullptr);
    EXPECT_NE(eng::GameObject::Find("FirstPromo"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("SecondPromo"), nullptr);
}

// The content server on loopback, named by the build's ServerURL setting, and a banner loader over it.
class BannerServer : public test::HeadlessTest {
protected:
    // This work is in the constructor because the content folder has to be complete before the
    // base SetUp() starts the engine on it.
    BannerServer() {
        // The settings file is left out of the links so that a real file can be written in its
        // place; writing through a link would change the shipped one.
        content_.linkContentWithout("data", "build_settings.xml");
        std::string settings = readShipped("data/build_settings.xml");
        const std::string empty = "<ServerURL></ServerURL>";
        // The empty element must be in the shipped file: if find() misses, replace() throws and
        // the test stops before running without the server.
        settings.replace(settings.find(empty), empty.size(), "<ServerURL>" + server.url() + "</ServerURL>");
        content_.write("data/build_settings.xml", settings);
        // A scene of the test's own to step on to, beside links to the shipped ones (never written through).
        namespace fs = std::filesystem;
        const fs::path scenes = content_.path() / "scenes";
        const fs::path shipped = fs::read_symlink(scenes);
        // Removes the link and not the folder it leads to, which is why the target is read first.
        // A real folder with one link for each scene takes its place, so the extra scene is
        // written only there.
        fs::remove(scenes);
        fs::create_directories(scenes);
        for (const auto& entry : fs::directory_iterator(shipped)) {
            fs::create_symlink(entry.path(), scenes / entry.path().filename());
        }
        content_.write("scenes/PromoNext.xml", "<scene/>");
    }
    std::optional<std::filesystem::path> contentDir() const override { return content_.path(); }

    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(server.running()) << server.failure();
        plat::HttpWebSource::Limits limits;
        // A short total limit makes an answer that never finishes fail in under a second.
        limits.totalTimeout = std::chrono::milliseconds(800);
        eng::WebRequests::setWebSource(std::make_shared<plat::HttpWebSource>(limits));
        engine().scenes().sceneLoaded.add([this](eng::Scene& scene, eng::LoadSceneMode) {
            // Other scenes may load as well; only arrivals at the next scene tell whether a loader
            // stepped on.
            if (scene.name() == "PromoNext") {
                ++nextLoads;
            }
        });
        // Records the link and reports success, so no browser opens during a test.
        engine().device().setUrlOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Events::instance().AddListener(this, &BannerServer::OnBannerError);
    }
    void TearDown() override {
        // The event hub is shared and outlives the fixture, so a listener left behind would point
        // to a destroyed object.
        Events::instance().RemoveListener(this, &BannerServer::OnBannerError);
        HeadlessTest::TearDown();
    }
    void OnBannerError(EventsBannerError&) { ++feedErrors; }

    // A manager and a loader as a scene would hold them (fields set before they wake).
    BannerLoader* makeLoader(const std::string& bundle) {
        eng::GameObject* root = eng::GameObject::Create("Promo");
        root->SetActive(false);
        manager = root->AddComponent<BannerManager>();
        manager->BundleID = bundle;
        eng::GameObject* panel = eng::GameObject::Create("PanelBanner");
        panel->transform()->SetParent(root->transform(), false);
        eng::GameObject* image = eng::GameObject::Create("ImageBannerSmall");
        image->transform()->SetParent(panel->transform(), false);
        BannerLoader* loader = root->AddComponent<BannerLoader>();
        loader->bannerManager = manager;
        loader->PanelBanner = panel;
        loader->ImageBannerSmall = image->AddComponent<eng::Image>();
        loader->nextScene = "PromoNext";
        // Manager and loader wake here together, with the bundle name, the picture and the next
        // scene already in place.
        root->SetActive(true);
        return loader;
    }
    // Frames until no request has been under way for a few frames (a retry asks again a frame later).
    void settle() {
        // The count of quiet frames falls back to 0 whenever a request is under way, so the gap
        // between two tries does not end the wait. The limit of 400 frames ends it even if
        // requests never stop, and the test's own checks then decide.
        for (int quiet = 0, i = 0; quiet < 5 && i < 400; ++i) {
            eng::WebRequests::waitIdle();
            frames(1);
            quiet = eng::WebRequests::pending() == 0 ? quiet + 1 : 0;
        }
    }
    std::vector<std::string> pictureRequests() const {
        std::vector<std::string> pictures;
        for (const std::string& path : server.requests()) {
            // Leaves out the request for the feed itself, so the result counts picture tries only.
            if (path.find("/banners/") != std::string::npos) {
                pictures.push_back(path);
            }
        }
        return pictures;
    }

    test::LoopbackHttpServer server;
    test::TempDir content_;
    // Refers to the manager made last; the test of failing feeds makes several, one after another.
    eng::Ref<BannerManager> manager;
    std::vector<std::string> opened;
    int nextLoads = 0;
    int feedErrors = 0;
};

TEST_F(BannerServer, AGoodFeedShowsABannerWhoseClickOpensItsStorePage) {
    server.put("config/bundle.txt",
               R"({"google":[{"AppName":"Reef Divers","AppURl":"com.reef"},{"AppName":"Bad"}]})");
    server.put("banners/google/Reef Divers.png", readShipped("promo/banners/google/ReefDivers.png"));
    BannerLoader* loader = makeLoader("bundle");
    loader->Show();
    settle();
    ASSERT_TRUE(manager->isInit);
    // The second entry has no AppURl and is dropped, so one banner is left and the pick below
    // cannot vary.
    EXPECT_EQ(manager->Banners.size(), 1u);
    EXPECT_TRUE(log.contains("google[1] has no text \"AppURl\""));
    EXPECT_TRUE(loader->shown());
    ASSERT_NE(loader->ImageBannerSmall->sprite, nullptr);
    EXPECT_EQ(loader->ImageBannerSmall->sprite->width(), 300);
    EXPECT_EQ(pictureRequests(), std::vector<std::string>{"/banners/google/Reef Divers.png"});
    loader->ClickBanner();
    EXPECT_EQ(opened, std::vector<std::string>{"https://apps.store.example/details?id=com.reef"});
    // No UI loaded here: the loader stepped on, once.
    EXPECT_EQ(nextLoads, 1);
    EXPECT_EQ(feedErrors, 0);
}

TEST_F(BannerServer, APictureThatIsNotAPictureIsTriedThreeTimesThenSkipped) {
    server.put("config/bundle.txt", R"({"google":[{"AppName":"A","AppURl":"com.a"}]})");
    // The server does deliver this text, so each try fails on the content and not on the
    // connection.
    server.put("banners/google/A.png", "<html>not a picture</html>");
    BannerLoader* loader = makeLoader("bundle");
    loader->Show();
    settle();
    EXPECT_EQ(pictureRequests().size(), 3u);
    EXPECT_FALSE(loader->shown());
    EXPECT_TRUE(loader->noBanner());
    EXPECT_TRUE(log.contains("did not load in 3 tries"));
    // Having no banner to show must not hold the player up: the loader still steps on, and only
    // once.
    EXPECT_EQ(nextLoads, 1);
}

TEST_F(BannerServer, AFeedThatFailsEndsTheRoutineAndLeavesTheFrameFree) {
    const std::string feed = R"({"google":[{"AppName":"A","AppURl":"com.a"}]})";
    server.put("config/slow-bundle.txt", feed);
    server.put("config/cut-bundle.txt", feed);
    // The picture is there to be fetched, so the absence of picture requests at the end is due to
    // the failed feeds alone.
    server.put("banners/google/A.png", readShipped("promo/banners/google/ReefDivers.png"));
    int errors = 0;
    for (const char* bundle : {"slow-bundle", "missing-bundle", "cut-bundle"}) {
        SCOPED_TRACE(bundle);
        log.clear();
        BannerLoader* loader = makeLoader(bundle);
        loader->Show();
        // A request under way holds up no frame.
        frames(2);
        if (std::string(bundle) == "slow-bundle") {
            // After two frames the slow request must still be undecided, which shows that Show()
            // and the frames did not wait for it. The other bundles may already have failed by now
            // and are not checked.
            EXPECT_FALSE(manager->isInit || manager->isFailed);
        }
        settle();
        EXPECT_TRUE(manager->isFailed);
        EXPECT_FALSE(manager->isInit);
        // The counter is never reset between the bundles, so the expected value goes 1, 2, 3: one
        // error event for each failed feed.
        EXPECT_EQ(feedErrors, ++errors);
        EXPECT_TRUE(log.contains("BannerManager ParseConfig don't load"));
        EXPECT_FALSE(loader->shown());
        EXPECT_TRUE(loader->noBanner());
        // The old manager has to be gone before the next pass, because a second BannerManager
        // destroys its own object.
        eng::Destroy(eng::GameObject::Find("Promo"));
        frames(1);
    }
    EXPECT_TRUE(pictureRequests().empty());
}

TEST_F(BannerServer, WithBannersOffTheStartUpLoaderStepsOnOnceAfterASecond) {
    eng::GameObject* root = eng::GameObject::Create("Start");
    root->SetActive(false);
    auto* loader = root->AddComponent<BannerLoaderMenu>();
    // With banners off no manager is needed; the loader has only its one-second wait before the
    // next scene.
    loader->ShowBanner = false;
    loader->nextScene = "PromoNext";
    root->SetActive(true);
    step(0.9f);
    EXPECT_EQ(nextLoads, 0);
    // Brings the total to 1.1 seconds, just past the wait that 0.9 seconds had not reached.
    step(0.2f);
    EXPECT_EQ(nextLoads, 1);
    // The close check ten seconds on, and a press of the continue button, step on no more.
    loader->ContinueLoad();
    // Goes beyond the ten-second close check, which together with the press above must leave the
    // count at 1.
    step(11);
    EXPECT_EQ(nextLoads, 1);
    EXPECT_TRUE(server.requests().empty());
}

// The shipped menu over the shipped content: its banner shows once the menu is in.
using MenuBanner = test::MenuTest;

TEST_F(MenuBanner, TheMenuShowsABannerAndItsLargeViewOpensTheStorePage) {
    std::vector<std::string> opened;
    engine().device().setUrlOpenerForTests([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    startMenu();
    // Each turn lets open requests finish and then gives the menu a frame to use the result. The
    // limit of 90 turns ends the loop if no banner appears, and the ASSERT below then reports it.
    for (int i = 0; i < 90 && !active("BannerCanvas/PanelBanner"); ++i) {
        eng::WebRequests::waitIdle();
        frames(1);
    }
    ASSERT_TRUE(active("BannerCanvas/PanelBanner/ImageBannerSmall"));
    EXPECT_FALSE(active("BannerCanvas/PanelBannerBig/ImageBannerBigBack"));
    ASSERT_TRUE(test::clickButton("BannerCanvas/PanelBanner/ImageBannerSmall"));
    frames(1);
    ASSERT_TRUE(active("BannerCanvas/PanelBannerBig/ImageBannerBigBack/ImageBannerBig"));
    ASSERT_TRUE(test::clickButton("BannerCanvas/PanelBannerBig/ImageBannerBigBack/ImageBannerBig"));
    ASSERT_EQ(opened.size(), 1u);
    // Searching backwards from position 0 tests whether the link starts with this text. The pick
    // can be any shipped banner, so only the part the links share is compared.
    EXPECT_EQ(opened[0].rfind("https://apps.store.example/details?id=com.islandstudio.", 0), 0u) << opened[0];
    ASSERT_TRUE(test::clickButton("BannerCanvas/PanelBannerBig/ImageBannerBigBack/BtnClose"));
    frames(1);
    EXPECT_FALSE(active("BannerCanvas/PanelBannerBig/ImageBannerBigBack"));
}

// The banner's canvas lives on past the menu; the banner outlasts the close check and does not show over
// the game.
TEST_F(MenuBanner, TheBannerGoesWithTheMenu) {
    startMenu();
    for (int i = 0; i < 90 && !active("BannerCanvas/PanelBanner"); ++i) {
        eng::WebRequests::waitIdle();
        frames(1);
    }
    ASSERT_TRUE(active("BannerCanvas/PanelBanner"));
    // Steps right up to the close check, which would close the panel if no banner had shown.
    step(BannerLoaderMenu::kCloseDelay);
    EXPECT_TRUE(active("BannerCanvas/PanelBanner")) << "the close check leaves a banner that showed";
    engine().scenes().LoadScene("SceneLoader", eng::LoadSceneMode::Single);
    frames(3);
    ASSERT_FALSE(engine().scenes().IsLoaded("Menu"));
    // The canvas must still exist; otherwise the two checks below would pass merely because the
    // panels were gone with it.
    EXPECT_NE(eng::GameObject::Find("BannerCanvas"), nullptr);
    EXPECT_FALSE(active("BannerCanvas/PanelBanner"));
    EXPECT_FALSE(active("BannerCanvas/PanelBannerBig"));
}

}  // namespace
