#include "game/world/DropBoxManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "tests/support/HeadlessFixture.h"

namespace {

struct BagAnnouncements {
    BagAnnouncements() {
        Events::instance().AddListener(this, &BagAnnouncements::OnDrop);
        Events::instance().AddListener(this, &BagAnnouncements::OnDestroy);
    }
    ~BagAnnouncements() {
        Events::instance().RemoveListener(this, &BagAnnouncements::OnDrop);
        Events::instance().RemoveListener(this, &BagAnnouncements::OnDestroy);
    }
    void OnDrop(EventDropItem& e) { dropped.push_back(e.box); }
    void OnDestroy(EventDropItemDestroy& e) { destroyed.push_back(e.id); }
    std::vector<std::shared_ptr<DropBox>> dropped;
    std::vector<int> destroyed;
};

class DropBoxManagerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }

    std::shared_ptr<DropBox> bag(int id, int entries) {
        auto box = std::make_shared<DropBox>();
        box->id = id;
        for (int i = 0; i < entries; ++i) {
            box->items.push_back(std::make_shared<SavePlayerItems>());
        }
        bags.boxs.Add(id, box);
        return box;
    }

    DropBoxManager bags;
};

TEST_F(DropBoxManagerTest, LoadAnnouncesEachBagInOrderAndClearRemovesThemAll) {
    auto four = bag(4, 1);
    auto one = bag(1, 2);
    BagAnnouncements heard;
    bags.Load();
    EXPECT_EQ(heard.dropped, (std::vector<std::shared_ptr<DropBox>>{four, one}));
    EXPECT_EQ(bags.Get(1), one);
    EXPECT_EQ(bags.Get(2), nullptr);

    bags.Clear();
    EXPECT_EQ(heard.destroyed, (std::vector<int>{4, 1}));
    EXPECT_EQ(bags.boxs.Count(), 0);
    EXPECT_EQ(bags.Get(4), nullptr);

    // Nothing is left registered.
    bags.Clear();
    EXPECT_EQ(heard.destroyed.size(), 2u);
}

TEST_F(DropBoxManagerTest, LoadSkipsEmptyEntries) {
    bags.boxs.Add(3, nullptr);
    auto two = bag(2, 1);
    BagAnnouncements heard;
    bags.Load();
    EXPECT_EQ(heard.dropped, std::vector<std::shared_ptr<DropBox>>{two});
    EXPECT_TRUE(log.contains("loot bag 3"));
}

TEST_F(DropBoxManagerTest, CheckDestroyRemovesOnlyAnEmptiedBag) {
    auto full = bag(1, 1);
    auto emptied = bag(2, 1);
    bags.Load();
    emptied->items.clear();

    BagAnnouncements heard;
    bags.CheckDestroy(full);
    EXPECT_TRUE(heard.destroyed.empty());
    EXPECT_EQ(bags.Get(1), full);

    bags.CheckDestroy(emptied);
    EXPECT_EQ(heard.destroyed, std::vector<int>{2});
    EXPECT_EQ(bags.Get(2), nullptr);
    EXPECT_EQ(bags.boxs.Count(), 1);

    // Its id is free: a later Clear announces only the bag that is left.
    heard.destroyed.clear();
    bags.Clear();
    EXPECT_EQ(heard.destroyed, std::vector<int>{1});

    bags.CheckDestroy(nullptr);
    EXPECT_TRUE(log.contains("without a bag"));
}

}  // namespace
