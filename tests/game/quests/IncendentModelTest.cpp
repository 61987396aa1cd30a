/*
 * Checks how quest XML becomes objects and back. The first test feeds an inline document to
 * LoadFromText, walks the result from collection to list to quest to action, and then matches the
 * error vector against the quests that were dropped. The second has NewTestCollections put a
 * sample file on disk, reads it through the serializer alone and writes it out again to compare
 * the text. The two routes differ in strictness: LoadFromText also applies game rules such as the
 * item catalogue, while the plain read accepts the sample as it stands.
 */
#include "game/quests/IncendentConfigCollection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"

#include "game/quests/ActionEntityWhatDino.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/Destruction.h"
#include "game/quests/Get.h"
#include "tests/support/HeadlessFixture.h"

using namespace Veldrin::Incendent;

namespace {

class IncendentModelTest : public test::HeadlessTest {};

// One list with a quest of every member kind, as a designer writes it.
constexpr const char* kDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<incindent_collections xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <attention_time>300</attention_time>
  <critical_time>60</critical_time>
  <incindent_lists name="Island" down_time_min="1" down_time_max="2">
    <incendent name="FirstWood" weight="2">
      <properties start_time="0001-01-01T00:00:00">
        <repeats repeat="2" cost="5" ratio="1.5" currency="GOLD" />
        <times timer="600" cost="10" ratio="2" count="120" currency="SAPPHIRE" guid="00000000-0000-0000-0000-000000000000" />
      </properties>
      <quest><properties icon="quest/wood" description="#QuestWood" /></quest>
      <start choice="0">
        <action xsi:type="time" amount="30" />
      </start>
      <complete choice="1">
        <action xsi:type="get" amount="5" max_amount="8" accumulate="true" desc="#QuestGetWood" weight="1">
          <coordinates ax="-10" ay="-10" bx="10" by="10" />
          <what xsi:type="item" name="Wood" />
          <wherewith xsi:type="instrument" subtype="Axe" />
        </action>
        <action xsi:type="destruction" currency_skip="GOLD" cost="3" switch="constant">
          <what xsi:type="dino" />
        </action>
      </complete>
      <aftermath>
        <aftermath_item ui="Standart">
          <add_item name="Stone_Axe" amount="1" />
          <add_money name="GOLD" currency="GOLD" amount="50" />
        </aftermath_item>
      </aftermath>
    </incendent>
    <incendent name="Broken">
      <complete><action xsi:type="dance" /></complete>
    </incendent>
    <incendent name="Negative">
      <complete><action xsi:type="use" amount="-1" /></complete>
    </incendent>
    <incendent name="NoSuchReward">
      <aftermath><aftermath_item><add_item name="GoldenSpoon" amount="1" /></aftermath_item></aftermath>
    </incendent>
    <incendent name="Plain" />
  </incindent_lists>
</incindent_collections>
)";

