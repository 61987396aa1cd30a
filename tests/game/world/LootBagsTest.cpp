#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveBuildings.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerItemsColection.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "game/world/DropItems.h"
#include "game/world/DropboxController.h"
#include "game/world/SceneIsland.h"
#include "platform/xml/XmlSerializer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStew = 517;  // max_stack 20

std::vector<DropboxController*> bagObjects() {
    return eng::FindObjectsOfType<DropboxController>();
}

// The shipped island with the player standing on the plateau, facing +z, and a full bag.
class LootOnTheIsland : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(loadScene("Island_1"));
        frames(2);
        control = UserControlPerson::instance();
        ASSERT_NE(control, nullptr);
        control->SetPosition({0, 40, 0}, eng::Quaternion::identity());
        step(0.3f);
    }
    MyPlayer& player() { return MyPlayer::instance(); }
    void fillTheBag() {
        player().AddItem("Primal_Axe", player().bag.size - static_cast<int>(player().items.Items.size()),
                         "World", true);
        ASSERT_EQ(static_cast<int>(player().items.Items.size()), player().bag.size);
    }
    void gain(int item, int count) {
        player().AddItem(PlayerItemsColection::ItemFoSave(item, count), "World", false);
    }
    std::shared_ptr<DropBox> onlyBag() {
        EXPECT_EQ(player().dropBox.boxs.Count(), 1);
        return player().dropBox.boxs.Count() ? player().dropBox.boxs.begin()->second : nullptr;
    }
    std::vector<int> counts(const DropBox& box) {
        std::vector<int> out;
        for (const auto& s : box.items) {
            out.push_back(s->itemCount);
        }
        return out;
    }

    UserControlPerson* control = nullptr;
};

TEST_F(LootOnTheIsland, WhatDoesNotFitLandsInABagAheadOfThePlayerAndTheNextMergesIntoIt) {
    fillTheBag();
    gain(kStew, 5);
    std::shared_ptr<DropBox> box = onlyBag();
    ASSERT_TRUE(box);
    EXPECT_EQ(counts(*box), std::vector<int>{5});
    const eng::Vector3 dropped = box->position;
    EXPECT_NEAR(dropped.x, 0, 0.05f);
    EXPECT_NEAR(dropped.y, 41, 0.2f) << "one unit up from the player";
    EXPECT_NEAR(dropped.z, 1, 0.05f) << "one unit ahead";

    std::vector<DropboxController*> objects = bagObjects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->id, box->id);
    EXPECT_EQ(objects[0]->gameObject()->tag(), "DropboxController");
    const eng::Vector3 lying = objects[0]->transform()->position();
    EXPECT_NEAR(lying.y, 40, 0.2f) << "on the ground, not in the air";
    EXPECT_NEAR(lying.z, 1, 0.05f);

    gain(kStew, 30);
    EXPECT_EQ(bagObjects().size(), 1u);
    EXPECT_EQ(counts(*onlyBag()), (std::vector<int>{20, 15}));
}

TEST_F(LootOnTheIsland, TakingEverythingRemovesTheBagAndTakingTooMuchPutsTheRestBack) {
    fillTheBag();
    gain(kStew, 45);
    std::shared_ptr<DropBox> box = onlyBag();
    ASSERT_EQ(counts(*box), (std::vector<int>{20, 20, 5}));

    // One cell free: the first stack comes in, the other two go back into the same bag.
    player().DeleteItem("Primal_Axe", 1);
    player().GetDropBox(box, box->items);
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Mushroom_Stew"), 20);
    EXPECT_EQ(onlyBag(), box);
    EXPECT_EQ(counts(*box), (std::vector<int>{20, 5}));
    EXPECT_EQ(bagObjects().size(), 1u);

    player().DeleteItem("Primal_Axe", 5);
    player().GetDropBox(box, box->items);
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Mushroom_Stew"), 45);
    EXPECT_EQ(player().dropBox.boxs.Count(), 0);
    frames(1);
    EXPECT_TRUE(bagObjects().empty());
}

TEST_F(LootOnTheIsland, AStackWhoseItemIsNoLongerDefinedStaysInTheBag) {
    auto box = std::make_shared<DropBox>();
    box->id = 1;
    for (int item : {99999, kStew}) {
        auto stack = std::make_shared<SavePlayerItems>();
        stack->itemTemplateId = item;
        stack->itemCount = 3;
        box->items.push_back(stack);
    }
    player().dropBox.boxs.Add(1, box);
    player().dropBox.Load();
    player().GetDropBox(box, box->items);
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Mushroom_Stew"), 3);
    ASSERT_EQ(box->items.size(), 1u);
    EXPECT_EQ(box->items[0]->itemTemplateId, 99999);
    EXPECT_EQ(player().dropBox.Get(1), box) << "the bag stays while it holds the stack";
    EXPECT_TRUE(log.contains("left in bag 1"));
}

