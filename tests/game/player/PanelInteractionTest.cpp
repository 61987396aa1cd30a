/*
 * Plays the interaction panel against a real player character in a small world of boxes. A tap,
 * the automatic targeting or a direct assignment fills selectObject; CheckAll turns it into
 * checkResult with a matching icon and button state; a press chooses the player's action from
 * that; the hit frame and the end of the clip carry it out and give the hand its former item back.
 * A first tap selects, and a second on the same object acts. Presses are refused during a
 * cool-down or a weapon switch, so the tests step time or call the clip's end themselves.
 */
#include "game/player/PanelInteraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/core/Events.h"
#include "game/core/MyGameManager.h"
#include "game/core/MySound.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SavePoint.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerAutoTarget.h"
#include "game/player/PlayerSound.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/world/CraftPlace.h"
#include "game/world/PlayerChest.h"
#include "game/world/ResourceObject.h"
#include "game/world/ResourcesCollection.h"
#include "game/world/ResourcesTemplate.h"
#include "game/world/SceneIsland.h"
#include "game/world/UniqueObject.h"
#include "game/world/WorldEventRecords.h"
#include "tests/game/player/PlayerFixture.h"

namespace test {

// The shipped player character standing at the origin on a flat ground, facing +z, a camera behind
// and above it, and the interaction panel with its buttons and icons. Things are boxes two metres
// high with the tag, layer and components of what they stand for; the Dodo (species 1007) is the
// creature.
class InteractionTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // Automatic targeting is off here so that the selection changes only when a test asks for
        // it; the test of the sensing volume turns it on.
        MyGameManager::autoTarget(false);
        box("Ground", "Map", "Terrain", {0, -0.5f, 0}, {60, 1, 60});
        eng::GameObject* eye = eng::GameObject::Create("Camera");
        eye->setTag("MainCamera");
        // Off to the side, so that no tap ray passes through the player.
        eye->transform()->setPosition({4, 3, -4});
        eye->transform()->LookAt({0, 1, 2});
        camera = eye->AddComponent<eng::Camera>();
        island = eng::GameObject::Create("Island")->AddComponent<SceneIsland>();
        ASSERT_TRUE(island->player && island->playerAutoTarget);
        motor = island->thirdPersonCharacter.get();

