/*
 * Checks the shop catalogues that come with the game against the items, species, store products,
 * pictures and translations they refer to. The parameterised tests load one catalogue each through
 * a shared fixture and walk its entries or its tabs. Lookups go through singletons such as
 * ParseObjects and Localization, while the store's prices are read from their own document. The
 * translation check switches the current language as a side effect. A separate test, which needs
 * no catalogue, looks up the currency icons.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/DesignDocument.h"
#include "game/core/ItemCollection.h"
#include "game/core/Localization.h"
#include "game/core/MyLoad.h"
#include "game/core/ParseObjects.h"
#include "game/economy/ShopCollection.h"
#include "platform/xml/XmlSerializer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The shipped catalogues of the three groups, against the rest of the shipped content.
class ShopContentTest : public test::HeadlessTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The group name is the tail of the asset path: "A" reads data/shopA. A fault logged under
    // that path fails the test, but the pointer is returned all the same, so callers have to
    // assert on it themselves.
    std::shared_ptr<ShopCollection> catalogue() {
        auto shop = ShopCollection::LoadFromTextAsset(std::string("data/shop") + GetParam());
        EXPECT_FALSE(log.contains("data/shop")) << "the catalogue reads without a fault";
        return shop;
    }

    // Every language's text of the key, or the languages that lack it.
    static std::vector<std::string> languagesLacking(const std::string& key) {
        // A missing translation shows as empty text or as the key handed back unchanged, so both
        // count. A list, unlike a flag, lets the failed comparison print which languages are
        // missing. The singleton is left at KO, the last one tried, so nothing after a call may
        // rely on the earlier language.
        std::vector<std::string> lacking;
        for (const char* language : {"RU", "EN", "BR", "TH", "KO"}) {
            Localization::instance().SetLanguage(language, false);
            const std::string text = Localization::GetText(key);
            if (text.empty() || text == key) {
                lacking.push_back(language);
            }
        }
        return lacking;
    }

    static std::map<std::string, float> productPrices() {
        std::map<std::string, float> prices;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. An absent document is therefore reported and then read on as empty
        // text.
        auto text = DesignDocument::LoadText("data/store_products");
        EXPECT_TRUE(text);
        plat::XmlDocument doc;
        std::vector<std::string> errors;
        pugi::xml_node root =
            DesignDocument::Open(doc, text.value_or(""), "data/store_products", "store_products", errors);
        EXPECT_TRUE(errors.empty());
        for (pugi::xml_node product : root.children("product")) {
            // An absent price reads as 0, which the check on real-money entries rejects. A product
            // named twice keeps its later price.
            prices[product.attribute("name").as_string()] = product.attribute("price").as_float();
            EXPECT_STREQ(product.attribute("currency").as_string(), "RUB");
        }
        return prices;
    }

    static bool templateExists(const std::string& path) {
        std::string error;
        // Only asks whether the path resolves with one of the template extensions. The text in
        // error is dropped, as the caller's own check reports the failure.
        return eng::Resources::resolve(path, eng::Template::extensions(), error).has_value();
    }
};

// What every entry grants exists, can be paid for and can be drawn: items and tameable species, a
// store price for each real-money entry, a cool-down for each free video, a picture or pet preview
// for each card and an icon for each item-tab entry.
TEST_P(ShopContentTest, EveryEntryGrantsRealThingsAndCanBeShownAndPaid) {
    auto shop = catalogue();
    ASSERT_TRUE(shop);
    auto items = ParseObjects::instance().items();
    auto species = ParseObjects::instance().npcs();
    ASSERT_TRUE(items && species);
    const std::map<std::string, float> prices = productPrices();

    for (const auto& entry : shop->Templates) {
        SCOPED_TRACE(entry->name);
        // One filled list of the three is enough: an entry that grants only money passes.
        EXPECT_FALSE(entry->items.empty() && entry->money.empty() && entry->pet.empty()) << "grants nothing";
        for (const auto& line : entry->items) {
            EXPECT_TRUE(items->GetTemplate(line.name)) << line.name;
        }
        for (const auto& line : entry->pet) {
            auto npc = species->GetTemplateByName(line.name);
            // Fatal, because the next line reads through npc. It ends the test at the first
            // unknown species and leaves later entries unchecked.
            ASSERT_TRUE(npc) << line.name;
            EXPECT_FALSE(npc->tame.colors.empty()) << line.name << " is never shown tamed";
        }
        for (const auto& line : entry->money) {
            EXPECT_GT(line.amount, 0);
        }
        switch (entry->currency) {
            case Currency::REAL:
                // The name is counted first because at() throws on a missing key. An entry without
                // a product counts as 0 and so fails just like a product priced at 0.
                EXPECT_GT(prices.count(entry->name) ? prices.at(entry->name) : 0.0f, 0.0f)
                    << "no store price";
                break;
            case Currency::ADS:
                EXPECT_EQ(entry->conduct, Conduct::TIMER);
                EXPECT_GT(entry->time, 0);
                break;
            case Currency::GOLD:
            case Currency::SAPPHIRE:
                EXPECT_GT(entry->cost, 0);
                break;
            default:
                ADD_FAILURE() << "sold for " << eng::enumName(entry->currency);
        }
        if (entry->type == ShopItemType::ITEM) {
            EXPECT_TRUE(entry->GetIcon());
            // Compared by enum order, so the sections allowed are those up to and including
            // Buildings. A section added after it in the enum would fail here.
            EXPECT_LE(static_cast<int>(entry->Category), static_cast<int>(ShopCategory::Buildings));
        } else if (entry->properties.view == TypeView::MODEL) {
            // The icon name doubles as the species name: an icon "X" needs the template
            // prefab/NPC_UI/XShop, and the first pet granted must be called X.
            EXPECT_TRUE(templateExists("prefab/NPC_UI/" + entry->properties.icon + "Shop"));
            // Fatal, because front() on an empty list is undefined.
            ASSERT_FALSE(entry->pet.empty());
            EXPECT_EQ(entry->pet.front().name, entry->properties.icon) << "previews the pet it sells";
        } else {
            EXPECT_TRUE(entry->GetShopIcon()) << "UI/Shop/" << entry->properties.icon;
        }
        if (entry->conduct == Conduct::DINO) {
            EXPECT_EQ(entry->properties.view, TypeView::MODEL);
        }
        if (entry->type == ShopItemType::GOLD || entry->type == ShopItemType::SAPPHIRE) {
            // Category and type are different enums, so they are matched by the names of their
            // values: a GOLD pack must sit in the category GOLD.
            EXPECT_EQ(eng::enumName(entry->Category), eng::enumName(entry->type)) << "a bank pack's category";
        }
    }
}

// Every tab and every section of the item tab has something to show in a release build, and the
// store has a product for every real-money entry of the catalogue.
TEST_P(ShopContentTest, EveryTabAndSectionHasEntries) {
    auto shop = catalogue();
    ASSERT_TRUE(shop);
    // ITEM is left out here because the next loop asks for it section by section, which is
    // stricter: a filled item tab could still have an empty section.
    for (ShopItemType tab : {ShopItemType::GOLD, ShopItemType::SAPPHIRE, ShopItemType::SPECIAL}) {
        EXPECT_FALSE(shop->GetTemplatesType(tab).empty()) << eng::enumName(tab);
    }
    for (ShopCategory section : {ShopCategory::Resources, ShopCategory::Instruments, ShopCategory::Weapons,
                                 ShopCategory::Clothes, ShopCategory::Buildings}) {
        EXPECT_FALSE(shop->GetTemplatesType(ShopItemType::ITEM, section).empty()) << eng::enumName(section);
    }
    EXPECT_FALSE(shop->GetTemplatesFrom(Currency::REAL).empty());
    EXPECT_FALSE(shop->GetTemplatesFrom(Currency::ADS).empty());
    EXPECT_TRUE(shop->HasItem("Primal_Axe") && shop->HasItem("Primal_Pickaxe")) << "the HUD's suggestions";
}

// Every text a card, the detail panel or a tab shows has a translation in each language column.
TEST_P(ShopContentTest, EveryTextHasEveryLanguage) {
    auto shop = catalogue();
    ASSERT_TRUE(shop);
    std::vector<std::string> keys = {"#ShopNotWork", "#Free", "#FreeGOLD", "#FreeSAPPHIRE", "#Purchased"};
    for (const auto& entry : shop->Templates) {
        for (const std::string* key :
             {&entry->properties.name, &entry->properties.text, &entry->properties.description}) {
            // A leading # marks a translation key, and text without it is skipped. The empty test
            // comes first because front() needs at least one character.
            if (!key->empty() && key->front() == '#') {
                keys.push_back(*key);
            }
        }
        if (entry->type == ShopItemType::ITEM || entry->type == ShopItemType::SPECIAL) {
            // Searching backwards from position 0 looks at the first character alone, so the
            // result is 0 if the title starts with # and npos if it does not or is empty.
            EXPECT_EQ(entry->properties.name.rfind('#', 0), 0u) << entry->name << " has no title key";
        }
    }
    for (const std::string& key : keys) {
        EXPECT_EQ(languagesLacking(key), std::vector<std::string>{}) << key;
    }
}

using ShopIconsTest = test::HeadlessTest;

// The icons of the currencies the shop's prices and lines name.
TEST_F(ShopIconsTest, EveryCurrencyHasAnIcon) {
    for (const char* currency : {"GOLD", "SAPPHIRE", "REAL", "ADS", "ANCILLARY"}) {
        EXPECT_TRUE(MyLoad::GetIcon(currency, false)) << currency;
    }
}

// Three groups times three parameterised tests make nine runs. The values are path suffixes, so a
// further catalogue is covered by adding its suffix here.
INSTANTIATE_TEST_SUITE_P(Groups, ShopContentTest, ::testing::Values("A", "B", "IOS"));

}  // namespace
