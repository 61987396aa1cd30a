#include <gtest/gtest.h>

#include <memory>

#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveItems.h"
#include "game/persistence/SaveManager.h"
#include "game/player/MyPlayer.h"
#include "game/quests/QuestSave.h"
#include "tests/game/persistence/RegionFixture.h"

namespace {

class QuestSaveBeforeLoadTest : public test::RegionTest {};

// A quest save while the menu is up (no game loaded yet) keeps the bag on disk: the player model in
// memory is the menu's, not the save's.
TEST_F(QuestSaveBeforeLoadTest, ACommitBeforeAGameIsLoadedLeavesTheSavedBagAlone) {
    ASSERT_FALSE(manager->isLoaded());
    ParseObjects& registry = ParseObjects::instance();
    const auto items = registry.items();
    auto stack = std::make_shared<PlayerItemsTemplate>();
    stack->itemInfo = items->GetTemplate(items->GetIdByName("Wood"));
    ASSERT_NE(stack->itemInfo, nullptr);
    stack->itemObjectId = 1;
    stack->itemCount = 7;
    auto bag = std::make_shared<Veldrin::Save::SaveItems>();
    bag->Items = {stack};
    registry.ItemsSave(bag);
    MyPlayer::instance().items.Items.clear();

    Veldrin::Incendent::QuestSave::Commit();

    Veldrin::SaveGeneration::reset();
    ParseObjects fresh;
    const auto read = fresh.ItemsSave();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Items.size(), 1u);
    EXPECT_EQ(read->Items[0]->itemCount, 7);
}

}  // namespace
