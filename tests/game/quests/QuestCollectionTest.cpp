/*
 * Tests the quest table on small XML texts parsed in memory, then on the table that ships with the
 * game. The in-memory cases settle what lookups return for known and unknown ids, and how a bad
 * entry differs from a wrong root. The shipped table comes in through the asset path, and its
 * links, texts and objective names are looked up in the catalogues they refer to. Other cases
 * cover the text form of progress and the reward box, which shows or hides itself by its path.
 */
#include "game/quests/QuestCollection.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/animals/NPCCollection.h"
#include "game/core/ItemCollection.h"
#include "game/core/Localization.h"
#include "game/core/MyLoad.h"
#include "game/core/ParseObjects.h"
#include "game/quests/QuestProgress.h"
#include "game/quests/QuestRewardBox.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using namespace Veldrin::Interface::Game::Quests;

std::shared_ptr<QuestCollection> read(const std::string& text) {
    std::vector<std::string> errors;
    auto table = QuestCollection::LoadFromText(text, "quests", errors);
    // The streamed part runs only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return table;
}

// Two quests, no TAME objective; the first has no "prev_quests" at all.
const char* const kSmall =
    "<quests>"
    "<quest id=\"7\" text=\"#A\" reward=\"40\">"
    "<next_quests><next_quest id=\"9\" /></next_quests>"
    "<objective thing=\"NPC\" template_name=\"Dodo\" count=\"2\" /></quest>"
    "<quest id=\"9\" text=\"#B\" reward=\"60\">"
    "<prev_quests><prev_quest id=\"7\" /></prev_quests>"
    "<objective thing=\"NPC\" template_name=\"Raptor\" count=\"1\" /></quest>"
    "</quests>";

TEST(QuestCollectionTest, LooksUpQuestsByIdAndByKind) {
    auto table = read(kSmall);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->QuestsTemplate.size(), 2u);
    // A quest without the element reads as an empty list, not as a load error.
    EXPECT_TRUE(table->QuestsTemplate[0].prevQuests.empty());
    ASSERT_EQ(table->QuestsTemplate[1].prevQuests.size(), 1u);
    EXPECT_EQ(table->QuestsTemplate[1].prevQuests[0].id, 7);

    EXPECT_EQ(table->GetReward(9), 60);
    // Quest 8 does not exist. Its reward is 0 and its next list is null, while quest 9, which
    // exists but leads nowhere, gives a list that is empty. Callers can thus tell an unknown id
    // from the end of a chain.
    EXPECT_EQ(table->GetReward(8), 0);
    ASSERT_NE(table->GetNextQuest(7), nullptr);
    ASSERT_EQ(table->GetNextQuest(7)->size(), 1u);
    EXPECT_EQ(table->GetNextQuest(7)->at(0).id, 9);
    EXPECT_TRUE(table->GetNextQuest(9)->empty());
    EXPECT_EQ(table->GetNextQuest(8), nullptr);
    EXPECT_EQ(table->GetTemplate(8), nullptr);
    EXPECT_EQ(table->GetTemplate(9)->objective.template_name, "Raptor");

    // The overload by kind keeps table order, so 7 comes before 9, and gives an empty result for a
    // kind without quests.
    const auto npc = table->GetTemplate(QuestsType::NPC);
    ASSERT_EQ(npc.size(), 2u);
    EXPECT_EQ(npc[0]->id, 7);
    EXPECT_EQ(npc[1]->id, 9);
    EXPECT_TRUE(table->GetTemplate(QuestsType::TAME).empty());
}

TEST(QuestCollectionTest, ABrokenQuestIsLeftOutAndAnotherRootIsRefused) {
    std::vector<std::string> errors;
    auto table = QuestCollection::LoadFromText(
        "<quests><quest id=\"x\" /><quest id=\"2\"><objective thing=\"TAME\" /></quest></quests>", "quests",
        errors);
    // The id "x" is no number, so that quest goes and leaves one error. Quest 2 stays although it
    // has no text, reward or count.
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->QuestsTemplate.size(), 1u);
    EXPECT_EQ(table->QuestsTemplate[0].objective.thing, QuestsType::TAME);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("quests:1"), std::string::npos) << errors[0];

    // Cleared so that the error of the first load cannot satisfy the check below.
    errors.clear();
    EXPECT_EQ(QuestCollection::LoadFromText("<quest_list />", "quests", errors), nullptr);
    EXPECT_FALSE(errors.empty());
}