// Faults are handled quest by quest: a bad action or reward costs the quest that holds it, while
// its neighbours in the same list still load.
TEST_F(IncendentModelTest, ADocumentReadsEveryMemberAndLeavesOutTheQuestsTheGameCannotRun) {
    std::vector<std::string> errors;
    // The second argument is only a label here, since the text comes from memory; it returns as
    // the prefix of the error messages checked at the end.
    auto doc = IncendentConfigCollection::LoadFromText(kDocument, "data/incendent", errors);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->AttentionTime, 300);
    EXPECT_EQ(doc->CriticalTime, 60);
    ASSERT_EQ(doc->Incindents.size(), 1u);
    const IncendentList& list = doc->Incindents[0];
    EXPECT_EQ(list.Name, "Island");
    EXPECT_EQ(list.DownTimeMax, 2);
    // Five quests go in and three are dropped, so FirstWood and Plain remain. They keep their
    // document order, which puts Plain at index 1 although it was written fifth.
    ASSERT_EQ(list.Incindents.size(), 2u);
    EXPECT_EQ(list.Incindents[1]->Name, "Plain");

    const Incendent& q = *list.Incindents[0];
    EXPECT_EQ(q.Weight, 2.0f);
    // Properties, Repeats and Timer can each be absent, so this has to be a fatal check before the
    // lines below dereference them.
    ASSERT_TRUE(q.Properties && q.Properties->Repeats && q.Properties->Timer);
    EXPECT_EQ(q.Properties->Repeats->Repeats, 2);
    EXPECT_FALSE(q.Properties->Repeats->Count) << "absent: unlimited";
    EXPECT_EQ(q.Properties->Timer->Count, 120);
    EXPECT_EQ(q.Properties->Timer->Currency, Currency::SAPPHIRE);
    EXPECT_TRUE(q.Properties->Timer->TimerGuid.isEmpty());
    ASSERT_TRUE(q.Quest && q.Quest->Properties);
    EXPECT_EQ(q.Quest->Properties->Description, "#QuestWood");
    ASSERT_EQ(q.Starts.size(), 1u);
    EXPECT_EQ(q.Starts[0].Actions[0]->type(), ActionType::Time);
    ASSERT_EQ(q.Completes.size(), 1u);
    EXPECT_EQ(q.Completes[0].Choice, 1);
    // Actions are held through a base pointer and their class follows from xsi:type. The cast
    // gives null for any other class, hence the fatal check before its members are read.
    const auto* get = dynamic_cast<const Get*>(q.Completes[0].Actions[0].get());
    ASSERT_NE(get, nullptr);
    EXPECT_TRUE(get->Accumulate);
    EXPECT_EQ(get->MaxAmount, 8.0f);
    ASSERT_TRUE(get->Coords);
    // The box runs from -10 to 10 on both axes. The point (-10, 0) lies exactly on the ax side and
    // is refused, while (0, 0) is accepted.
    EXPECT_FALSE(get->Coords->Contains(-10, 0)) << "an edge is outside";
    EXPECT_TRUE(get->Coords->Contains(0, 0));
    ASSERT_TRUE(get->Whats && get->Whats->size() == 1);
    EXPECT_EQ((*get->Whats)[0]->Name, "Wood");
    EXPECT_EQ((*get->Whats)[0]->Amount, 1) << "an entity without amount counts 1";
    EXPECT_FALSE(get->Froms) << "absent, not empty";
    ASSERT_TRUE(get->Withs);
    // The wherewith element gives a subtype but no name, and a missing name reads as an empty
    // string instead of rejecting the quest.
    EXPECT_EQ((*get->Withs)[0]->Name, "");
    const auto* kill = dynamic_cast<const Destruction*>(q.Completes[0].Actions[1].get());
    ASSERT_NE(kill, nullptr);
    EXPECT_EQ(kill->Amount, 1) << "an action without amount needs 1";
    EXPECT_EQ(kill->Switch, SkipSwitch::constant);
    EXPECT_NE(dynamic_cast<const ActionEntityWhatDino*>((*kill->Whats)[0].get()), nullptr);
    ASSERT_TRUE(q.Aftermaths && q.Aftermaths->size() == 1);
    EXPECT_EQ((*q.Aftermaths)[0].Items[0].name, "Stone_Axe");
    EXPECT_EQ((*q.Aftermaths)[0].Money[0].amount, 50);

    // One message for each dropped quest, in document order. The count is fatal because the checks
    // below index the vector.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("data/incendent:33:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"dance\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"Broken\""), std::string::npos) << errors[0];
    // This message points to the line that opens the quest, 35, not to the action with the
    // negative amount on 36, whereas the unknown action type above is reported at its own line.
    EXPECT_NE(errors[1].find("data/incendent:35: quest \"Negative\""), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("quest \"NoSuchReward\": its reward item \"GoldenSpoon\""), std::string::npos)
        << errors[2];
}

TEST_F(IncendentModelTest, TheSampleDocumentReadsBack) {
    IncendentConfigCollection::NewTestCollections("data/incendent.xml");
    std::string text;
    const std::filesystem::path file = eng::DataFolder::persistentDataPath().string() + "sdata/incendent.xml";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    std::ifstream in(file);
    text.assign(std::istreambuf_iterator<char>(in), {});
    // Read without LoadFromText, which would leave out the sample's only quest because of its
    // reward name and so leave nothing to inspect.
    IncendentConfigCollection sample;
    std::string error;
    ASSERT_TRUE(plat::XmlSerializer::read(text, IncendentConfigCollection::kRoot, sample, error)) << error;
    auto doc = &sample;
    ASSERT_EQ(doc->Incindents.size(), 1u);
    const Incendent& q = *doc->Incindents[0].Incindents.at(0);
    EXPECT_EQ(q.Name, "TestInc");
    EXPECT_EQ(q.Starts[0].Actions.size(), 2u);
    EXPECT_EQ(q.Completes[0].Actions[0]->Text, "UOOOOO");
    // Its reward names an item this game's catalogue spells otherwise: the game would skip it.
    std::vector<std::string> errors;
    // Only the errors matter in this second load, so the returned document is ignored.
    IncendentConfigCollection::LoadFromText(text, "sample", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"StoneAxe\" is not in the item catalogue"), std::string::npos);
    // Compares against the text as read from disk, so attribute order, number formats and
    // indentation must all survive the round trip, not just the values.
    EXPECT_EQ(plat::XmlSerializer::write(*doc, IncendentConfigCollection::kRoot), text) << "byte for byte";
}

}  // namespace
