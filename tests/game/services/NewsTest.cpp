// The news: the catalogue and the player's copy, their merge, the text table, and the window over the
// menu's shipped scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/CanvasSwitcher.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/PanelSettings.h"
#include "game/core/SceneNews.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/services/CurrentUserNews.h"
#include "game/services/NewsCollection.h"
#include "game/services/NewsLocalization.h"
#include "game/services/PanelNews.h"
#include "game/services/PanelNewsInfo.h"
#include "game/services/PanelNewsTemplate.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MenuFixture.h"

namespace {

using Assets::Scripts::Parse::NewsCollection::NewsCollection;

// The result is null when the document is not a news collection. Faults come back in errors, and
// "data/news" is the source name that starts their messages, as in "data/news:3".
std::shared_ptr<NewsCollection> catalogue(const std::string& body, std::vector<std::string>& errors) {
    return NewsCollection::LoadFromText(body, "data/news", errors);
}

// Turns a list into names with an asterisk on the unread ones, so that one vector comparison
// checks membership, order and marks together: an unread A and a read B give {"A*", "B"}.
std::vector<std::string> names(const std::vector<News>& list) {
    std::vector<std::string> out;
    for (const News& n : list) {
        out.push_back(n.Name + (n.IsNew ? "*" : ""));
    }
    return out;
}

// Gives the optional that MergeCase::now holds, so a case can pass either a clock reading or
// std::nullopt.
std::optional<plat::DateTime> at(const char* text) {
    return plat::DateTime::parseXml(text);
}

// --- The catalogue ---------------------------------------------------------------------------------

TEST(NewsCollectionTest, ReadsEntriesInOrderAndSkipsOnesThatDoNotRead) {
    std::vector<std::string> errors;
    auto news = catalogue(R"(<news_collection shelf_life="30"><news>
        <news name="A" title="TA" text="XA" imagePath="a" link="https://x.example/a" date="2026-05-01T00:00:00Z"/>
        <news name="Bad" date="yesterday"/>
        <news name="B" is_new="false"/>
      </news></news_collection>)",
                          errors);
    ASSERT_TRUE(news);
    EXPECT_EQ(news->Shelf_life, 30);
    // A has no is_new attribute and counts as unread, while B is marked read in the catalogue
    // itself. B also has no date: a missing date is accepted, and only one that cannot be read
    // drops the entry.
    EXPECT_EQ(names(news->GetNews()), (std::vector<std::string>{"A*", "B"}));
    EXPECT_EQ(news->News[0].Link, "https://x.example/a");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("data/news:3"), std::string::npos) << errors[0];
}

// The two faults differ in weight. A foreign root yields no catalogue at all, while an unreadable
// shelf life costs only that value: it becomes 0, which the merge takes as no age limit.
TEST(NewsCollectionTest, AnotherDocumentOrABadShelfLifeIsReported) {
    std::vector<std::string> errors;
    EXPECT_FALSE(catalogue("<daily_rewards/>", errors));
    EXPECT_EQ(errors.size(), 1u);
    // Emptied so that the next count covers the second document alone.
    errors.clear();
    auto news = catalogue(R"(<news_collection shelf_life="long"><news/></news_collection>)", errors);
    ASSERT_TRUE(news);
    EXPECT_EQ(news->Shelf_life, 0);
    EXPECT_EQ(errors.size(), 1u);
}

// --- The merge -------------------------------------------------------------------------------------

struct MergeCase {
    const char* what;
    // In days; 0 turns the age check off.
    int shelfLife;
    std::vector<std::pair<std::string, bool>> stored;  // name, unread
    // Empty stands for a missing network time, in which case no entry is dropped for its age.
    std::optional<plat::DateTime> now;
    // Written as names() gives it, with an asterisk on unread entries.
    std::vector<std::string> shown;
};

class NewsMergeTest : public ::testing::TestWithParam<MergeCase> {};

