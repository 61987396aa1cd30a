#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/Balance.h"
#include "game/player/MyPlayer.h"
#include "game/quests/Get.h"
#include "tests/game/quests/QuestEngineFixture.h"

namespace {

using namespace Veldrin::Incendent;

class QuestHostileStateTest : public test::QuestEngineTest {
protected:
    void SetUp() override {
        QuestEngineTest::SetUp();
        MyPlayer::NewGame();
        Balance::golds(0);
    }
    static std::shared_ptr<Incendent> paying(const std::string& name, int gold) {
        auto made = quest(name);
        made->Aftermaths.emplace().emplace_back().Money.emplace_back("GOLD", Currency::GOLD, gold);
        return made;
    }
    static int count(const IncendentSlotList& list, const std::string& name) {
        int n = 0;
        for (const auto& i : list) {
            n += i->Name == name;
        }
        return n;
    }
};

// Two definitions of one name are one quest to the state (records are told apart by name): it runs
// and pays once.
TEST_F(QuestHostileStateTest, AQuestNamedTwiceRunsAndPaysOnce) {
    list("First").Incindents = {paying("Twin", 10)};
    list("Second").Incindents = {paying("Twin", 10)};
    publish();
    checker->PeriodicCheck();
    checker->PeriodicCheck();
    ASSERT_EQ(count(completed(), "Twin"), 1);
    for (int i = 0; i < 2; ++i) {
        for (const auto& done : std::vector(completed().begin(), completed().end())) {
            claim(done);
        }
        checker->PeriodicCheck();
    }
    EXPECT_EQ(Balance::golds(), 10);
}

// A started quest the document no longer has runs from its stored record; the other quests go on.
TEST_F(QuestHostileStateTest, AStartedQuestWhoseDefinitionIsGoneLeavesTheOthersRunning) {
    auto ghost = quest("Ghost");
    ghost->Completes.push_back(condition({gets("Wood", 1000)}));
    started().Add(ghost);
    list("First").Incindents = {paying("Alive", 5)};
    publish();
    checker->PeriodicCheck();
    EXPECT_TRUE(holds(completed(), "Alive"));
    EXPECT_TRUE(holds(started(), "Ghost"));
    claim(def("Alive"));
    EXPECT_EQ(Balance::golds(), 5);
}

}  // namespace