        eng::GameObject* root = eng::GameObject::Create("PanelInteraction");
        // The panel stays inactive until its button, images and sprites are assigned, so nothing
        // it does on becoming active can find them empty.
        root->SetActive(false);
        panel = root->AddComponent<PanelInteraction>();
        eng::GameObject* button = eng::GameObject::Create("BtnAction");
        button->transform()->SetParent(root->transform(), false);
        button->AddComponent<eng::RectTransform>();
        panel->btnAction = eng::Ref<eng::Button>(button->AddComponent<eng::Button>());
        panel->imgAction = image(root, "ActionIcon");
        panel->imgAttack = image(root, "AttackIcon");
        panel->imgActionCD = image(root, "ActionCD");
        panel->imgAttackCD = image(root, "AttackCD");
        panel->imgActionCD->setFillAmount(0);
        panel->imgAttackCD->setFillAmount(0);
        for (auto [field, name] : {std::pair{&PanelInteraction::spHand, "Hand"},
                                   {&PanelInteraction::spSword, "Sword"},
                                   {&PanelInteraction::spSwordAttack, "SwordAttack"},
                                   {&PanelInteraction::spBowShoot, "BowShoot"},
                                   {&PanelInteraction::spSavePoint, "SavePoint"},
                                   {&PanelInteraction::spAxe, "Axe"},
                                   {&PanelInteraction::spPickaxe, "Pickaxe"},
                                   {&PanelInteraction::spCraftPlaceFire, "CraftFire"}}) {
            panel->*field = eng::Resources::Load<eng::Sprite>(std::string("ui/icons/") + name);
        }
        root->SetActive(true);
        step(1);
        ASSERT_TRUE(motor->isGrounded);
        Events::instance().AddListener(this, &InteractionTest::OnBed);
        Events::instance().AddListener(this, &InteractionTest::OnBar);
    }

    static eng::Ref<eng::Image> image(eng::GameObject* parent, const char* name) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->transform()->SetParent(parent->transform(), false);
        o->AddComponent<eng::RectTransform>();
        return eng::Ref<eng::Image>(o->AddComponent<eng::Image>());
    }
    // Tag, layer and collider are set while the object is inactive, so it enters the world
    // complete and is not sensed half built.
    static eng::GameObject* box(const char* name, const char* tag, const char* layer, eng::Vector3 at,
                                eng::Vector3 size = {1, 2, 1}) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->SetActive(false);
        o->setTag(tag);
        o->setLayer(eng::LayerMask::NameToLayer(layer));
        o->transform()->setPosition(at);
        eng::BoxCollider* c = o->AddComponent<eng::BoxCollider>();
        c->size = size;
        // A box two metres high gets its centre raised by 1 and so stands on the given point: at y
        // = 0 it covers 0 to 2. Another height is centred on the point: the ground, 1 high at
        // -0.5, has its top at 0, and a wall 3 high at 0 covers -1.5 to 1.5.
        c->center = {0, size.y == 2 ? 1.0f : 0.0f, 0};
        o->SetActive(true);
        return o;
    }
    // The unique id is the type times 1000 plus a number, so 1007000 is the first creature of
    // species 1007. A test with several creatures passes a different id for each further one.
    static eng::GameObject* animal(eng::Vector3 at, int uniqueId = 1007000) {
        eng::GameObject* o = box("Dodo", "Animals", "NPC", at);
        UniqueObject* u = o->AddComponent<UniqueObject>();
        u->typeId = 1007;
        u->uniqueId = uniqueId;
        return o;
    }
    // A resource object of that definition; unique ids by the resource id.
    static eng::GameObject* resource(int resourceId, eng::Vector3 at, int n = 0) {
        eng::GameObject* o = box("Resource", "Resources", "Resources", at);
        UniqueObject* u = o->AddComponent<ResourceObject>();
        u->typeId = resourceId;
        u->uniqueId = resourceId * 1000 + n;
        return o;
    }
    // A definition added to the shipped ones: gathered by `type`, worn by hit strength, `amount` in it.
    static void defineResource(int id, WeaponType type, int amount) {
        auto r = std::make_shared<ResourcesTemplate>();
        r->resource_id = id;
        r->name = "Test_Tree";
        r->type = type;
        // Equal bounds leave no room for chance in the amount, so the number of blows can be
        // worked out beforehand.
        r->count_min = r->count_max = amount;
        ResourcesActionAddItem wood;
        wood.item_name = "Wood";
        wood.amount = 1;
        r->add_item.push_back(wood);
        ParseObjects::instance().resources()->resources.push_back(r);
    }
    // Defines the item, puts one into the bag and returns its stack, which a test can keep to read
    // the durability later. When the item is equipped, the switching clip is played out before the
    // call returns.
    ItemStack take(const std::string& name, WeaponType type, float attack, bool equip) {
        define(name, EquipedSlot::RightArm, type, 1, 1000, {{StatEnum::ATTACK, attack}});
        ItemStack stack = player().AddItem(name, 1, "World").front();
        if (equip) {
            player().EquipItem(stack, true);
            takenOut();
        }
        return stack;
    }
    // Presses are refused while a hand item is taken out or put away: the clips play to their end.
    void takenOut() {
        for (int i = 0; i < 100 && motor->isSwitchingWeapon; ++i) {
            frames(1);
        }
        ASSERT_FALSE(motor->isSwitchingWeapon);
    }
    static std::string inMainArm() {
        const ItemStack s = player().items.GetItemInMainArm();
        return s ? s->itemInfo->itemName : "none";
    }
    static eng::GameObject* bed(eng::Vector3 at) {
        eng::GameObject* o = box("Bed", "House", "Buildings", at);
        o->AddComponent<SavePoint>();
        return o;
    }
    // Aims one metre above the object's origin, the middle of a two metre box, and passes only a
    // screen position, so the panel has to find the object by itself.
    void tap(const eng::GameObject* o) {
        eng::PointerEventData e;
        const eng::Vector3 s = camera->WorldToScreenPoint(o->transform()->position() + eng::Vector3{0, 1, 0});
        e.position = {s.x, s.y};
        panel->OnPointerDown(e);
    }
    void tapSky() {
        eng::PointerEventData e;
        e.position = {camera->pixelWidth() / 2, camera->pixelHeight() - 1};
        panel->OnPointerDown(e);
    }
    eng::Transform* selected() const { return panel->selectObject.get(); }
    void OnBed(EventSaveBedPosition& e) { beds.push_back(e.bedRegisterPosition); }
    void OnBar(EventAttackObjectPanel& e) { bars.push_back(e.name); }

    eng::Camera* camera = nullptr;
    SceneIsland* island = nullptr;
    ThirdPersonCharacter* motor = nullptr;
    PanelInteraction* panel = nullptr;
    std::vector<SerializableVector3> beds;
    std::vector<std::string> bars;
};

}  // namespace test