TEST(QuestProgressTest, TextFormWritesTheFlagAsTrueOrFalse) {
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_EQ((QuestProgress{3, 2, 5, false}).ToString(), "id 3 progress 2 full 5 completed False");
    EXPECT_EQ((QuestProgress{-1, 10, 10, true}).ToString(), "id -1 progress 10 full 10 completed True");
}

class ShippedQuestTableTest : public test::HeadlessTest {};

TEST_F(ShippedQuestTableTest, ReadsWithEveryLinkAndObjectiveNamingWhatExists) {
    auto table = QuestCollection::LoadFromTextAsset("data/quests");
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(log.contains("quests"));
    ASSERT_GE(table->QuestsTemplate.size(), 4u);
    for (QuestsType kind : {QuestsType::ITEM, QuestsType::NPC, QuestsType::SURVIVE, QuestsType::TAME}) {
        EXPECT_FALSE(table->GetTemplate(kind).empty()) << static_cast<int>(kind);
    }

    // The set is filled in a pass of its own because a link may name a quest that stands later in
    // the table.
    std::set<int> ids;
    for (const QuestsTemplate& quest : table->QuestsTemplate) {
        EXPECT_TRUE(ids.insert(quest.id).second) << "id " << quest.id << " twice";
    }
    Localization::instance().SetLanguage("EN", false);
    auto items = ParseObjects::instance().items();
    auto npcs = ParseObjects::instance().npcs();
    ASSERT_TRUE(items && npcs);
    for (const QuestsTemplate& quest : table->QuestsTemplate) {
        for (const PrevQuest& prev : quest.prevQuests) {
            EXPECT_TRUE(ids.count(prev.id)) << quest.id << " after " << prev.id;
        }
        for (const NextQuest& next : quest.nextQuests) {
            EXPECT_TRUE(ids.count(next.id)) << quest.id << " before " << next.id;
        }
        // A lookup that returns the key itself counts as a missing text.
        EXPECT_NE(Localization::GetText(quest.text), quest.text) << "no text for " << quest.text;
        EXPECT_GT(quest.reward, 0) << quest.id;
        EXPECT_GT(quest.objective.count, 0) << quest.id;
        const std::string& name = quest.objective.template_name;
        switch (quest.objective.thing) {
            case QuestsType::ITEM:
                EXPECT_NE(items->GetTemplate(name), nullptr) << name;
                break;
            case QuestsType::NPC:
            case QuestsType::TAME:
                EXPECT_NE(npcs->GetTemplateByName(name), nullptr) << name;
                break;
            // A survival objective has no catalogue to look in, so its template name is not
            // checked.
            case QuestsType::SURVIVE:
                break;
        }
    }
}

TEST_F(ShippedQuestTableTest, TheRewardBoxShowsTheIconOfItsPathAndHidesForNone) {
    eng::GameObject* object = eng::GameObject::Create("Reward");
    auto* image = object->AddComponent<eng::Image>();
    auto* box = object->AddComponent<QuestRewardBox>();
    box->SetImage("Wood");
    ASSERT_NE(image->sprite, nullptr);
    // Sprites are compared by pointer, so this relies on the loader returning the same sprite for
    // the same path.
    EXPECT_EQ(image->sprite, MyLoad::sprite("icon/Wood", true));
    EXPECT_EQ(box->ImagePath.value(), "Wood");

    // An empty path switches off the whole object, and the next real path has to switch it on
    // again.
    box->SetImage("");
    EXPECT_FALSE(object->activeSelf());
    box->SetImage("Stone");
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(image->sprite, MyLoad::sprite("icon/Stone", true));
}

}  // namespace
