/*
 * Checks how build settings are read from an XML document and turned into keys, bundle names,
 * store links and server folders. One group of tests writes its own document into a temporary
 * content folder, with values that name their settings, and switches market and debug flag through
 * the test setters. Another rewrites or breaks that document and restarts the state between cases,
 * so that each read starts afresh. The last group reads the document the game ships and checks the
 * shape of its links. Throughout, an unusable setting is expected to come back as an empty string
 * or a default, with a log line that says why.
 */
#include "game/core/BuildSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/WebRequest.h"
#include "game/core/GameURL.h"
#include "game/core/MarketSettings.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Each setting holds its own name, so a test sees which one was read.
constexpr const char* kSettings = R"(<?xml version="1.0"?>
<build_settings>
  <nameGoogleFree>nameGoogleFree</nameGoogleFree><nameIOSFree>nameIOSFree</nameIOSFree>
  <nameAmazonFree>nameAmazonFree</nameAmazonFree>
  <bundleGoogleFree>bundleGoogleFree</bundleGoogleFree><bundleIOSFree>bundleIOSFree</bundleIOSFree>
  <bundleAmazonFree>bundleAmazonFree</bundleAmazonFree><IAPBundleGoogleFree>IAPBundleGoogleFree</IAPBundleGoogleFree>
  <AppodealAppKeyGoogleFree>AppodealAppKeyGoogleFree</AppodealAppKeyGoogleFree>
  <AppodealAppKeyIOSFree>AppodealAppKeyIOSFree</AppodealAppKeyIOSFree>
  <AppodealAppKeyAmazonFree>AppodealAppKeyAmazonFree</AppodealAppKeyAmazonFree>
  <AppMetricaKeyGoogleFree>AppMetricaKeyGoogleFree</AppMetricaKeyGoogleFree>
  <AppMetricaKeyIOS>AppMetricaKeyIOS</AppMetricaKeyIOS><AppMetricaKeyAmazon>AppMetricaKeyAmazon</AppMetricaKeyAmazon>
  <AppMetricaKeyTest>AppMetricaKeyTest</AppMetricaKeyTest>
  <PromoHubGoogleFree>PromoHubGoogleFree</PromoHubGoogleFree><PromoHubIOSFree>PromoHubIOSFree</PromoHubIOSFree>
  <MarketPrefixs><google>prefix-google</google><ios>prefix-ios</ios><amazon></amazon></MarketPrefixs>
  <ServerURL>https://server/</ServerURL>
  <urlMoreAppsGoogleApp>urlMoreAppsGoogleApp</urlMoreAppsGoogleApp><urlMoreAppsGoogle>urlMoreAppsGoogle</urlMoreAppsGoogle>
  <urlMoreAppsAmazone>urlMoreAppsAmazone</urlMoreAppsAmazone><urlMoreAppsIOS>urlMoreAppsIOS</urlMoreAppsIOS>
  <urlReviewGoogleApp>urlReviewGoogleApp</urlReviewGoogleApp><urlReviewGoogle>urlReviewGoogle</urlReviewGoogle>
  <urlReviewIOS>urlReviewIOS</urlReviewIOS><urlReviewAmazone>urlReviewAmazone</urlReviewAmazone>
  <urlVKHelpApp>urlVKHelpApp</urlVKHelpApp><urlVKHelp>urlVKHelp</urlVKHelp>
  <urlVKGroupApp>urlVKGroupApp</urlVKGroupApp><urlVKGroup>urlVKGroup</urlVKGroup>
  <urlFBGroupApp>urlFBGroupApp</urlFBGroupApp><urlFBGroup>urlFBGroup</urlFBGroup>
  <urlYoutubeChannelApp>urlYoutubeChannelApp</urlYoutubeChannelApp><urlYoutubeChannel>urlYoutubeChannel</urlYoutubeChannel>
</build_settings>)";

class BuildSettingsTest : public test::HeadlessTest {
protected:
    // Points the engine at the temporary folder, which is empty until a test or a derived fixture
    // writes a document into it.
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }
    test::TempDir content;
};