namespace {

using test::InteractionTest;
using CR = PanelInteraction::CheckResult;

TEST_F(InteractionTest, ReachIsTheRangeStatForCreaturesTheAttackRangeForResourcesAndNoWallInBetween) {
    player().stats.SetStatValue(StatEnum::RANGE, 8);
    eng::GameObject* near = animal({0, 0, 2});
    // This creature and the tree below are both 5.83 m from the player, the root of 9 + 25: inside
    // the range stat of 8 but outside the attack range of 3. The close tree, at 1.8 m, passes.
    eng::GameObject* mid = animal({3, 0, 5}, 1007001);
    eng::GameObject* tree = box("Tree", "Resources", "Resources", {-3, 0, 5});
    eng::GameObject* closeTree = box("Tree", "Resources", "Resources", {-1.5f, 0, -1});
    eng::GameObject* hidden = animal({6, 0, 2}, 1007002);
    // The creature at x = 6, z = 2 is 6.32 m away and so within the range of 8. The straight line
    // to it crosses x = 4 at z = 1.33, and the wall there spans z from -0.2 to 2.8.
    box("Wall", "Untagged", "Default", {4, 0, 1.3f}, {0.2f, 3, 3});
    frames(1);
    EXPECT_TRUE(panel->InRange(near->transform()));
    EXPECT_TRUE(panel->InRange(mid->transform()));
    EXPECT_TRUE(panel->InRange(closeTree->transform()));
    EXPECT_FALSE(panel->InRange(tree->transform()));    // beyond the default attack range of 3
    EXPECT_FALSE(panel->InRange(hidden->transform()));  // behind the wall
    EXPECT_FALSE(panel->InRange(nullptr));
    // Lowering the stat to 3 rules out the creature at 5.83 m at once, so a changed stat counts
    // from the next call on.
    player().stats.SetStatValue(StatEnum::RANGE, 3);
    EXPECT_FALSE(panel->InRange(mid->transform()));
}

TEST_F(InteractionTest, ATapSelectsWithinReachActsOnTheSelectionAndClearsOutOfReach) {
    eng::GameObject* b = bed({0, 0, 2});
    eng::GameObject* far = animal({0, 0, 15});
    frames(1);
    tap(b);
    ASSERT_EQ(selected(), b->transform());
    EXPECT_EQ(panel->checkResult, CR::SavePoint);
    EXPECT_TRUE(panel->btnAction->interactable());
    EXPECT_EQ(panel->imgAction->sprite, panel->spSavePoint);
    EXPECT_TRUE(beds.empty());

    tap(b);  // the selected object again: the action
    ASSERT_EQ(beds.size(), 1u);
    EXPECT_EQ(eng::Vector3(beds[0]), b->transform()->position());

    tapSky();  // nothing hit: the selection stays
    EXPECT_EQ(selected(), b->transform());
    // A tap that hits something out of reach clears the selection, while a tap that hits nothing
    // leaves it alone. The list of beds still has one entry at the end, so clearing does not act.
    tap(far);
    EXPECT_EQ(selected(), nullptr);
    EXPECT_EQ(panel->checkResult, CR::None);
    EXPECT_FALSE(panel->btnAction->interactable());
    EXPECT_EQ(panel->imgAction->sprite, panel->spHand);
    EXPECT_EQ(beds.size(), 1u);
}

TEST_F(InteractionTest, TheAutomaticTargetIsTheNearestCandidateWithinSixtyDegreesElseTheFirst) {
    PlayerAutoTarget* volume = island->playerAutoTarget.get();
    // Whatever the volume has sensed so far is dropped, so the content and order of the list are
    // the test's own.
    volume->Resources.clear();
    const eng::Vector3 at = volume->transform()->position();
    auto candidate = [&](eng::Vector3 offset) {
        eng::GameObject* o = eng::GameObject::Create("Candidate");
        o->transform()->setPosition(at + offset);
        volume->Resources.emplace_back(o->transform());
        return o->transform();
    };
    // At 180 degrees this one is outside the angle although it is only 1 m away, so it is returned
    // only when nothing inside the angle is left.
    eng::Transform* behind = candidate({0, 0, -1});
    eng::Transform* far = candidate({0, 0, 3});
    eng::Transform* near = candidate({1, 0, 1.5f});
    eng::Transform* later = candidate({0, 0, 2.5f});  // within the angle, farther, listed after near
    eng::Transform* wide = candidate({1, 0, 0.2f});   // nearest, but 79 degrees off
    // near is at 33.7 degrees and 1.80 m, later at 2.5 m and far at 3 m straight ahead, so near
    // wins by distance although far was listed before it.
    EXPECT_EQ(volume->GetResource(), near);
    volume->RemoveResource(later);
    near->gameObject()->SetActive(false);
    EXPECT_EQ(volume->GetResource(), far);
    EXPECT_EQ(volume->Resources.size(), 3u);  // the inactive one left the list
    // The frame lets the destruction take effect. Then only behind at 180 degrees and wide at 79
    // are left, and neither is within 60.
    eng::Destroy(far->gameObject());
    frames(1);
    EXPECT_EQ(volume->GetResource(), behind);  // none within 60 degrees: the first
    volume->RemoveResource(behind);
    volume->RemoveResource(nullptr);
    EXPECT_EQ(volume->GetResource(), wide);
    volume->Resources.clear();
    EXPECT_EQ(volume->GetResource(), nullptr);
}

TEST_F(InteractionTest, TheSensingVolumeListsInteractableThingsAndAutoTargetingPicksThemEveryTenthOfASecond) {
    MyGameManager::autoTarget(true);
    eng::GameObject* b = bed({0, 0, 2});
    box("Rock", "Untagged", "Default", {1, 0, 2});
    box("Shed", "House", "Buildings", {-1, 0, 2});  // a piece that is neither bed, chest nor station
    step(0.02f);
    PlayerAutoTarget* volume = island->playerAutoTarget.get();
    // Of the three boxes only the bed is listed: the rock is untagged, and the shed carries no
    // component that makes it a bed, chest or station.
    ASSERT_EQ(volume->Resources.size(), 1u);
    EXPECT_EQ(volume->Resources[0].get(), b->transform());
    step(0.1f);
    EXPECT_EQ(selected(), b->transform());
    EXPECT_EQ(panel->checkResult, CR::SavePoint);

    // A creature coming within reach takes the selection from the bed within 0.1 s.
    eng::GameObject* dodo = animal({1, 0, 1.5f});
    step(0.12f);
    EXPECT_EQ(selected(), dodo->transform());
    EXPECT_EQ(panel->checkResult, CR::Animal);
    EXPECT_EQ(panel->imgAttack->sprite, panel->spSwordAttack);

    // The distance watch drops it once it is out of reach; leaving the volume takes it off the list.
    dodo->transform()->setPosition({0, 0, 20});
    step(0.12f);
    // Only the creature is ruled out here, as the automatic targeting may already have picked the
    // bed again.
    EXPECT_NE(selected(), dodo->transform());
    EXPECT_EQ(volume->Resources.size(), 1u);

    // A placed chest is a candidate as a bed or a station is.
    eng::GameObject* chest = box("Chest", "House", "Buildings", {-1, 0, 1});
    chest->AddComponent<PlayerChest>();
    step(0.02f);
    ASSERT_EQ(volume->Resources.size(), 2u);
    EXPECT_EQ(volume->Resources[1].get(), chest->transform());
}

TEST_F(InteractionTest, AHousePieceIsClassifiedBedThenChestThenStationAndAnUnknownStationKeepsTheButton) {
    eng::GameObject* both = bed({0, 0, 2});
    // The object is bed and station at once; the result SavePoint shows that the bed is looked for
    // before the station.
    both->AddComponent<CraftPlace>()->type = "Firecamp";
    frames(1);
    panel->selectObject = eng::Ref<eng::Transform>(both->transform());
    EXPECT_TRUE(panel->CheckAll());
    EXPECT_EQ(panel->checkResult, CR::SavePoint);

    eng::GameObject* forge = box("Forge", "House", "Buildings", {1, 0, 2});
    forge->AddComponent<CraftPlace>()->type = "Forge";
    frames(1);
    // Clearing first puts the hand icon back and disables the button. The unknown kind "Forge" is
    // still classified as a station but changes neither of them, which could not be seen with the
    // bed's icon and enabled button still in place.
    panel->ClearSelectObject();
    panel->selectObject = eng::Ref<eng::Transform>(forge->transform());
    EXPECT_TRUE(panel->CheckAll());
    EXPECT_EQ(panel->checkResult, CR::CraftPlace);
    EXPECT_FALSE(panel->btnAction->interactable());
    EXPECT_EQ(panel->imgAction->sprite, panel->spHand);

    // A station of a known kind shows its icon; without the component a "House" piece is not selected.
    forge->GetComponent<CraftPlace>()->type = "Bonfire";
    EXPECT_TRUE(panel->CheckAll());
    EXPECT_EQ(panel->imgAction->sprite, panel->spCraftPlaceFire);
    EXPECT_TRUE(panel->btnAction->interactable());
    panel->selectObject =
        eng::Ref<eng::Transform>(box("Shed", "House", "Buildings", {-1, 0, 2})->transform());
    EXPECT_FALSE(panel->CheckAll());
    EXPECT_EQ(selected(), nullptr);
}

TEST_F(InteractionTest, TheDespawnOfTheSelectedCreatureEndsTheSelection) {
    eng::GameObject* dodo = animal({0, 0, 2});
    frames(1);
    tap(dodo);
    ASSERT_EQ(panel->checkResult, CR::Animal);
    // This id shares the species digits 1007 with the selected creature but not the rest, so the
    // match has to be on the whole unique id.
    Events::instance().Raise(EventAnimalDespawn(1007999));
    EXPECT_EQ(selected(), dodo->transform());
    Events::instance().Raise(EventAnimalDespawn(1007000));
    EXPECT_EQ(selected(), nullptr);
}

TEST_F(InteractionTest, TheAttackButtonAttacksASelectedCreatureShootsWithAReadyBowAndElseSwings) {
    eng::GameObject* dodo = animal({0, 0, 2});
    define("Test_Bow", EquipedSlot::BothArm, WeaponType::Bow, 1, 100, {{StatEnum::ATTACK, 5}});
    define("Test_Arrow", EquipedSlot::Quiver, WeaponType::Ammunition, 50, 0, {{StatEnum::ATTACK, 2}});
    frames(1);
    // The rows cover the order of the choice: a creature comes before a ready bow, and a bow
    // without arrows is not ready and ends in a plain swing.
    struct Case {
        bool bow;
        bool arrows;
        bool creature;
        EnumInteractionAction action;
    } cases[] = {{false, false, false, EnumInteractionAction::ATTACK_FREE},
                 {true, true, false, EnumInteractionAction::SHOOT},
                 {true, false, false, EnumInteractionAction::ATTACK_FREE},
                 {true, true, true, EnumInteractionAction::ANIMAL_ATTACK}};
    for (const Case& c : cases) {
        // Each case starts with empty hands and an empty bag, or the bow of one row would decide
        // the next.
        player().UnEquipAll();
        player().DeleteItems();
        if (c.bow) {
            player().EquipItem(player().AddItem("Test_Bow", 1, "World").front(), true);
        }
        if (c.arrows) {
            player().EquipItem(player().AddItem("Test_Arrow", 10, "World").front(), true);
        }
        takenOut();
        panel->ClearSelectObject();
        if (c.creature) {
            tap(dodo);
        }
        player().actionType = EnumInteractionAction::NONE;
        panel->BtnAttackDown();
        EXPECT_EQ(player().actionType, c.action) << c.bow << c.arrows << c.creature;
        panel->BtnAttackUp();
    }
}

TEST_F(InteractionTest, TheCoolDownRefusesPressesAndItsOverlayEmptiesInTenthsOfASecond) {
    eng::GameObject* b = bed({0, 0, 2});
    frames(1);
    tap(b);
    player().actionType = EnumInteractionAction::RESOURCE_TAKE;
    // The cool-down runs in steps of 0.1 s, so 0.4 s is four of them. After 0.11 s one is gone and
    // the fill is 3/4 = 0.75; after 0.31 s one is left and the panel is still busy; after 0.41 s
    // it is free and takes a press again.
    panel->ActionStart(0.4f);
    EXPECT_FLOAT_EQ(panel->imgActionCD->fillAmount(), 1);
    EXPECT_FLOAT_EQ(panel->imgAttackCD->fillAmount(), 0);
    EXPECT_FALSE(panel->BtnActionClick());
    step(0.11f);
    EXPECT_NEAR(panel->imgActionCD->fillAmount(), 0.75f, 1e-4);
    step(0.2f);
    EXPECT_TRUE(panel->isBusy);
    step(0.1f);
    EXPECT_FALSE(panel->isBusy);
    EXPECT_FLOAT_EQ(panel->imgActionCD->fillAmount(), 0);
    EXPECT_TRUE(panel->BtnActionClick());
}

TEST_F(InteractionTest, AHitFrameAttacksOnlyWhileTheSelectionIsACreature) {
    eng::GameObject* dodo = animal({0, 0, 2});
    eng::GameObject* b = bed({1, 0, 2});
    frames(1);
    tap(dodo);
    panel->BtnAttackDown();
    ASSERT_EQ(player().actionType, EnumInteractionAction::ANIMAL_ATTACK);
    tap(b);  // the attack held on, the selection is now the bed
    // isAttack marks a blow still to be delivered. It is set by hand here, and ActionEvent clears
    // it even when no blow lands; the second call in a row further down finds it cleared and adds
    // nothing.
    motor->isAttack = true;
    panel->ActionEvent();
    EXPECT_TRUE(bars.empty());
    EXPECT_FALSE(motor->isAttack);

    tap(dodo);
    motor->isAttack = true;
    panel->ActionEvent();
    EXPECT_EQ(bars.size(), 1u);
    panel->ActionEvent();  // one blow per clip
    EXPECT_EQ(bars.size(), 1u);
}

TEST_F(InteractionTest, LosingFocusReleasesBothButtons) {
    bool released = false;
    struct Listener {
        bool* flag;
        // The handler inverts the event's value, so released becomes true only through an event
        // that reports the action button as up.
        void On(EventActionBtnPressed& e) { *flag = !e.isActionBtnPressed; }
    } listener{&released};
    Events::instance().AddListener(&listener, &Listener::On);
    panel->btnActionIsDown = true;
    panel->btnAttackIsDown = true;
    panel->OnApplicationFocus(true);
    EXPECT_TRUE(panel->btnActionIsDown);
    panel->OnApplicationFocus(false);
    EXPECT_FALSE(panel->btnActionIsDown || panel->btnAttackIsDown);
    EXPECT_TRUE(released);
    // The listener is a local object while the event hub is a singleton, so it has to be taken off
    // before the test returns.
    Events::instance().RemoveListener(&listener, &Listener::On);
}

TEST_F(InteractionTest, TheActionButtonTakesUpTheStrongestToolForTheResourceOrPutsTheHandItemAway) {
    take("Test_Axe", WeaponType::Axe, 10, true);
    take("Test_Pick_Weak", WeaponType::Pickaxe, 5, false);
    // Attack 9 beats the 5 of the weak pickaxe, and the equal one added afterwards does not
    // displace it: the first of equals is taken.
    ItemStack strong = take("Test_Pick_Strong", WeaponType::Pickaxe, 9, false);
    take("Test_Pick_Also", WeaponType::Pickaxe, 9, false);  // as strong, but later in the bag
    eng::GameObject* rock = resource(20, {0, 0, 2});        // Small_Rock: a pickaxe's
    frames(1);
    tap(rock);
    ASSERT_EQ(panel->checkResult, CR::Resource);
    EXPECT_EQ(panel->imgAction->sprite, panel->spPickaxe);

    EXPECT_TRUE(panel->BtnActionClick());
    EXPECT_EQ(player().actionType, EnumInteractionAction::RESOURCE_ATTACK);
    EXPECT_EQ(inMainArm(), "Test_Pick_Strong");
    EXPECT_TRUE(motor->m_Animator()->GetBool("Action"));
    panel->OnActionEnd();  // the clip ends, the button is not held: the axe comes back
    EXPECT_EQ(inMainArm(), "Test_Axe");
    EXPECT_EQ(player().actionType, EnumInteractionAction::NONE);
    EXPECT_FALSE(motor->m_Animator()->GetBool("Action"));

    // With the three pickaxes gone no tool fits the rock. The press is still accepted, but the
    // hand item is put away and the action becomes RESOURCE_ATTACK_OTHER.
    for (const std::string name : {"Test_Pick_Weak", "Test_Pick_Strong", "Test_Pick_Also"}) {
        player().DeleteItem(name, 1);
    }
    EXPECT_TRUE(panel->BtnActionClick());
    EXPECT_EQ(player().actionType, EnumInteractionAction::RESOURCE_ATTACK_OTHER);
    EXPECT_EQ(inMainArm(), "none");
    panel->OnActionEnd();
    EXPECT_EQ(inMainArm(), "Test_Axe");

    // A bush is gathered by hand, with its sound and the hand animation; the axe goes away meanwhile.
    // The highlight moves with the selection.
    eng::GameObject* bush = resource(8, {-1, 0, 2});
    frames(1);
    using M = ResourceObject::ResourcesMaterial;
    EXPECT_EQ(rock->GetComponent<ResourceObject>()->currentMat, M::outlineMat);
    tap(bush);
    ASSERT_EQ(panel->checkResult, CR::Resource);
    EXPECT_EQ(rock->GetComponent<ResourceObject>()->currentMat, M::staticMat);
    EXPECT_EQ(bush->GetComponent<ResourceObject>()->currentMat, M::outlineMat);
    EXPECT_TRUE(panel->BtnActionClick());
    EXPECT_EQ(player().actionType, EnumInteractionAction::RESOURCE_TAKE);
    EXPECT_TRUE(motor->m_Animator()->GetBool("HandAction"));
    EXPECT_EQ(inMainArm(), "none");
    EXPECT_EQ(PlayerSound::instance()->sndResourcesTake->audio()->startCount(), 1);
    panel->OnActionEnd();
    EXPECT_EQ(inMainArm(), "Test_Axe");
    (void)strong;
}

TEST_F(InteractionTest, HoldingTheActionButtonGathersOnceAClipUntilTheTreeIsGoneThenTheAxeGoesBack) {
    defineResource(777, WeaponType::Axe, 30);
    take("Test_Club", WeaponType::Club, 4, true);
    ItemStack axe = take("Test_Axe", WeaponType::Axe, 12, false);
    eng::GameObject* tree = resource(777, {0, 0, 2});
    frames(1);
    tap(tree);
    ASSERT_EQ(panel->checkResult, CR::Resource);
    panel->BtnActionDown();
    EXPECT_EQ(inMainArm(), "Test_Axe");
    int hits = 0;
    // The loop ends when the felled tree drops out of the selection; 200 frames of 1/30 s, some
    // 6.7 s, are the limit. One Wood per blow makes the change in the count the number of blows.
    for (int frame = 0; frame < 200 && panel->selectObject; ++frame) {
        const int before = player().items.GetItemsCountWithName("Wood");
        step(1.0f / 30);
        hits += player().items.GetItemsCountWithName("Wood") - before;
        // Every press during the cool-down is refused.
        if (panel->isBusy) {
            EXPECT_FALSE(panel->BtnActionClick());
        }
    }
    // The amount goes from 30 to 18 to 6, and the third blow takes the rest.
    EXPECT_EQ(hits, 3);  // 12 a blow from 30
    EXPECT_EQ(panel->selectObject, nullptr);
    // Each blow wears the axe by its full 12, the last one too, though only 6 were left in the
    // tree: 3 * 12 = 36.
    EXPECT_EQ(axe->itemDurability, 1000 - 36);
    // The button is still down here: a further second without a tree brings no wood, and the club
    // is back in the hand.
    step(1);
    EXPECT_EQ(player().items.GetItemsCountWithName("Wood"), 3);
    EXPECT_FALSE(panel->BtnActionClick());
    EXPECT_EQ(inMainArm(), "Test_Club");
    EXPECT_FALSE(motor->m_Animator()->GetBool("Action"));
    panel->BtnActionUp();
}

}  // namespace
