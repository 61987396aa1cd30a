/*
 * Writes two small CSV tables into a temporary content directory, chooses a language through
 * SetLanguage and reads texts back with GetText. The tables are built so that each rule shows in
 * the answer: a column picked by its header, the fallback to column 1 and then to the key,
 * quoting, skipped rows and a key present in both documents. Further tests cover the stored
 * language code, the change event and a label that follows the language. The last two tests check
 * the table of two-letter codes without the fixture.
 */
#include "game/core/Localization.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "game/core/BuildSettings.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/Events.h"
#include "game/core/LanguageHelper.h"
#include "game/core/LocalizationStaticText.h"
#include "game/core/MyGameManager.h"
#include "game/core/SystemEvents.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// RU is column 1, the fallback; there is no BR column.
constexpr const char* kTable =
    "Key,RU,EN,TH,KO\r\n"
    "#Hello,Privet,Hello,Sawasdee,Annyeong\r\n"
    "#OnlyRu,Tolko,,,\r\n"
    "#Nothing,,,,\r\n"
    "#Quoted,ru,\"Wood, stone and \"\"iron\"\"\",th,ko\r\n"
    "$Comment,skip,skip,skip,skip\r\n"
    ",no key,no key,,\r\n"
    "#Lines,a<br>b,one<br>two<br>three,,\r\n"
    "#Short,Korotko\r\n";

// Here EN comes before RU, the reverse of the first table, so a column found by position instead
// of by its header would give the wrong language. The key #Hello repeats one from the first table
// on purpose.
constexpr const char* kQuests =
    "Key,EN,RU\n"
    "#QuestTitle,Find the egg,Naidi yaitso\n"
    "#Hello,Quest hello,Kvest\n";

// Registered by address, so a test has to remove it before the local counter goes out of scope.
struct LangCounter {
    int raised = 0;
    void On(EventSetLang&) { ++raised; }
};

class LocalizationTest : public test::HeadlessTest {
protected:
    // The tables are on disk before the base set-up runs. The system language is then fixed, so
    // that no result depends on the machine running the tests.
    void SetUp() override {
        content.write("data/system/Localization.csv", kTable);
        content.write("data/system/Quest.csv", kQuests);
        HeadlessTest::SetUp();
        engine().device().setLanguageForTests(eng::SystemLanguage::English);
    }
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }
    test::TempDir content;
};

TEST_F(LocalizationTest, KeysAnswerThemselvesUntilATableIsLoadedAndWhenMissing) {
    EXPECT_EQ(Localization::GetText("#Hello"), "#Hello");
    Localization::instance().SetLanguage("EN", false);
    EXPECT_EQ(Localization::GetText("#Hello"), "Hello");
    EXPECT_EQ(Localization::GetText("#NoSuchKey"), "#NoSuchKey");
    // Keys are matched with their case, unlike the language names in the next test.
    EXPECT_EQ(Localization::GetText("#hello"), "#hello");
}

TEST_F(LocalizationTest, LanguageIsChosenByNameIgnoringCaseOrFromTheSystem) {
    struct Case {
        const char* saved;
        eng::SystemLanguage system;
        Localization::LocalizationLanguage expected;
    };
    using L = Localization::LocalizationLanguage;
    // A saved name that is not a known language gives EN and does not fall through to the system:
    // "DE" on a Russian system is EN, not RU. "1" is not taken as an enum number either. Only an
    // empty name asks the system.
    const Case cases[] = {
        {"ko", eng::SystemLanguage::English, L::KO},  {"Br", eng::SystemLanguage::English, L::BR},
        {"DE", eng::SystemLanguage::Russian, L::EN},  {"1", eng::SystemLanguage::English, L::EN},
        {"", eng::SystemLanguage::Portuguese, L::EN}, {"", eng::SystemLanguage::Korean, L::KO},
        {"", eng::SystemLanguage::Russian, L::RU},    {"", eng::SystemLanguage::Thai, L::TH},
        {"", eng::SystemLanguage::Unknown, L::EN},
    };
    for (const Case& c : cases) {
        engine().device().setLanguageForTests(c.system);
        Localization::instance().SetLanguage(c.saved, false);
        EXPECT_EQ(Localization::instance().Lang, c.expected) << "saved \"" << c.saved << "\"";
    }
    // Nothing was saved along the way.
    EXPECT_FALSE(engine().prefs().hasKey(MyGameManager::kLanguageKey));
}

// The code is stored as it was given, in lower case here. With an empty name the system's own code
// is stored, so German leaves "DE" even though the texts have no German and "DE" selects EN.
TEST_F(LocalizationTest, SavingStoresTheGivenOrDerivedCodeAndEveryChangeIsAnnounced) {
    LangCounter counter;
    Events::instance().AddListener(&counter, &LangCounter::On);
    Localization::instance().SetLanguage("ko", true);
    EXPECT_EQ(MyGameManager::language(), "ko");
    engine().device().setLanguageForTests(eng::SystemLanguage::German);
    Localization::instance().SetLanguage("", true);
    EXPECT_EQ(MyGameManager::language(), "DE");
    EXPECT_EQ(counter.raised, 2);
    Events::instance().RemoveListener(&counter, &LangCounter::On);
}

