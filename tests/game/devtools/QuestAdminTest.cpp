/*
 * Drives the quest editor panel through its pages and toggles and checks what reaches the quest
 * engine. A test fills groups of quests, publishes them and calls Show, which builds pages of rows
 * from the groups and the started and completed lists. Toggling a row or a whole page then goes
 * through the engine, and the fixture's commit counter and event counters show how often it saved
 * and signalled. Quests must be published before Show, and a change made to the lists behind the
 * panel is picked up by Hide and Show.
 */
#include "game/devtools/PanelQuestAdmin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/devtools/AdminQuestContainer.h"
#include "game/devtools/PanelAdminQuestPrefab.h"
#include "tests/game/quests/QuestEngineFixture.h"

namespace {

using Veldrin::Incendent::Incendent;

// The editor as the admin panel's scene holds it, built over the quest engine of the fixture, with
// the shipped page and row templates.
class QuestAdminTest : public test::QuestEngineTest {
protected:
    // The templates are copied in the constructor, so they are in the fixture's content directory
    // before its SetUp runs. copy_file reports an error if the target exists, so that directory
    // must not hold them already.
    QuestAdminTest() {
        const std::filesystem::path ui = *contentDir() / "prefabs/ui";
        std::filesystem::create_directories(ui);
        for (const char* name : {"AdminQuestContainer.xml", "PanelAdminQuestPrefab.xml"}) {
            std::filesystem::copy_file(eng::Resources::contentRoot() / "prefabs/ui" / name, ui / name);
        }
    }

    void SetUp() override {
        QuestEngineTest::SetUp();
        eng::GameObject* root = eng::GameObject::Create("PanelQuestAdmin");
        // Switched off before the panel is added, so the component sits on an inactive object
        // until its references are filled and a test calls Show.
        root->SetActive(false);
        editor = root->AddComponent<PanelQuestAdmin>();
        editor->QuestAdminPrefab = "prefabs/ui/PanelAdminQuestPrefab";
        editor->QuestContainerPrefab = "prefabs/ui/AdminQuestContainer";
        editor->PagesContainer = eng::Ref<eng::Transform>(child(root, "Pages")->transform());
        editor->PageNumText = eng::Ref<eng::Text>(child(root, "PageNum")->AddComponent<eng::Text>());
        editor->PrevButton = eng::Ref<eng::Button>(child(root, "Prev")->AddComponent<eng::Button>());
        editor->NextButton = eng::Ref<eng::Button>(child(root, "Next")->AddComponent<eng::Button>());
    }

    // `count` quests named prefix0, prefix1, ... that wait for nothing the game does.
    void group(const std::string& prefix, int count) {
        // Taken by reference, so the quests land in the fixture's own list. It is fetched even for
        // a count of 0, which gives the page cases an empty group.
        auto& made = list(prefix);
        for (int i = 0; i < count; ++i) {
            made.Incindents.push_back(test::waitingQuest(prefix + std::to_string(i)));
        }
    }

    // at() throws on an index past the last page, so a wrong page count ends the test instead of
    // reading out of bounds.
    AdminQuestContainer* page(int index) {
        return editor->QuestPagesList.at(static_cast<std::size_t>(index))
            ->GetComponent<AdminQuestContainer>();
    }
    std::vector<std::string> rowNames(int index) {
        std::vector<std::string> names;
        for (const auto& row : page(index)->questList) {
            names.push_back(row->Name.value());
        }
        return names;
    }
    // Fetch the row again after Hide: it empties QuestPagesList, and the next Show builds other
    // rows, perhaps in another order.
    PanelAdminQuestPrefab* row(int pageIndex, int rowIndex) {
        return page(pageIndex)->questList.at(static_cast<std::size_t>(rowIndex)).get();
    }
    // Counts instead of just searching, because a repeated quest can stand in the completed list
    // more than once.
    static int countNamed(const Veldrin::Incendent::IncendentSlotList& list, const std::string& name) {
        int n = 0;
        for (const auto& i : list) {
            n += i->Name == name ? 1 : 0;
        }
        return n;
    }

