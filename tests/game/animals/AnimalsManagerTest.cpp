#include "game/animals/AnimalsManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/HeadlessFixture.h"

namespace {

using List = std::vector<ResourceDespawed>;

class AnimalsManagerTest : public test::HeadlessTest {};

// Creature despawns are kept as given: no resource-style filter of id 8000 to 8999 and no merge with
// the saved resource list; a never-return time 0 stays too.
TEST_F(AnimalsManagerTest, TheDespawnListIsReplacedAsGiven) {
    AnimalsManager animals;
    EXPECT_TRUE(animals.GetDespawed().empty());
    const List killed{{8001, 1300}, {42, 0}, {42, 5}};
    animals.SetDespawed(killed);
    EXPECT_EQ(animals.GetDespawed(), killed);
    animals.SetDespawed({});
    EXPECT_TRUE(animals.GetDespawed().empty());
}

}  // namespace