// Builds the same three-entry catalogue for each case and varies the shelf life, the stored marks
// and the clock.
TEST_P(NewsMergeTest, ShowsTheCatalogueWithTheStoredMarks) {
    const MergeCase& c = GetParam();
    NewsCollection news;
    news.Shelf_life = c.shelfLife;
    // The cases' numbers rest on these dates. On 2026-06-01 Old is 151 days old, Mid 31 and New 2,
    // so a shelf life of 30 leaves New alone, and one of 31 keeps Mid as well, because an age
    // equal to the limit still passes.
    for (const auto& [name, date] :
         {std::pair{"Old", "2026-01-01T00:00:00Z"}, std::pair{"Mid", "2026-05-01T00:00:00Z"},
          std::pair{"New", "2026-05-30T00:00:00Z"}}) {
        News entry;
        entry.Name = name;
        entry.NewsDate = *plat::DateTime::parseXml(date);
        news.News.push_back(entry);
    }
    CurrentUserNews stored;
    // The stored entries get nothing but a name and a mark, since the name is what ties them to
    // the catalogue.
    for (const auto& [name, unread] : c.stored) {
        News entry;
        entry.Name = name;
        entry.IsNew = unread;
        stored.CurrentNews.push_back(entry);
    }
    EXPECT_EQ(names(CurrentUserNews::Merge(news, &stored, c.now)), c.shown) << c.what;
}

// In the second case the stored list has New before Old, yet the result keeps the catalogue's
// order. Mid was not stored and so counts as unread, New takes its read mark, and Gone does not
// come back.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewsMergeTest,
    ::testing::Values(
        MergeCase{"nothing stored: all unread; one past its shelf life goes",
                  30,
                  {},
                  at("2026-06-01T00:00:00Z"),
                  {"New*"}},
        MergeCase{"read marks by name; a stored name the catalogue lost is dropped",
                  0,
                  {{"New", false}, {"Gone", false}, {"Old", true}},
                  at("2026-06-01T00:00:00Z"),
                  {"Old*", "Mid*", "New"}},
        MergeCase{"without network time nothing is too old", 30, {}, std::nullopt, {"Old*", "Mid*", "New*"}},
        MergeCase{"an entry on its last day stays", 31, {}, at("2026-06-01T00:00:00Z"), {"Mid*", "New*"}},
        MergeCase{
            "no shelf life keeps every entry", 0, {}, at("2030-01-01T00:00:00Z"), {"Old*", "Mid*", "New*"}},
        MergeCase{"a clock before the entries' dates keeps them",
                  30,
                  {},
                  at("2000-01-01T00:00:00Z"),
                  {"Old*", "Mid*", "New*"}}));

// --- The player's copy -----------------------------------------------------------------------------

class CurrentUserNewsTest : public test::HeadlessTest {};

TEST_F(CurrentUserNewsTest, MarksSurviveASaveAndADamagedCurrentCopyFallsBackToTheOldOne) {
    EXPECT_TRUE(CurrentUserNews::LoadFromPersistentData()->CurrentNews.empty()) << "a first run reads empty";
    News a;
    a.Name = "A";
    a.IsNew = false;
    // Two saves are needed: the second one turns this {A} into the older copy, which the damaged
    // read further down falls back to.
    CurrentUserNews::SaveCurrentUserNews({a});
    News b;
    // IsNew keeps its default here, which is unread, hence the asterisk in "B*".
    b.Name = "B";
    CurrentUserNews::SaveCurrentUserNews({a, b});
    auto loaded = CurrentUserNews::LoadFromPersistentData();
    EXPECT_EQ(names(loaded->CurrentNews), (std::vector<std::string>{"A", "B*"}));

    // A torn write of the current copy: the one before it is read instead, and the torn one kept aside.
    const auto current = Veldrin::LoadSaveHelper::currentFile(CurrentUserNews::kPath);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the load reads the file. Truncating leaves only the cut-off tag, which cannot parse.
    std::ofstream(current, std::ios::trunc) << "<current_user_news><current_news><news name=";
    loaded = CurrentUserNews::LoadFromPersistentData();
    ASSERT_TRUE(loaded);
    // B was only in the torn copy and is lost with it; A keeps the read mark from the first save.
    EXPECT_EQ(names(loaded->CurrentNews), (std::vector<std::string>{"A"}));
}

// --- The text table --------------------------------------------------------------------------------

class NewsTextTest : public test::HeadlessTest {
protected:
    // Points the engine at the test's own folder. The tests fill it first and then call
    // restartEngine(), so the engine starts with the files in place.
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }
    // As a member it is constructed before SetUp() runs, so its path is there when the fixture
    // asks for the content folder.
    test::TempDir content;
};

