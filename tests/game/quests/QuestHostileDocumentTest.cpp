/*
 * Feeds the quest document reader texts with faults in them and checks what survives and what is
 * reported. document() wraps a test's quests in a fixed frame that already holds one sound quest,
 * and LoadFromText() returns the parsed collection and fills a list of error lines. Two outcomes
 * are told apart: a faulty quest is dropped while the rest of the document loads, whereas a
 * document nested too deep gives null. The tests on duplicates depend on the exact line layout of
 * the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/quests/IncendentConfigCollection.h"
#include "tests/support/HeadlessFixture.h"

using namespace Veldrin::Incendent;

namespace {

class QuestHostileDocumentTest : public test::HeadlessTest {};

std::string document(const std::string& quests) {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<incindent_collections xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <incindent_lists name="Island">
    <incendent name="Good">
      <complete><action xsi:type="get" amount="1"><what xsi:type="item" name="Wood" /></action></complete>
      <aftermath><aftermath_item><add_money name="GOLD" currency="GOLD" amount="5" /></aftermath_item></aftermath>
    </incendent>
)" + quests +
           R"(
  </incindent_lists>
</incindent_collections>
)";
}

// Each quest the game cannot run is left out with a line naming it and its line; the good quest
// beside it stays. A reward below 0 would take from the player on the claim.
TEST_F(QuestHostileDocumentTest, AQuestTheGameCannotRunIsLeftOutWithItsLineAndTheOthersStay) {
    // The third field is text the error line must contain: the reason for NegativeGold, the
    // unknown kind for Dance and NoKind, and the quest's name for the others. 1e40 is a
    // well-formed number, but a float ends near 3.4e38. NaNMax has a sound amount of 1, so its
    // max_amount alone is at fault.
    const struct {
        const char* quest;
        std::string text;
        const char* says;
    } cases[] = {
        {"NegativeGold",
         R"(<incendent name="NegativeGold">
      <aftermath><aftermath_item><add_money name="GOLD" currency="GOLD" amount="-50" /></aftermath_item></aftermath>
    </incendent>)",
         "below 0"},
        {"NotANumber",
         R"(<incendent name="NotANumber"><complete><action xsi:type="use" amount="NaN" /></complete></incendent>)",
         "NotANumber"},
        {"Endless",
         R"(<incendent name="Endless"><complete><action xsi:type="use" amount="INF" /></complete></incendent>)",
         "Endless"},
        {"TooBig",
         R"(<incendent name="TooBig"><complete><action xsi:type="use" amount="1e40" /></complete></incendent>)",
         "TooBig"},
        {"NaNMax",
         R"(<incendent name="NaNMax"><complete><action xsi:type="use" amount="1" max_amount="nan" /></complete></incendent>)",
         "NaNMax"},
        {"Dance", R"(<incendent name="Dance"><complete><action xsi:type="dance" /></complete></incendent>)",
         "dance"},
        {"NoKind",
         R"(<incendent name="NoKind"><complete><action xsi:type="get"><what xsi:type="spaceship" /></action></complete></incendent>)",
         "spaceship"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quest);
        // Fresh for each case, so the count of one below speaks of this case's quest alone.
        std::vector<std::string> errors;
        const auto doc = IncendentConfigCollection::LoadFromText(document(c.text), "incendent.xml", errors);
        // One bad quest must not cost the whole document. The ASSERT checks also stop the test
        // before a null or an empty list is indexed.
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->Incindents.size(), 1u);
        const auto& quests = doc->Incindents[0].Incindents;
        ASSERT_EQ(quests.size(), 1u) << "only the good quest is left";
        EXPECT_EQ(quests[0]->Name, "Good");
        // Exactly one line: the fault is neither passed over in silence nor reported twice.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("incendent.xml"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    }
}

TEST_F(QuestHostileDocumentTest, ADocumentNestedTooDeepIsRefusedWithALineAndAnEmptyListReads) {
    // Builds 20000 opening tags and as many closing ones, so the text is balanced and its depth is
    // what the reader objects to.
    std::string deep;
    for (int i = 0; i < 20000; ++i) {
        deep += "<x>";
    }
    for (int i = 0; i < 20000; ++i) {
        deep += "</x>";
    }
    std::vector<std::string> errors;
    const auto doc = IncendentConfigCollection::LoadFromText(
        document(R"(<incendent name="Deep"><quest>)" + deep + R"(</quest></incendent>)"), "incendent.xml",
        errors);
    // The refusal covers the whole document, so even the good quest in the frame is not returned.
    EXPECT_EQ(doc, nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("incendent.xml"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("deeper"), std::string::npos) << errors[0];

    // Cleared so that the last check speaks of the second reading alone.
    errors.clear();
    const auto empty = IncendentConfigCollection::LoadFromText(R"(<?xml version="1.0" encoding="utf-8"?>
<incindent_collections><incindent_lists name="Nothing" /></incindent_collections>
)",
                                                               "incendent.xml", errors);
    ASSERT_NE(empty, nullptr);
    // A list without quests is legal: it is kept as a list of size 0 and reports nothing.
    ASSERT_EQ(empty->Incindents.size(), 1u);
    EXPECT_TRUE(empty->Incindents[0].Incindents.empty());
    EXPECT_TRUE(errors.empty());
}

}  // namespace

namespace {

// An amount of 0 is a quest that is met at once, which the design uses; only what lies below 0 is
// refused. A negative choice would make its condition hold with nothing done.
TEST_F(QuestHostileDocumentTest, AnAmountOf0IsKeptWhileANegativeAmountOrChoiceIsLeftOut) {
    // The kept rows sit right on the boundary, with an amount or a choice of 0, and the others lie
    // below it. The last row shows that a start condition is checked like a complete one.
    const struct {
        const char* quest;
        const char* condition;
        bool kept;
    } cases[] = {
        {"Zero", R"(<complete><action xsi:type="use" amount="0" /></complete>)", true},
        {"ZeroToTen", R"(<complete><action xsi:type="use" amount="0" max_amount="10" /></complete>)", true},
        {"ChoiceZero", R"(<complete choice="0"><action xsi:type="use" amount="1" /></complete>)", true},
        {"Below", R"(<complete><action xsi:type="use" amount="-1" /></complete>)", false},
        {"NegativeChoice", R"(<complete choice="-1"><action xsi:type="use" amount="5" /></complete>)", false},
        {"NegativeStartChoice", R"(<start choice="-3"><action xsi:type="use" amount="5" /></start>)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quest);
        std::vector<std::string> errors;
        const auto doc = IncendentConfigCollection::LoadFromText(
            document("<incendent name=\"" + std::string(c.quest) + "\">" + c.condition + "</incendent>"),
            "incendent.xml", errors);
        ASSERT_NE(doc, nullptr);
        const auto& quests = doc->Incindents.at(0).Incindents;
        // The frame's own quest accounts for one, so a kept case makes two.
        ASSERT_EQ(quests.size(), c.kept ? 2u : 1u);
        // The case's quest follows "Good" in the same list, so the last entry is the case itself
        // when kept and "Good" when dropped.
        EXPECT_EQ(quests.back()->Name, c.kept ? c.quest : "Good");
        if (c.kept) {
            // The streamed message is evaluated when the check fails, and then the list has a
            // front to show.
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("incendent.xml:"), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(c.quest), std::string::npos) << errors[0];
        }
    }
}

// Quests are found by name, so a second quest of a name could never run: it is left out with the
// file, its line and the line of the one that is kept, in its own list or in another.
TEST_F(QuestHostileDocumentTest, ASecondQuestOfANameIsLeftOutNamingTheFileItsLineAndTheKeptOne) {
    std::vector<std::string> errors;
    // The text adds a second "Good" to the first list, closes that list and opens "Sea" with a
    // third "Good" and an "Other".
    const auto doc = IncendentConfigCollection::LoadFromText(
        document(
            R"(<incendent name="Good"><complete><action xsi:type="use" amount="7" /></complete></incendent>
  </incindent_lists>
  <incindent_lists name="Sea">
    <incendent name="Good" />
    <incendent name="Other" />)"),
        "incendent.xml", errors);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->Incindents.size(), 2u);
    ASSERT_EQ(doc->Incindents[0].Incindents.size(), 1u);
    // The frame's "Good" asks for an amount of 1 and the repeated one for 7, so the amount tells
    // which was kept.
    EXPECT_FALSE(doc->Incindents[0].Incindents[0]->Completes.at(0).Actions.at(0)->Amount == 7)
        << "the first one is kept";
    ASSERT_EQ(doc->Incindents[1].Incindents.size(), 1u);
    EXPECT_EQ(doc->Incindents[1].Incindents[0]->Name, "Other");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("incendent.xml:8:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("line 4"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("incendent.xml:11:"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("line 4"), std::string::npos) << errors[1];
}

}  // namespace
