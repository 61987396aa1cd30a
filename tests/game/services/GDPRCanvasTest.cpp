/*
 * Drives the consent screen from start-up to close in a headless engine, pressing buttons by
 * object path and checking both the visible panels and the stored preferences. The fixture
 * prepares a scene, an event system and a fixed screen size, then counts finished after-close
 * actions in closed and collects requested addresses in opened. The usual path is Init, Show, the
 * privacy panel, the consent panel and OK, after which the action runs. The last fixture points
 * the engine at an empty content folder, so the screen has no template to be made from.
 */
#include "game/services/GDPRCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/services/Settings.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using TRV::GDPR::GDPRCanvas;
using TRV::GDPR::Settings;

// The real screen template on a 1280 x 720 screen; links are recorded, never opened.
class GDPRCanvasTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Logo");
        test::addSyntheticEventSystem();
        engine().device().setScreenSize(1280, 720);
        // Returning true tells the caller that the address was opened. The addresses are kept in
        // call order, which the links test compares.
        engine().device().setUrlOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // isShow() is asked first because instance() can itself make the screen, as startUp does
    // before Init. A plain check must not create what it looks for.
    bool screenShows() {
        GDPRCanvas* canvas = GDPRCanvas::isShow() ? GDPRCanvas::instance() : nullptr;
        return canvas && canvas->gameObject()->activeInHierarchy();
    }
    // A missing object and a hidden one both give false, so a false result alone does not prove
    // that the path exists.
    bool active(const std::string& path) {
        eng::GameObject* o = eng::GameObject::Find("GDPRCanvas(Clone)/" + path);
        return o && o->activeInHierarchy();
    }
    // The default of -1 tells a key that was never written from a stored 0, which means no
    // consent.
    int stored(const char* key) { return engine().prefs().getInt(key, -1); }
    // As the logo scene does: prepare at start-up, show three seconds later.
    void startUp() {
        // ASSERT_NE leaves only startUp when it fails; the calling test goes on with its next
        // line.
        ASSERT_NE(GDPRCanvas::instance(), nullptr);
        GDPRCanvas::Init();
        step(3.0f);
        // With false, a choice already stored skips the screen and runs the action at once. The
        // menu tests pass true, which opens the screen even when a choice exists.
        GDPRCanvas::Show(false, [this] { ++closed; });
        frames(1);
    }

    std::vector<std::string> opened;
    int closed = 0;
};

TEST_F(GDPRCanvasTest, TheFirstStartWaitsForOkAndTheChoiceIsStoredWithConsentOnOrOff) {
    startUp();
    ASSERT_TRUE(screenShows());
    EXPECT_EQ(closed, 0) << "the ad service and the next scene wait";
    EXPECT_TRUE(active("PanelPrivacy"));
    EXPECT_FALSE(active("PanelGDPR"));

    ASSERT_TRUE(test::clickButton("GDPRCanvas(Clone)/PanelPrivacy/BtnNext"));
    EXPECT_FALSE(active("PanelPrivacy"));
    ASSERT_TRUE(active("PanelGDPR"));
    EXPECT_FALSE(active("PanelGDPR/BtnAccept/Mark"));

    // Each press of accept flips consent and stores the choice at once.
    ASSERT_TRUE(test::clickButton("GDPRCanvas(Clone)/PanelGDPR/BtnAccept"));
    EXPECT_TRUE(active("PanelGDPR/BtnAccept/Mark"));
    EXPECT_TRUE(active("PanelGDPR/BtnOk/Highlight"));
    // Two keys work together: the first says that a choice was made, the second holds the answer.
    EXPECT_EQ(stored(Settings::kFirstKey), 1);
    EXPECT_EQ(stored(Settings::kConsentKey), 1);
    EXPECT_FALSE(engine().prefs().dirty()) << "saved at once";
    ASSERT_TRUE(test::clickButton("GDPRCanvas(Clone)/PanelGDPR/BtnAccept"));
    EXPECT_FALSE(active("PanelGDPR/BtnAccept/Mark"));
    EXPECT_FALSE(Settings::Consent());

    // OK closes with consent off as well.
    ASSERT_TRUE(test::clickButton("GDPRCanvas(Clone)/PanelGDPR/BtnOk"));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(GDPRCanvas::isShow());
    // The screen counts as closed right after the click, but its object is only gone once a frame
    // has run.
    frames(1);
    EXPECT_EQ(eng::GameObject::Find("GDPRCanvas(Clone)"), nullptr) << "closed means destroyed";

    // The next start finds the choice on disk: no screen, the action runs at once.
    restartEngine();
    engine().scenes().CreateScene("Logo");
    // Asked before startUp, so the answers can only come from the preferences and not from a
    // screen.
    EXPECT_TRUE(Settings::ConsentIsSelect());
    EXPECT_FALSE(Settings::Consent());
    startUp();
    // closed is a fixture member and keeps its count over the restart: OK made it 1, and the
    // skipped screen makes it 2.
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(GDPRCanvas::isShow());
}