TEST_F(NewsTextTest, TextsFollowTheLanguageColumnWithFallbacks) {
    // Leaves News.csv out of the linked folder, so the write below supplies the test's own table
    // in its place.
    content.linkContentWithout("data/system", "News.csv");
    // The rows each set up one rule: #A comes twice, #B lacks the Russian cell, #C lacks both, and
    // $comment has texts that must not be found.
    content.write("data/system/News.csv",
                  "Key,EN,RU\n"
                  "#A,Apple,Яблоко\n"
                  "#B,Only English,\n"
                  "#C,,\n"
                  "$comment,x,y\n"
                  "#A,Again,Снова\n");
    restartEngine();
    Localization::instance().SetLanguage("RU", false);
    EXPECT_EQ(NewsLocalization::GetText("#A"), "Яблоко") << "the first text of a key stays";
    EXPECT_EQ(NewsLocalization::GetText("#B"), "Only English") << "an empty cell falls back to column 1";
    EXPECT_EQ(NewsLocalization::GetText("#C"), "#C") << "then to the key";
    // The row does have texts, yet the lookup hands back the key, just as for a key that is not in
    // the table.
    EXPECT_EQ(NewsLocalization::GetText("$comment"), "$comment");
    EXPECT_EQ(NewsLocalization::GetText("#Missing"), "#Missing");

    Localization::instance().SetLanguage("EN", false);
    // The texts were picked for Russian when the table was read, so setting the language alone
    // changes nothing. Code that switches the language has to call Clear() as well.
    EXPECT_EQ(NewsLocalization::GetText("#A"), "Яблоко") << "the table is kept until it is cleared";
    NewsLocalization::Clear();
    EXPECT_EQ(NewsLocalization::GetText("#A"), "Apple");
    // The header has only EN and RU, so Korean finds no column of its own.
    Localization::instance().SetLanguage("KO", false);
    NewsLocalization::Clear();
    EXPECT_EQ(NewsLocalization::GetText("#A"), "Apple") << "a language without a column reads column 1";
}

TEST_F(NewsTextTest, TheLanguageButtonMakesTheNewsReadTheirNewLanguage) {
    content.linkContentWithout("data/system", "News.csv");
    content.write("data/system/News.csv", "Key,EN,RU\n#A,Apple,Яблоко\n");
    content.write("RU.png", "png");
    restartEngine();
    Localization::instance().SetLanguage("EN", false);
    // This lookup fills the table with English texts. Without it the last check would read the
    // table for the first time, in Russian, and pass even if the button cleared nothing.
    EXPECT_EQ(NewsLocalization::GetText("#A"), "Apple");
    auto* settings = eng::GameObject::Create("PanelSettings")->AddComponent<PanelSettings>();
    settings->langLocaliz = {eng::Resources::Load<eng::Sprite>("RU")};
    settings->SwitchLang();
    // An assert, because the text below says something about the cleared table only once the
    // language has really changed.
    ASSERT_EQ(Localization::instance().Lang, Localization::LocalizationLanguage::RU);
    EXPECT_EQ(NewsLocalization::GetText("#A"), "Яблоко");
}

// --- The window ------------------------------------------------------------------------------------