class BuildSettingsMarkets : public BuildSettingsTest {
protected:
    void SetUp() override {
        // Written before the base setup, so the document is in place for the first read of a
        // setting.
        content.write("data/build_settings.xml", kSettings);
        BuildSettingsTest::SetUp();
    }
};

TEST_F(BuildSettingsMarkets, ReadsFollowTheMarket) {
    struct Case {
        TargetMarket market;
        const char* appodeal;
        const char* metrica;
        const char* bundle;
        const char* name;
        const char* promohub;
        const char* reviewApp;
        const char* reviewWeb;
        const char* moreAppsApp;
        const char* moreAppsWeb;
    };
    // IOS and AMAZON expect the same link inside the app and on the web, while GOOGLE has two.
    // AMAZON has no PromoHub key, and a market value of 7 matches no case, so each read that
    // depends on the market gives an empty string.
    const Case cases[] = {
        {TargetMarket::GOOGLE, "AppodealAppKeyGoogleFree", "AppMetricaKeyGoogleFree", "bundleGoogleFree",
         "nameGoogleFree", "PromoHubGoogleFree", "urlReviewGoogleApp", "urlReviewGoogle",
         "urlMoreAppsGoogleApp", "urlMoreAppsGoogle"},
        {TargetMarket::IOS, "AppodealAppKeyIOSFree", "AppMetricaKeyIOS", "bundleIOSFree", "nameIOSFree",
         "PromoHubIOSFree", "urlReviewIOS", "urlReviewIOS", "urlMoreAppsIOS", "urlMoreAppsIOS"},
        {TargetMarket::AMAZON, "AppodealAppKeyAmazonFree", "AppMetricaKeyAmazon", "bundleAmazonFree",
         "nameAmazonFree", "", "urlReviewAmazone", "urlReviewAmazone", "urlMoreAppsAmazone",
         "urlMoreAppsAmazone"},
        {static_cast<TargetMarket>(7), "", "", "", "", "", "", "", "", ""},
    };
    // The release keys; a developer build starts with the test key.
    BuildSettings::SetDebugForTests(false);
    for (const Case& c : cases) {
        // Adds the market's number to a failure message, since the checks are the same for each
        // row.
        SCOPED_TRACE(static_cast<int>(c.market));
        BuildSettings::SetMarketForTests(c.market);
        EXPECT_EQ(BuildSettings::AppodealAppKey(), c.appodeal);
        EXPECT_EQ(BuildSettings::AppMetricaKey(), c.metrica);
        EXPECT_EQ(BuildSettings::bundle(), c.bundle);
        EXPECT_EQ(BuildSettings::productName(), c.name);
        EXPECT_EQ(BuildSettings::promohubKey(), c.promohub);
        EXPECT_EQ(GameURL::urlReview(true), c.reviewApp);
        EXPECT_EQ(GameURL::urlReview(false), c.reviewWeb);
        EXPECT_EQ(GameURL::urlMoreApps(true), c.moreAppsApp);
        EXPECT_EQ(GameURL::urlMoreApps(false), c.moreAppsWeb);
        // The social pages and the store bundles do not depend on the market.
        EXPECT_EQ(GameURL::urlVK(true), "urlVKGroupApp");
        EXPECT_EQ(GameURL::urlHelp(false), "urlVKHelp");
        EXPECT_EQ(GameURL::urlFB(true), "urlFBGroupApp");
        EXPECT_EQ(GameURL::urlYoutube(false), "urlYoutubeChannel");
        // These two name their store themselves, so they give the same bundle in each round of the
        // loop.
        EXPECT_EQ(BuildSettings::IAPBundleGoogle(), "IAPBundleGoogleFree");
        EXPECT_EQ(BuildSettings::bundleIOS(), "bundleIOSFree");
    }
    // Debug builds use the test key whatever the market.
    BuildSettings::SetDebugForTests(true);
    BuildSettings::SetMarketForTests(TargetMarket::IOS);
    EXPECT_EQ(BuildSettings::AppMetricaKey(), "AppMetricaKeyTest");
    // Covers the whole test: the empty answers for AMAZON's PromoHub key and for market 7 must
    // come back without a warning about a missing setting.
    EXPECT_FALSE(log.contains("has no setting"));
}