    PanelQuestAdmin* editor = nullptr;
};

// Sizes of the groups, and the rows expected on each page, counted through all groups in order.
struct PageCase {
    std::vector<int> groups;
    std::vector<int> rowsPerPage;
};

// "groups 30+5": a stable test name.
void PrintTo(const PageCase& c, std::ostream* out) {
    *out << "groups ";
    for (std::size_t g = 0; g < c.groups.size(); ++g) {
        *out << (g ? "+" : "") << c.groups[g];
    }
}

class QuestAdminPages : public QuestAdminTest, public testing::WithParamInterface<PageCase> {};

TEST_P(QuestAdminPages, GroupsSplitIntoPagesOf29WithAtLeastOnePageEach) {
    for (std::size_t g = 0; g < GetParam().groups.size(); ++g) {
        // Groups are named "A", "B" and so on by index, so their quests read A0, A1, B0.
        group(std::string(1, static_cast<char>('A' + g)), GetParam().groups[g]);
    }
    publish();
    editor->Show();
    ASSERT_EQ(editor->QuestPagesList.size(), GetParam().rowsPerPage.size());
    for (std::size_t p = 0; p < GetParam().rowsPerPage.size(); ++p) {
        EXPECT_EQ(page(static_cast<int>(p))->questList.size(),
                  static_cast<std::size_t>(GetParam().rowsPerPage[p]));
    }
}

// 58 fills two pages exactly and must not add an empty third; 59 spills one row. An empty group
// still gets a page. With 30 and 5, the second group starts its own page and does not fill up the
// one holding a single row.
INSTANTIATE_TEST_SUITE_P(Groups, QuestAdminPages,
                         testing::Values(PageCase{{58}, {29, 29}}, PageCase{{59}, {29, 29, 1}},
                                         PageCase{{0}, {0}}, PageCase{{30, 5}, {29, 1, 5}}));

TEST_F(QuestAdminTest, PagingRunsAcrossGroupsAndStartsAgainAtPageZero) {
    group("A", 30);
    group("B", 5);
    publish();
    editor->Show();
    // A0, A1, B0: page "2" shows B's five rows, and the last page disables the next button.
    editor->NextBtnClick();
    editor->NextBtnClick();
    EXPECT_EQ(editor->PageNumText->text(), "2");
    EXPECT_EQ(rowNames(2), (std::vector<std::string>{"B0", "B1", "B2", "B3", "B4"}));
    // Turning the page switches the old one off, so only the current page is active.
    EXPECT_TRUE(editor->QuestPagesList[2]->activeSelf());
    EXPECT_FALSE(editor->QuestPagesList[0]->activeSelf());
    EXPECT_FALSE(editor->NextButton->interactable());
    EXPECT_TRUE(editor->PrevButton->interactable());

    // Show after Hide starts again at page "0", its back button off.
    editor->Hide();
    EXPECT_TRUE(editor->QuestPagesList.empty());
    editor->Show();
    EXPECT_EQ(editor->PageNumText->text(), "0");
    EXPECT_FALSE(editor->PrevButton->interactable());
    EXPECT_TRUE(editor->NextButton->interactable());
}

TEST_F(QuestAdminTest, StartedAndCompletedQuestsHeadTheirGroupAndBuildingChangesNothing) {
    group("Q", 10);
    publish();
    checker->StartIncendent(def("Q3"));
    completed().Add(def("Q7"));
    // Starting Q3 may have saved, so the count is cleared here and what is checked below comes
    // from Show alone.
    commits = 0;

    editor->Show();
    EXPECT_EQ(rowNames(0),
              (std::vector<std::string>{"Q3", "Q7", "Q0", "Q1", "Q2", "Q4", "Q5", "Q6", "Q8", "Q9"}));
    EXPECT_FALSE(row(0, 0)->Complete.value());
    EXPECT_TRUE(row(0, 1)->Complete.value());
    EXPECT_TRUE(row(0, 1)->QuestToggle->isOn());
    // Building sets the toggle of a completed quest to on. That must not run the completion again,
    // which would save and add a second Q7.
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(countNamed(completed(), "Q7"), 1);
    EXPECT_EQ(started().count(), 1);
}

TEST_F(QuestAdminTest, ARowOnCompletesThroughTheEngineAndOffTakesBackOnlyTheCompletionAndItsFlags) {
    group("Q", 3);
    publish();
    editor->Show();
    test::QuestEvents events;
    const std::shared_ptr<Incendent> q1 = def("Q1");
    // Refers to the action inside q1 itself, so it shows the flag as the editor sets and clears
    // it.
    const auto& never = q1->Completes[0].Actions[0];

    // Turning the toggle on runs the row's handler, which is the way a click would reach the
    // engine.
    row(0, 1)->QuestToggle->setIsOn(true);
    EXPECT_TRUE(holds(completed(), "Q1"));
    EXPECT_FALSE(holds(started(), "Q1")) << "completed as the engine completes a run";
    ASSERT_TRUE(q1->Properties);
    EXPECT_FALSE(q1->Properties->StartTime < kNow) << "started by the engine, on network time";
    ASSERT_TRUE(q1->Quest);
    // Completing leaves the quest unclaimed.
    EXPECT_FALSE(q1->Quest->Claimed);
    EXPECT_TRUE(never->Check);
    EXPECT_EQ(events.completes, 1);
    // How many saves a single row takes is left open here; only the page toggle is held to exactly
    // one.
    EXPECT_GE(commits, 1);

    // Off: the completion goes and the flags the editor set go with it, so no check completes it again.
    const int before = commits;
    row(0, 1)->QuestToggle->setIsOn(false);
    EXPECT_FALSE(holds(completed(), "Q1"));
    EXPECT_FALSE(never->Check);
    EXPECT_GT(commits, before);

    // A quest both running and completed (a repeat) keeps its run; only the first completion goes.
    checker->StartIncendent(def("Q2"));
    completed().Add(def("Q2"));
    completed().Add(def("Q2"));
    editor->Hide();
    editor->Show();
    // The running Q2 heads the group, so it is row 0 although it is the last of the three quests.
    // Its row still shows as complete.
    PanelAdminQuestPrefab* q2 = row(0, 0);
    ASSERT_EQ(q2->Name.value(), "Q2");
    ASSERT_TRUE(q2->Complete.value());
    q2->QuestToggle->setIsOn(false);
    EXPECT_EQ(countNamed(completed(), "Q2"), 1);
    EXPECT_TRUE(holds(started(), "Q2"));

    // On for a quest already completed, off for one that is not: nothing changes.
    const int commitsNow = commits;
    // Called on the row directly, because q2's toggle is now off while one completion remains;
    // setting the toggle would not describe the same case.
    q2->SetComplete(true);
    EXPECT_EQ(countNamed(completed(), "Q2"), 1);
    // The order is Q2, Q0, Q1, so row 2 is Q1, whose completion was taken back above.
    row(0, 2)->SetComplete(false);
    EXPECT_EQ(commits, commitsNow);
}

TEST_F(QuestAdminTest, ThePageToggleCompletesTheOther25OfAFullPage) {
    group("Q", 29);
    publish();
    for (const char* done : {"Q2", "Q5", "Q11", "Q20"}) {
        completed().Add(def(done));
    }
    editor->Show();
    test::QuestEvents events;
    commits = 0;
    page(0)->CheckAllToggle->setIsOn(true);
    EXPECT_EQ(completed().count(), 29);
    // 29 rows less the 4 already completed leaves 25 events; the finished quests are passed over,
    // as the single Q2 below confirms.
    EXPECT_EQ(events.completes, 25);
    for (const auto& r : page(0)->questList) {
        EXPECT_TRUE(r->QuestToggle->isOn()) << r->Name.value();
    }
    EXPECT_EQ(countNamed(completed(), "Q2"), 1);
    // The page is one save, not one for each start and completion.
    EXPECT_EQ(commits, 1);

    page(0)->CheckAllToggle->setIsOn(false);
    // Off clears the whole page, including the four quests completed before the toggle was used,
    // and again costs one save.
    EXPECT_EQ(completed().count(), 0);
    EXPECT_EQ(commits, 2);
}

TEST_F(QuestAdminTest, WithoutAGameInASlotThereIsNothingToPage) {
    group("Q", 3);
    publish();
    // The quests are published, so the missing pages can only come from there being no current
    // slot.
    SaveController::SetCurrentSlot(-1);
    editor->Show();
    EXPECT_TRUE(editor->QuestPagesList.empty());
    EXPECT_EQ(editor->PagesContainer->childCount(), 0);
}

}  // namespace
