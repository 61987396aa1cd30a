#include "game/animals/DinoBase.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/core/Localization.h"
#include "game/core/PanelSettings.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Lang = Localization::LocalizationLanguage;

// RU is the first text column; TH has none. The last rows are short, keyless or blank.
constexpr const char* kTable =
    "KEY,RU,EN,KO\n"
    "$comment,x,y,z\n"
    "#DodoInfo,Dodo RU,Dodo bird,Dodo KO\n"
    "#DodoLength,1 m,,\n"
    "#DodoHeight,,,\n"
    "#DodoWeight,10,20,30\n"
    "#DodoWeight,dup,dup,dup\n"
    "#RaptorInfo,Raptor RU\n"
    "#Short\n"
    ",orphan,orphan,orphan\n"
    "\n";

class DinoBaseTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        content.write("data/system/DinoBase.csv", kTable);
        HeadlessTest::SetUp();
    }
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }

    test::TempDir content;
};

TEST_F(DinoBaseTest, TextsFollowTheLanguageAndFallBackToTheFirstColumnThenTheKey) {
    struct Case {
        Lang lang;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {Lang::EN, "#DodoInfo", "Dodo bird"},
        {Lang::EN, "#DodoLength", "1 m"},          // empty cell: the first text column
        {Lang::EN, "#DodoHeight", "#DodoHeight"},  // empty there too: the key
        {Lang::EN, "#DodoWeight", "20"},           // a repeated key keeps its first text
        {Lang::EN, "#RaptorInfo", "Raptor RU"},    // a short row: missing cells read as empty
        {Lang::EN, "#Short", "#Short"},
        {Lang::EN, "$comment", "$comment"},  // comments are no keys
        {Lang::EN, "#Nothing", "#Nothing"},
        {Lang::KO, "#DodoInfo", "Dodo KO"},
        {Lang::TH, "#DodoInfo", "Dodo RU"},  // no column for the language: the first one
        {Lang::RU, "#DodoWeight", "10"},
    };
    for (const Case& c : cases) {
        Localization::instance().Lang = c.lang;
        DinoBase::Clear();
        EXPECT_EQ(DinoBase::GetText(c.key), c.text) << c.key << " in " << Localization::LanguageName(c.lang);
    }
    EXPECT_EQ(DinoBase::GetText(""), "") << "a row without a key is skipped";
    EXPECT_TRUE(log.contains("data/system/DinoBase:7: Dictionary ContainsKey #DodoWeight dup"));
    EXPECT_FALSE(log.contains("orphan"));
}

// The table is read once per language: the language button drops it, and the next look-up reads it
// in the new language.
TEST_F(DinoBaseTest, TheLanguageButtonMakesTheNextLookUpReadTheTableAgain) {
    Localization::instance().Lang = Lang::EN;
    EXPECT_EQ(DinoBase::GetText("#DodoInfo"), "Dodo bird");
    content.write("data/system/DinoBase.csv", "KEY,RU,EN\n#DodoInfo,Dodo new,Dodo new EN\n");
    eng::Resources::UnloadUnusedAssets();
    EXPECT_EQ(DinoBase::GetText("#DodoInfo"), "Dodo bird") << "kept until the language changes";

    content.write("RU.png", "png");
    auto* settings = eng::GameObject::Create("PanelSettings")->AddComponent<PanelSettings>();
    settings->langLocaliz = {eng::Resources::Load<eng::Sprite>("RU")};
    settings->SwitchLang();
    ASSERT_EQ(Localization::instance().Lang, Lang::RU);
    EXPECT_EQ(DinoBase::GetText("#DodoInfo"), "Dodo new");
}

class DinoBaseMissing : public test::HeadlessTest {
protected:
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }
    test::TempDir content;
};

TEST_F(DinoBaseMissing, AMissingTableIsSaidOnceAndEveryTextIsItsKey) {
    EXPECT_EQ(DinoBase::GetText("#DodoInfo"), "#DodoInfo");
    DinoBase::Clear();
    EXPECT_EQ(DinoBase::GetText("#DodoLength"), "#DodoLength");
    int said = 0;
    for (const auto& line : log.lines()) {
        said += line.text.find("data/system/DinoBase: text table is missing") != std::string::npos;
    }
    EXPECT_EQ(said, 1);
}

// The shipped table, read through the default content folder in two languages.
class DinoBaseContent : public test::HeadlessTest {};

TEST_F(DinoBaseContent, TheShippedTableGivesEachLanguageItsOwnText) {
    Localization::instance().Lang = Lang::EN;
    const std::string english = DinoBase::GetText("#DodoInfo");
    DinoBase::Clear();
    Localization::instance().Lang = Lang::RU;
    const std::string russian = DinoBase::GetText("#DodoInfo");
    EXPECT_NE(english, "#DodoInfo");
    EXPECT_NE(russian, "#DodoInfo");
    EXPECT_NE(english, russian);
    for (const auto& line : log.lines()) {
        EXPECT_NE(line.level, eng::Log::Level::Error) << line.text;
    }
}

}  // namespace