TEST_F(LootOnTheIsland, InTheWaterABagStaysWhereItWasRecorded) {
    DropItems* drops = eng::FindObjectOfType<DropItems>();
    ASSERT_NE(drops, nullptr);
    auto box = std::make_shared<DropBox>();
    box->id = 9;
    box->position = SerializableVector3(0, 45, 0.5f);
    SceneIsland::instance->thirdPersonCharacter->onWater = true;
    EXPECT_NEAR(drops->SetBox(box)->transform()->position().y, 45, 1e-3f);
    SceneIsland::instance->thirdPersonCharacter->onWater = false;
    EXPECT_NEAR(drops->SetBox(box)->transform()->position().y, 40, 0.2f);
}

TEST_F(LootOnTheIsland, ABagPutBackByALoadStaysWhereItWasRecorded) {
    auto box = std::make_shared<DropBox>();
    box->id = 4;
    box->position = SerializableVector3(10, 41, 12);
    player().dropBox.boxs.Add(4, box);
    player().dropBox.Load();
    std::vector<DropboxController*> objects = bagObjects();
    ASSERT_EQ(objects.size(), 1u);
    const eng::Vector3 lying = objects[0]->transform()->position();
    EXPECT_NEAR(lying.x, 10, 0.05f);
    EXPECT_NEAR(lying.y, 40, 0.2f);
    EXPECT_NEAR(lying.z, 12, 0.05f);
}

// A drop while no region is loaded (a region change, a late reward) waits and lands once the next
// region's slot is loaded.
class DropsBetweenRegions : public test::HeadlessTest {};

TEST_F(DropsBetweenRegions, ADropWithNoRegionLandsAtThePlayerOnceTheNextRegionIsLoaded) {
    MyPlayer& player = MyPlayer::instance();
    player.AddItem("Mushroom_Stew", 7, "World", true);
    player.DropItem(player.items.Items.front());
    EXPECT_EQ(player.dropBox.boxs.Count(), 0);

    ASSERT_TRUE(loadScene("Island_1"));
    frames(2);
    player.Load();
    ASSERT_EQ(player.dropBox.boxs.Count(), 1);
    EXPECT_EQ(player.dropBox.boxs.begin()->second->items.at(0)->itemCount, 7);
    EXPECT_EQ(bagObjects().size(), 1u);

    // Filed once: a second load does not drop it again.
    player.Load();
    EXPECT_EQ(player.dropBox.boxs.Count(), 0) << "the load puts the region's saved bags back, none saved yet";
}

TEST_F(DropsBetweenRegions, ADamagedBagRecordIsSkippedAndTheRestOfTheRegionLoads) {
    ASSERT_TRUE(loadScene("Island_1"));
    frames(2);
    Veldrin::Save::SaveBuildings record;
    for (int id : {1, 2, 3}) {
        auto box = std::make_shared<DropBox>();
        box->id = id;
        auto stack = std::make_shared<SavePlayerItems>();
        stack->itemTemplateId = kStew;
        stack->itemCount = 10 + id;
        box->items.push_back(stack);
        record.boxes.Add(id, box);
    }
    auto piece = std::make_shared<Veldrin::Building::BuildingTemplate>();
    piece->buildingUniqueId = 40001;
    piece->buildingId = 601;
    record.buildings.Add(40001, piece);
    std::string xml = plat::XmlSerializer::write(record, Veldrin::Save::SaveBuildings::xmlType);
    const std::string good = "<itemCount>12</itemCount>";
    ASSERT_NE(xml.find(good), std::string::npos);
    xml.replace(xml.find(good), good.size(), "<itemCount>twelve</itemCount>");

    const std::string rel = Veldrin::Save::SaveBuildings::Path();
    const fs::path current = Veldrin::LoadSaveHelper::currentFile(rel);
    fs::create_directories(current.parent_path());
    std::ofstream(current, std::ios::binary | std::ios::trunc)
        << *Veldrin::LoadSaveHelper::EncryptData(xml) << "\n";

    MyPlayer& player = MyPlayer::instance();
    player.Load();
    EXPECT_EQ(player.dropBox.boxs.Keys(), (std::vector<int>{1, 3}));
    EXPECT_EQ(player.buildings.GetBuildings().Keys(), std::vector<int>{40001});
    EXPECT_TRUE(log.contains("objects_groundIsland_1.xml"));
    EXPECT_TRUE(log.contains("entry 2"));
    EXPECT_TRUE(log.contains("twelve"));
    EXPECT_EQ(bagObjects().size(), 2u);
}

}  // namespace