TEST_F(LocalizationTest, MissingTextsFallBackToColumnOneThenToTheKey) {
    Localization::instance().SetLanguage("KO", false);
    EXPECT_EQ(Localization::GetText("#Hello"), "Annyeong");
    EXPECT_EQ(Localization::GetText("#OnlyRu"), "Tolko");
    EXPECT_EQ(Localization::GetText("#Nothing"), "#Nothing");
    // This row ends after column 1 while KO is column 4, so a row shorter than the header counts
    // as having an empty cell there.
    EXPECT_EQ(Localization::GetText("#Short"), "Korotko");

    // No BR column: every entry takes column 1.
    Localization::instance().SetLanguage("BR", false);
    EXPECT_EQ(Localization::GetText("#Hello"), "Privet");
    // The quest table's column 1 is EN.
    EXPECT_EQ(Localization::GetText("#QuestTitle"), "Find the egg");
}

TEST_F(LocalizationTest, CellsQuotesSkippedLinesAndTheSecondDocument) {
    Localization::instance().SetLanguage("EN", false);
    // The quoted cell holds a comma, which must not split it, and doubled quotes, each of which
    // becomes a single one.
    EXPECT_EQ(Localization::GetText("#Quoted"), "Wood, stone and \"iron\"");
    EXPECT_EQ(Localization::GetText("$Comment"), "$Comment");
    EXPECT_EQ(Localization::GetText(""), "");
    EXPECT_EQ(Localization::GetText("#QuestTitle"), "Find the egg");
    // Present in both documents: the first document's text stays.
    EXPECT_EQ(Localization::GetText("#Hello"), "Hello");

    Localization::instance().SetLanguage("RU", false);
    EXPECT_EQ(Localization::GetText("#QuestTitle"), "Naidi yaitso");
}

// The debug switch has to be on before SetLanguage loads the tables. A DoOnMainThread object is in
// the scene and time is stepped before the log is read, so a report that is queued rather than
// written at once is still seen. The message names the key and the text that was turned away.
TEST_F(LocalizationTest, ADuplicateKeyIsReportedInDebugBuilds) {
    engine().scenes().CreateScene("Main");
    eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
    BuildSettings::SetDebugForTests(true);
    Localization::instance().SetLanguage("EN", false);
    step(0.2f);
    EXPECT_TRUE(log.contains("Dictionary ContainsKey #Hello Quest hello"));
}

TEST_F(LocalizationTest, AMissingTableIsADataErrorAndTheOtherStillLoads) {
    // Removed before the first SetLanguage, which is what loads the tables.
    std::filesystem::remove(content.path() / "data/system/Quest.csv");
    Localization::instance().SetLanguage("EN", false);
    EXPECT_EQ(Localization::GetText("#Hello"), "Hello");
    EXPECT_TRUE(log.contains("data/system/Quest"));
}

TEST_F(LocalizationTest, StaticTextShowsItsKeysTextWithLineBreaksAndFollowsLanguageChanges) {
    Localization::instance().SetLanguage("EN", false);
    engine().scenes().CreateScene("Main");
    eng::GameObject* object = eng::GameObject::Create("Label");
    // The object stays inactive while the key is set, so the component becomes active with its key
    // already in place.
    object->SetActive(false);
    auto* text = object->AddComponent<LocalizationStaticText>();
    text->key = "#Lines";
    object->SetActive(true);
    EXPECT_EQ(text->shownText, "one\ntwo\nthree");
    // Nothing touches the label after this call, so the new text can only come from the language
    // change itself.
    Localization::instance().SetLanguage("RU", false);
    EXPECT_EQ(text->shownText, "a\nb");
}

TEST(LocalizationLanguageHelper, TwoLetterCodes) {
    using S = eng::SystemLanguage;
    struct Case {
        S language;
        const char* code;
    };
    // Hebrew and Indonesian use the older codes IW and IN, not HE and ID. Hindi and Unknown have
    // no code of their own and answer EN.
    const Case cases[] = {{S::Hebrew, "IW"},  {S::Indonesian, "IN"}, {S::Greek, "EL"}, {S::Czech, "CS"},
                          {S::Chinese, "ZH"}, {S::Korean, "KO"},     {S::Hindi, "EN"}, {S::Unknown, "EN"}};
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageHelper::Get2LetterISOCode(c.language), c.code);
    }
}

// Every language finds its own row or EN, and every code leads back to one language.
TEST(LocalizationLanguageHelper, TheCodeTableReadsBothWays) {
    using S = eng::SystemLanguage;
    // Walks the enum by number, so a language added outside the range from Unknown to Vietnamese
    // would not be visited.
    for (int n = static_cast<int>(S::Unknown); n <= static_cast<int>(S::Vietnamese); ++n) {
        const S language = static_cast<S>(n);
        int rows = 0;
        // Stays EN when no row matches, which is then the answer expected from the lookup.
        std::string_view code = "EN";
        for (const auto& [known, knownCode] : LanguageHelper::codes) {
            if (known == language) {
                ++rows;
                code = knownCode;
            }
        }
        EXPECT_LE(rows, 1) << n;
        EXPECT_EQ(LanguageHelper::Get2LetterISOCode(language), code) << n;
    }
    for (const auto& [language, code] : LanguageHelper::codes) {
        EXPECT_EQ(code.size(), 2u);
        int languages = 0;
        for (const auto& [other, otherCode] : LanguageHelper::codes) {
            languages += otherCode == code ? 1 : 0;
        }
        // The inner loop also meets the row itself, so a unique code counts exactly 1.
        EXPECT_EQ(languages, 1) << code;
    }
    EXPECT_EQ(std::size(LanguageHelper::codes), 34u) << "all but Unknown and Hindi";
}

}  // namespace