TEST_F(BuildSettingsMarkets, MarketPrefixesAndServerFolders) {
    EXPECT_EQ(MarketSettings::GetMarketPrefix(MarketName::google), "prefix-google");
    EXPECT_EQ(MarketSettings::GetMarketPrefix(MarketName::ios), "prefix-ios");
    // The amazon element is present but empty, so an empty prefix is a valid answer here.
    EXPECT_EQ(MarketSettings::GetMarketPrefix(MarketName::amazon), "");
    EXPECT_EQ(MarketSettings::GetMarketPrefix(static_cast<MarketName>(3)), "");
    // Each folder is the server address with a name and a slash appended, so the address has to
    // end in a slash itself.
    EXPECT_EQ(MarketSettings::Config(), "https://server/config/");
    EXPECT_EQ(MarketSettings::Banners(), "https://server/banners/");
    EXPECT_EQ(MarketSettings::OtherApp(), "https://server/otherApp/");
    EXPECT_EQ(MarketSettings::Icon(), "https://server/icon/");
}

// An empty setting serves from the content folder; a web address from that server, over HTTP.
TEST_F(BuildSettingsTest, TheServerSettingChoosesTheContentFolderOrAWebServer) {
    const struct {
        const char* setting;
        const char* server;
        bool web;
        // Empty when no log line about ServerURL is expected.
        const char* warning;
    } cases[] = {
        {"", "promo/", false, ""},
        {"https://server/", "https://server/", true, ""},
        {"ftp://server/", "promo/", false, "is not an http or https address"},
        {"../../etc/", "promo/", false, "is not an http or https address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // The reset comes before the unload further down: an asset can be released as unused once
        // nothing holds it, and the next read then has to take the rewritten file.
        eng::Engine::resetSingletons();
        log.clear();
        std::string settings = kSettings;
        const std::string shipped = "<ServerURL>https://server/</ServerURL>";
        // The text searched for must match kSettings exactly; if it were not found, replace would
        // throw std::out_of_range.
        settings.replace(settings.find(shipped), shipped.size(),
                         std::string("<ServerURL>") + c.setting + "</ServerURL>");
        content.write("data/build_settings.xml", settings);
        eng::Resources::UnloadUnusedAssets();
        // An empty setting and a refused one both end at "promo/"; they differ in that the refused
        // one is logged.
        EXPECT_EQ(MarketSettings::ServerURL(), c.server);
        EXPECT_EQ(MarketSettings::Config(), std::string(c.server) + "config/");
        EXPECT_EQ(eng::WebRequests::hasWebSource(), c.web);
        // Compares two truth values, so an unexpected message fails the test as well as a missing
        // one.
        EXPECT_EQ(log.contains("ServerURL"), std::string(c.warning) != "");
        // Skipped for an empty text, which any log line would contain.
        if (*c.warning) {
            EXPECT_TRUE(log.contains(c.warning));
        }
    }
}

// The plain fixture writes no document, so the first read finds none. The loop then goes through a
// document for each kind of fault, and the read must give an empty string each time.
TEST_F(BuildSettingsTest, BrokenOrMissingDocumentGivesEmptySettingsAndSaysWhy) {
    // No document at all.
    EXPECT_EQ(BuildSettings::bundleGoogle(), "");
    EXPECT_TRUE(log.contains("build settings: no document data/build_settings"));

    struct Case {
        const char* text;
        const char* message;
    };
    // In order: a tag that is never closed, a wrong root name, a right root without the setting,
    // and a control character that XML does not allow. The "<" after \x01 is no hex digit, so the
    // escape ends there.
    const Case cases[] = {
        {"<build_settings><bundleGoogleFree>x</build_settings>", "data/build_settings at offset"},
        {"<settings><bundleGoogleFree>x</bundleGoogleFree></settings>", "has no root element build_settings"},
        {"<build_settings/>", "has no setting \"bundleGoogleFree\""},
        {"<build_settings><bundleGoogleFree>a\x01</bundleGoogleFree></build_settings>",
         "data/build_settings:1: malformed XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        content.write("data/build_settings.xml", c.text);
        // Restarting after the write makes the next read load the new text; the log is cleared
        // last, so the message found must come from that read.
        restartEngine();
        log.clear();
        EXPECT_EQ(BuildSettings::bundleGoogle(), "");
        EXPECT_TRUE(log.contains(c.message));
    }
}

// The shipped document.
class BuildSettingsContent : public test::HeadlessTest {};

TEST_F(BuildSettingsContent, ReleaseConstantsAndTheShippedLinks) {
    EXPECT_EQ(BuildSettings::Market(), TargetMarket::GOOGLE);
    // The flag starts as the build option says (off in a player's build), and a reset restores it.
    EXPECT_EQ(BuildSettings::isDebug(), BuildSettings::developerBuild());
    // Set to the opposite of the build's own value, so the check after the restart can pass only
    // if the flag was really restored.
    BuildSettings::SetDebugForTests(!BuildSettings::developerBuild());
    restartEngine();
    EXPECT_EQ(BuildSettings::isDebug(), BuildSettings::developerBuild());
    EXPECT_TRUE(BuildSettings::isFree());

    const std::string bundle = BuildSettings::bundleGoogle();
    // Stops the test here if the bundle is empty, as the link checks below would prove little
    // without it.
    ASSERT_FALSE(bundle.empty());
    EXPECT_EQ(BuildSettings::bundle(), bundle);
    EXPECT_EQ(BuildSettings::IAPBundleGoogle(), bundle);
    EXPECT_FALSE(BuildSettings::productName().empty());

    const std::string google = MarketSettings::GetMarketPrefix(MarketName::google);
    // The prefix has to end in "id=" because the bundle is appended directly: the web review link
    // is prefix, bundle, then "&hl=".
    EXPECT_TRUE(google.ends_with("id=")) << google;
    EXPECT_TRUE(MarketSettings::GetMarketPrefix(MarketName::ios).ends_with("/ru/app/"));
    EXPECT_EQ(MarketSettings::GetMarketPrefix(MarketName::amazon), "");
    EXPECT_TRUE(MarketSettings::ServerURL().ends_with("/"));

    EXPECT_EQ(GameURL::urlReview(false), google + bundle + "&hl=");
    // The in-app link may begin differently, so only the part with the bundle is compared.
    EXPECT_NE(GameURL::urlReview(true).find("id=" + bundle + "&hl="), std::string::npos);
    // %3A is an encoded colon, so the query searches for "pub:" followed by a publisher.
    EXPECT_NE(GameURL::urlMoreApps(false).find("q=pub%3A"), std::string::npos);
    EXPECT_NE(GameURL::urlMoreApps(false).find("c=apps"), std::string::npos);
    for (bool inApp : {true, false}) {
        EXPECT_FALSE(GameURL::urlHelp(inApp).empty());
        EXPECT_FALSE(GameURL::urlVK(inApp).empty());
        EXPECT_FALSE(GameURL::urlFB(inApp).empty());
        EXPECT_FALSE(GameURL::urlYoutube(inApp).empty());
    }
    // On the web, help and the VK page share one address in the shipped document.
    EXPECT_EQ(GameURL::urlHelp(false), GameURL::urlVK(false));
    BuildSettings::SetMarketForTests(TargetMarket::AMAZON);
    // Empty by design for this market, so the check below expects no missing-setting warning for
    // it.
    EXPECT_EQ(BuildSettings::promohubKey(), "");
    EXPECT_FALSE(log.contains("has no setting"));
}

}  // namespace
