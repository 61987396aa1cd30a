#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/MyNetworkTime.h"
#include "game/core/NISTDate.h"
#include "game/core/ParseObjects.h"
#include "game/economy/ShopCollection.h"
#include "game/persistence/SavePurchases.h"
#include "game/persistence/SaveUserData.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using plat::DateTime;
using Veldrin::Save::PurchaseStamp;
using Veldrin::Save::SavePurchases;
using Veldrin::Save::SaveUserData;

// Two groups whose catalogues differ, so that the one loaded tells which group was used.
constexpr const char* kShopA = R"(<shop_templates>
  <shop_template name="axe_video" type="ITEM" currency="ADS" conduct="TIMER" time="60"><add_item name="Primal_Axe"/></shop_template>
  <shop_template name="stone" type="ITEM" cost="5"><add_item name="Stone"/></shop_template>
  <shop_template name="gold_pack" type="GOLD" currency="REAL"><add_money amount="100"/></shop_template>
</shop_templates>)";
constexpr const char* kShopB = R"(<shop_templates>
  <shop_template name="stone_b" type="ITEM" cost="7"><add_item name="Stone"/></shop_template>
</shop_templates>)";

class ShopPurchasesTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        content.write("data/items.xml", R"(<item_templates><item_template name="Stone" max_stack="50"/>
            <item_template name="Primal_Axe" max_stack="1"/><item_template name="Wood" max_stack="50"/></item_templates>)");
        content.write("data/shopA.xml", kShopA);
        content.write("data/shopB.xml", kShopB);
        HeadlessTest::SetUp();
    }
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }

    static std::shared_ptr<ShopTemplate> entry(const std::string& name) {
        return ParseObjects::instance().shop()->GetTemplate(name);
    }
    static std::shared_ptr<SavePurchases> purchases() { return ParseObjects::instance().PurchasesSave(); }

    test::TempDir content;
    const DateTime noon{2026, 12, 18, 12, 0, 0};
};

// The group is drawn at the first read and kept in the user-data record: dropping the catalogue (the
// shop's close) or every cache (a game start) loads the same group's catalogue again.
TEST_F(ShopPurchasesTest, TheGroupIsDrawnOnceAndKeptAfterTheCatalogueIsDropped) {
    SaveUserData::SaveCurrentUserData(SaveUserData{ABTestVersion::B});
    ASSERT_TRUE(ParseObjects::instance().shop()->GetTemplate("stone_b"));

    ParseObjects::instance().ClearShop();
    EXPECT_TRUE(ParseObjects::instance().shop()->GetTemplate("stone_b"));
    ParseObjects::Reset();
    EXPECT_TRUE(ParseObjects::instance().shop()->GetTemplate("stone_b"));

    SaveUserData::DeleteUserData();
    restartEngine();
    const ABTestVersion drawn = ParseObjects::instance().UserData()->AbTest;
    ASSERT_NE(drawn, ABTestVersion::IOS);
    const char* own = drawn == ABTestVersion::A ? "stone" : "stone_b";
    EXPECT_TRUE(ParseObjects::instance().shop()->GetTemplate(own));
    ParseObjects::instance().ClearShop();
    restartEngine();
    EXPECT_EQ(ParseObjects::instance().UserData()->AbTest, drawn) << "kept across starts";
    EXPECT_TRUE(ParseObjects::instance().shop()->GetTemplate(own));
}

// The HUD asks after items: one no entry sells is not on offer, one sold for a video is until it is
// taken, then cools down for its minutes of network time.
TEST_F(ShopPurchasesTest, AnItemIsAvailableOnlyWhileAnEntrySellsItAndItIsNotCooling) {
    SaveUserData::SaveCurrentUserData(SaveUserData{ABTestVersion::A});
    MyNetworkTime::useForTests(noon);
    EXPECT_FALSE(purchases()->CheckActive("Wood")) << "no entry sells it";
    EXPECT_FALSE(purchases()->CheckActive("Primal_Pickaxe")) << "not even an item here";
    EXPECT_TRUE(purchases()->CheckActive("Primal_Axe")) << "never taken";

    EXPECT_EQ(purchases()->AddPurchase(*entry("axe_video")), PurchaseStamp::Stamped);
    EXPECT_FALSE(purchases()->CheckActive("Primal_Axe"));
    EXPECT_FALSE(purchases()->CheckActive(*entry("axe_video"), noon.addMinutes(59)));
    EXPECT_TRUE(purchases()->CheckActive(*entry("axe_video"), noon.addMinutes(60)));

    ParseObjects::Reset();
    ASSERT_EQ(purchases()->Items.size(), 1u) << "saved";
    EXPECT_EQ(purchases()->Items[0].dateTime, noon);
}

// Without network time a video or timed entry keeps no row (it would read 1900 and be free at once, or
// count down a million hours); the caller hears so. An entry without a cool-down is stamped as before.
TEST_F(ShopPurchasesTest, NoVideoOrTimedRowIsStampedWithoutNetworkTime) {
    SaveUserData::SaveCurrentUserData(SaveUserData{ABTestVersion::A});
    MyNetworkTime::useForTests(NISTDate::UTC_TIME);
    ASSERT_FALSE(MyNetworkTime::Instance().isNetworkTime);

    EXPECT_EQ(purchases()->AddPurchase(*entry("axe_video")), PurchaseStamp::NoNetworkTime);
    EXPECT_TRUE(log.contains("no network time yet"));
    ShopTemplate timed = *entry("stone");
    timed.conduct = Conduct::TIMER;
    EXPECT_EQ(purchases()->AddPurchase(timed), PurchaseStamp::NoNetworkTime);
    EXPECT_TRUE(purchases()->Items.empty());

    EXPECT_EQ(purchases()->AddPurchase(*entry("stone")), PurchaseStamp::Stamped);
    ParseObjects::Reset();
    ASSERT_EQ(purchases()->Items.size(), 1u);
    EXPECT_EQ(purchases()->Items[0].name, "stone");
}

}  // namespace