class PanelNewsTest : public test::MenuTest {
protected:
    // The base set-up comes first because the device belongs to the engine it prepares. A failed
    // assert in here makes the test framework skip the test body, so the tests can use panel
    // without checking it.
    void SetUp() override {
        MenuTest::SetUp();
        // Collects the links in opened instead of passing them to a browser.
        engine().device().setUrlOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        startMenu();
        ASSERT_NE(SceneNews::instance, nullptr);
        panel = SceneNews::instance->NewsPanel.get();
        ASSERT_NE(panel, nullptr);
        // As an island raises it once its user-interface scenes, the news scene among them, are in.
        EventUILoaded loaded;
        // Fills the panel's list, which the next line checks. Raising the event again repeats the
        // merge, as the shelf life test does after moving the clock.
        Events::instance().Raise(loaded);
        ASSERT_EQ(panel->currentNews().size(), 4u) << "the shipped catalogue";
    }
    // As the menu's News tab opens it: the canvas first, the window a few frames later.
    void open() {
        // A local copy lets the callback capture the pointer by value; it runs some frames after
        // the call that registers it.
        PanelNews* shown = panel;
        CanvasSwitcher::SwitchOnCanvas(panel->transform()->root()->gameObject(), [shown] { shown->Show(); });
        // Two frames more than the delay, so that Show() has run before the check.
        frames(CanvasSwitcher::kShowDelayFrames + 2);
        ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
    }
    // Cards count from zero. A card that is not found gives null, which is how a test shows that
    // there is no fifth one.
    PanelNewsTemplate* card(int i) {
        eng::GameObject* o =
            eng::GameObject::Find("CanvasNews/PanelNews/Box/List/Content/Item_" + std::to_string(i));
        return o ? o->GetComponent<PanelNewsTemplate>() : nullptr;
    }
    // A missing object and an inactive one both give false, and so does an active object under an
    // inactive parent.
    static bool active(const std::string& path) {
        eng::GameObject* o = eng::GameObject::Find("CanvasNews/PanelNews/Box/" + path);
        return o && o->activeInHierarchy();
    }
    // The object has to exist, as the result of the search is used directly.
    static PanelNewsInfo* info(const char* name) {
        return eng::GameObject::Find(std::string("CanvasNews/PanelNews/Box/Info/") + name)
            ->GetComponent<PanelNewsInfo>();
    }
    // Reads the saved copy afresh, so it shows what was written and not what the panel holds in
    // memory.
    static std::vector<std::string> storedNames() {
        return names(CurrentUserNews::LoadFromPersistentData()->CurrentNews);
    }

    // Borrowed from the scene; the fixture does not own it.
    PanelNews* panel = nullptr;
    std::vector<std::string> opened;
};

// Opening selects slot 0, and the selection marks that entry read, hides its indicator and saves.
// The stored list therefore already has the first name without an asterisk, with no need to close
// the window.
TEST_F(PanelNewsTest, OpensOnItsCardsWithTheFirstSelectedAndItsMarkKept) {
    open();
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(card(i), nullptr) << i;
    }
    EXPECT_EQ(card(4), nullptr);
    EXPECT_EQ(panel->selectedSlot(), 0);
    EXPECT_FALSE(active("List/Content/Item_0/Back/Indicator"));
    EXPECT_TRUE(active("List/Content/Item_1/Back/Indicator"));
    EXPECT_TRUE(active("Info/NewsInfoSecond")) << "the first selection takes the second panel";
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"#NewsWelcomeName", "#NewsPetsName*",
                                                       "#NewsRouletteName*", "#NewsBuildName*"}));
    EXPECT_EQ(info("NewsInfoSecond")->Description.get()->text().find("<br>"), std::string::npos);
    EXPECT_NE(info("NewsInfoSecond")->Description.get()->text().find('\n'), std::string::npos)
        << "a <br> in the text is a line break";
}

// The two info panels take turns: the opening selection uses NewsInfoSecond, the next one slides
// NewsInfo in. Until the slide ends a press changes neither the selected slot nor the pressed
// card's mark.
TEST_F(PanelNewsTest, AnotherCardSlidesInAndAPressDuringTheSlideIsIgnored) {
    open();
    card(1)->Select();
    EXPECT_FALSE(panel->InfoAnimationComplete);
    EXPECT_TRUE(active("Info/NewsInfo") && active("Info/NewsInfoSecond"))
        << "both panels show while they slide";
    card(2)->Select();
    EXPECT_EQ(panel->selectedSlot(), 1);
    EXPECT_TRUE(active("List/Content/Item_2/Back/Indicator")) << "an ignored press leaves the mark";
    // Longer than the slide, after which only the incoming panel stays active.
    step(1.1f);
    EXPECT_TRUE(panel->InfoAnimationComplete);
    EXPECT_TRUE(active("Info/NewsInfo"));
    EXPECT_FALSE(active("Info/NewsInfoSecond"));
    EXPECT_FALSE(active("List/Content/Item_1/Back/Indicator"));
    // The same press that was ignored during the slide now counts.
    card(2)->Select();
    EXPECT_EQ(panel->selectedSlot(), 2);
}