TEST_F(GDPRCanvasTest, OkWithoutEverPressingAcceptStoresAChoiceWithoutConsent) {
    startUp();
    GDPRCanvas::instance()->PanelPrivacyClickShowGDPR();
    ASSERT_TRUE(test::clickButton("GDPRCanvas(Clone)/PanelGDPR/BtnOk"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(stored(Settings::kFirstKey), 1);
    // 0 and not -1: OK writes the refusal itself, although accept was never pressed.
    EXPECT_EQ(stored(Settings::kConsentKey), 0);
    EXPECT_EQ(Settings::GetString(), "InEU: True ConsentIsSelect: True Consent: False");
}

TEST_F(GDPRCanvasTest, AStoredConsentWithoutTheChoiceReadsAsNoneAndTheScreenShows) {
    // The two keys disagree on purpose: consent is 1, but the choice key holds 2, so the stored
    // consent must not count.
    engine().prefs().setInt(Settings::kConsentKey, 1);
    engine().prefs().setInt(Settings::kFirstKey, 2);
    EXPECT_FALSE(Settings::ConsentIsSelect()) << "only 1 marks a choice";
    EXPECT_FALSE(Settings::Consent());
    startUp();
    ASSERT_TRUE(screenShows());
    GDPRCanvas::instance()->PanelPrivacyClickShowGDPR();
    EXPECT_FALSE(active("PanelGDPR/BtnAccept/Mark"));
    // The first press gives consent, as the screen showed none.
    ASSERT_TRUE(test::clickButton("GDPRCanvas(Clone)/PanelGDPR/BtnAccept"));
    EXPECT_TRUE(Settings::Consent());
    EXPECT_TRUE(active("PanelGDPR/BtnAccept/Mark"));
}

TEST_F(GDPRCanvasTest, OpeningFromTheMenuWhileOpenKeepsTheFirstActionAndShowsConsentAsStored) {
    engine().prefs().setInt(Settings::kFirstKey, 1);
    engine().prefs().setInt(Settings::kConsentKey, 1);
    GDPRCanvas::Init();
    // A screen made early (a link asked for it) is hidden, and opens on its first panel.
    ASSERT_NE(GDPRCanvas::instance(), nullptr);
    EXPECT_FALSE(GDPRCanvas::instance()->gameObject()->activeSelf());
    // Moves the hidden screen on to its second panel, so that the checks after Show prove that
    // opening goes back to the first one.
    GDPRCanvas::instance()->PanelPrivacyClickShowGDPR();
    int menuClosed = 0;
    GDPRCanvas::Show(true, [&menuClosed] { ++menuClosed; });
    ASSERT_TRUE(screenShows());
    EXPECT_TRUE(active("PanelPrivacy"));
    EXPECT_FALSE(active("PanelGDPR"));
    GDPRCanvas::instance()->PanelPrivacyClickShowGDPR();
    EXPECT_TRUE(active("PanelGDPR/BtnAccept/Mark"));
    EXPECT_TRUE(active("PanelGDPR/BtnOk/Highlight"));

    // The two counters tell which action was kept: after OK menuClosed is 1 and closed is still 0.
    GDPRCanvas::Show(true, [this] { ++closed; });
    EXPECT_TRUE(active("PanelGDPR")) << "the second call changes nothing";
    ASSERT_TRUE(test::clickButton("GDPRCanvas(Clone)/PanelGDPR/BtnOk"));
    EXPECT_EQ(menuClosed, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(Settings::Consent());

    // A screen destroyed while open, as by a scene change, does not block the next one.
    GDPRCanvas::Show(true, [&menuClosed] { ++menuClosed; });
    ASSERT_TRUE(screenShows());
    // Destroyed without OK, the screen never runs its action, which is why menuClosed is still 1
    // at the end of the test.
    eng::Destroy(GDPRCanvas::instance()->gameObject());
    frames(1);
    EXPECT_FALSE(GDPRCanvas::isShow());
    GDPRCanvas::Show(true, [this] { ++closed; });
    ASSERT_TRUE(screenShows());
    GDPRCanvas::instance()->ClickBtnOk();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(menuClosed, 1);
}

TEST_F(GDPRCanvasTest, AnAfterCloseActionThatOpensTheScreenAgainGetsAFreshOne) {
    // The inner Show runs while the first screen is closing. It can only work if that screen
    // already counts as closed by then, because Show on an open screen changes nothing.
    GDPRCanvas::Show(true, [this] {
        ++closed;
        GDPRCanvas::Show(true, [this] { ++closed; });
    });
    ASSERT_TRUE(screenShows());
    GDPRCanvas::instance()->ClickBtnOk();
    // This frame lets the first object's destruction finish; the second screen must still be there
    // afterwards.
    frames(1);
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(screenShows()) << "the second screen outlives the first one's destruction";
    GDPRCanvas::instance()->ClickBtnOk();
    EXPECT_EQ(closed, 2);
}

TEST_F(GDPRCanvasTest, TheLinksOpenTheScreensAddresses) {
    startUp();
    ASSERT_TRUE(test::clickButton("GDPRCanvas(Clone)/PanelPrivacy/BtnPrivacy"));
    auto* links =
        eng::GameObject::Find("GDPRCanvas(Clone)/PanelPrivacy/Text")->GetComponent<eng::TextLinks>();
    ASSERT_NE(links, nullptr);
    // The event is raised directly, without a click on the text. The link's id makes no
    // difference: "terms" and "anything" open the same address.
    links->onLinkClicked.Invoke("terms");
    links->onLinkClicked.Invoke("anything");
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://island.example/privacy", "https://island.example/terms",
                                        "https://island.example/terms"}));
    // The country code is compared as written, so upper and lower case differ.
    EXPECT_TRUE(Settings::Check("DE"));
    EXPECT_FALSE(Settings::Check("de"));
    EXPECT_FALSE(Settings::Check("GB"));
}

// Without its template the screen cannot show, and the game goes on.
class GDPRCanvasWithoutTemplateTest : public test::HeadlessTest {
protected:
    // The folder is a fixture member, so it lasts for the whole test.
    std::optional<std::filesystem::path> contentDir() const override { return empty.path(); }
    test::TempDir empty;
};

TEST_F(GDPRCanvasWithoutTemplateTest, TheActionRunsAtOnceWithAWarning) {
    engine().scenes().CreateScene("Logo");
    GDPRCanvas::Init();
    int closed = 0;
    GDPRCanvas::Show(false, [&closed] { ++closed; });
    // No frame has run since Show, so the action was called inside Show itself.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(GDPRCanvas::isShow());
    EXPECT_TRUE(log.contains("consent screen: the template prefabs/ui/GDPRCanvas"));
}

}  // namespace