TEST_F(PanelNewsTest, TheActionButtonOpensOnlyAWebLink) {
    open();
    PanelNewsInfo* shown = info("NewsInfoSecond");
    EXPECT_TRUE(shown->ActionButton->interactable());
    shown->OnButtonClick();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://islandstudio.example/news/welcome"}));

    // The click handler is called directly, past the disabled button, so the handler must refuse
    // these links by itself. The count of opened links stays at 1 through all four.
    for (const char* link : {"", "file:///etc/passwd", "javascript:alert(1)", "market://details?id=x"}) {
        // A copy, so changing the link leaves the panel's own list alone.
        News entry = panel->currentNews()[0];
        entry.Link = link;
        shown->UpdateInfo(entry);
        EXPECT_FALSE(shown->ActionButton->interactable()) << link;
        shown->OnButtonClick();
    }
    EXPECT_EQ(opened.size(), 1u);
    // This button has an address of its own and works whatever link the shown entry has.
    panel->OnYouTubeBtnClick();
    EXPECT_EQ(opened.back(), "https://video.example/c/islandstudio");
}

TEST_F(PanelNewsTest, AShorterListHidesTheExtraCardsAndClearsASelectionPastIt) {
    open();
    card(1)->Select();
    // Each slide has to finish before the next press, or that press would be ignored and slot 3
    // never reached.
    step(1.1f);
    card(3)->Select();
    step(1.1f);
    ASSERT_EQ(panel->selectedSlot(), 3);
    // The list is swapped while the panel is off; switching it on again is what brings the cards
    // and the selection in line with the new list.
    panel->gameObject()->SetActive(false);
    // Copied out first, because the next call replaces the list these iterators point into.
    std::vector<News> fewer(panel->currentNews().begin(), panel->currentNews().begin() + 2);
    panel->setCurrentNews(fewer);
    panel->gameObject()->SetActive(true);
    frames(1);
    EXPECT_TRUE(active("List/Content/Item_1"));
    EXPECT_FALSE(active("List/Content/Item_2"));
    EXPECT_FALSE(active("List/Content/Item_3"));
    EXPECT_EQ(panel->selectedSlot(), -1);
    card(0)->Select();
    EXPECT_EQ(panel->selectedSlot(), 0);

    // The last card selected, and the list cut to just before it.
    step(1.1f);
    // Slot 1 with one entry left is the boundary: the index equals the new size. The first half
    // had slot 3 against two entries, well past the end.
    card(1)->Select();
    step(1.1f);
    ASSERT_EQ(panel->selectedSlot(), 1);
    panel->gameObject()->SetActive(false);
    panel->setCurrentNews({fewer[0]});
    panel->gameObject()->SetActive(true);
    frames(1);
    EXPECT_FALSE(active("List/Content/Item_1"));
    EXPECT_EQ(panel->selectedSlot(), -1);
}

TEST_F(PanelNewsTest, NewsPastTheirShelfLifeOnTheNetworkClockAreLeftOut) {
    // Ten years after the first news, a few days past its shelf life of 3650 days.
    MyNetworkTime::useForTests(*plat::DateTime::parseXml("2036-05-01T00:00:00Z"));
    EventUILoaded loaded;
    Events::instance().Raise(loaded);
    EXPECT_EQ(names(panel->currentNews()),
              (std::vector<std::string>{"#NewsPetsName*", "#NewsRouletteName*", "#NewsBuildName*"}));
}

TEST_F(PanelNewsTest, AnIconPathIsTakenAsItIs) {
    News entry;
    // Unbalanced braces would upset a path used as a format pattern. Taken literally, it is merely
    // a name with no icon.
    entry.ImagePath = "{0}}";
    EXPECT_EQ(entry.GetIcon(), nullptr);
    entry.ImagePath = "Welcome";
    EXPECT_NE(entry.GetIcon(), nullptr);
}

TEST_F(PanelNewsTest, ClosingEndsASlideSoTheCardsTakePressesWhenReopened) {
    open();
    card(1)->Select();
    // Called in the middle of the slide. Were InfoAnimationComplete left false here, every press
    // after reopening would be ignored.
    panel->Hide();
    step(0.5f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(panel->InfoAnimationComplete);
    open();
    card(2)->Select();
    EXPECT_EQ(panel->selectedSlot(), 2);
}

}  // namespace
