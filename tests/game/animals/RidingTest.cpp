// Riding a pet on the shipped island: on land, in the air, at the water surface, under water and on
// the sea bottom, and the dismissals when a pet is steered into a medium it cannot enter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/Tweens.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PetController.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerStats.h"
#include "game/player/StatEnum.h"
#include "game/player/UserControlPerson.h"
#include "tests/support/IslandFixture.h"
#include "tests/support/SoakCount.h"

namespace {

constexpr float kSea = 35;  // the island's water surface

class RidingTest : public test::IslandTest {
protected:
    void SetUp() override {
        IslandTest::SetUp();
        rider = UserControlPerson::instance();
        ASSERT_NE(rider, nullptr);
        Events::instance().AddListener(this, &RidingTest::OnToast);
    }
    void TearDown() override {
        Events::instance().RemoveListener(this, &RidingTest::OnToast);
        for (const auto& registered : axes) {
            registered->Remove();
        }
        IslandTest::TearDown();
    }
    void OnToast(EventSystemMsg& e) { toasts.push_back(e.msg); }

    // The height of the island's ground under (x, z).
    static float groundAt(float x, float z) {
        static const int terrain = eng::LayerMask::GetMask({"Terrain"});
        const auto hit = eng::Physics::Raycast({x, 100, z}, eng::Vector3::down(), 200, terrain,
                                               eng::QueryTriggerInteraction::Ignore);
        return hit ? hit->point.y : -1000;
    }
    // The first point of the bay's centre line (x 0, going out to sea) whose ground lies in [low, high].
    static std::optional<eng::Vector3> bayGroundBetween(float low, float high) {
        for (float z = 15; z < 75; z += 0.25f) {
            const float y = groundAt(0, z);
            if (y >= low && y <= high) {
                return eng::Vector3(0, y, z);
            }
        }
        return std::nullopt;
    }

    // The pet body of `species` at `at`, switched to the pet brain, the active pet, and mounted.
    PetController* mount(std::shared_ptr<NPCTemplate> species, eng::Vector3 at, float heading = 0) {
        eng::GameObject* model = eng::Instantiate("prefab/Animals/" + species->name);
        EXPECT_NE(model, nullptr);
        if (!model) {
            return nullptr;
        }
        model->transform()->setPosition(at);
        model->transform()->setEulerAngles({0, heading, 0});
        PetController* pet = model->GetComponent<AnimalComponentManager>()->SetPet();
        pet->template_ = species;
        PlayerPet& record = MyPlayer::instance().pet;
        record.id = species->npc_id;
        record.template_ = species;
        record.HP = static_cast<float>(species->stats.max_hp);
        // Beside its rider: a pet left far from the player would warp to the player's side.
        rider->SetPosition(at, eng::Quaternion::identity());
        frames(1);
        rider->SetRide(model);
        EXPECT_TRUE(record.isRiding);
        return pet;
    }
    // A copy of a shipped species with other abilities.
    static std::shared_ptr<NPCTemplate> variant(const std::string& name,
                                                const std::function<void(NPCTemplate&)>& change) {
        auto copy = std::make_shared<NPCTemplate>(*speciesNamed(name));
        change(*copy);
        return copy;
    }

    // The stick's axes and the ride HUD's up and down buttons, registered here while nothing has.
    void axis(const char* name, float value) {
        if (!eng::CrossPlatformInputManager::AxisExists(name)) {
            auto registered = std::make_shared<eng::VirtualAxis>(name);
            eng::CrossPlatformInputManager::RegisterVirtualAxis(registered);
            axes.push_back(registered);
        }
        eng::CrossPlatformInputManager::SetAxis(name, value);
    }
    void flying(float value) { axis("FlyingVirtualAxis", value); }
    void stick(float horizontal, float vertical) {
        axis("Horizontal", horizontal);
        axis("Vertical", vertical);
    }
    // One physics step.
    void physicsStep() { engine().StepFrames(1, eng::Time::fixedDeltaTime()); }

    bool dismissedWith(const char* key) const {
        return !toasts.empty() && toasts.back() == Localization::GetText(key) &&
               MyPlayer::instance().pet.id == 0;
    }

    UserControlPerson* rider = nullptr;
    std::vector<std::string> toasts;
    std::vector<std::shared_ptr<eng::VirtualAxis>> axes;
};

float roll(const PetController* pet) {
    float z = pet->transform()->eulerAngles().z;
    return z > 180 ? z - 360 : z;
}

TEST_F(RidingTest, WithoutInputAGroundPetStandsStillAndItsRollEasesBackToLevel) {
    const eng::Vector3 at(10, groundAt(10, -5), -5);
    PetController* pet = mount(speciesNamed("Raptor"), at);
    ASSERT_NE(pet, nullptr);
    pet->transform()->setEulerAngles({0, 30, 20});
    stick(0.2f, 0.2f);  // squared length 0.08: inside the dead zone
    step(1);
    const eng::Vector3 now = pet->transform()->position();
    EXPECT_NEAR(now.x, at.x, 0.01f);
    EXPECT_NEAR(now.z, at.z, 0.01f);
    EXPECT_NEAR(now.y, at.y, 0.1f) << "on the ground";
    EXPECT_FALSE(pet->isMovig);
    EXPECT_LT(std::abs(roll(pet)), 20 * 0.2f) << "eased towards 0";
    EXPECT_NEAR(pet->transform()->eulerAngles().y, 30, 0.01f) << "the heading stays";
    EXPECT_TRUE(toasts.empty());
}

TEST_F(RidingTest, OnLandThePetRunsAtTwiceItsRunSpeed) {
    const auto raptor = speciesNamed("Raptor");
    // A flat lane with nothing on it along the view (+z), 30 units long.
    std::optional<eng::Vector3> lane;
    for (float x = -60; x <= 60 && !lane; x += 5) {
        for (float z = -60; z <= 0 && !lane; z += 5) {
            const float y = groundAt(x, z);
            const bool flat =
                std::abs(groundAt(x, z + 30) - y) < 0.5f && std::abs(groundAt(x, z + 15) - y) < 0.5f;
            const bool clear =
                !eng::Physics::SphereCast({x, y + 1.5f, z}, 1.2f, eng::Vector3::forward(), 30,
                                          eng::kDefaultRaycastLayers, eng::QueryTriggerInteraction::Ignore);
            if (flat && clear) {
                lane = eng::Vector3(x, y, z);
            }
        }
    }
    ASSERT_TRUE(lane);
    const eng::Vector3 at = *lane;
    PetController* pet = mount(raptor, at);
    ASSERT_NE(pet, nullptr);
    stick(0, 1);
    step(0.5f);  // up to speed and turned along the view
    const eng::Vector3 from = pet->transform()->position();
    step(1);
    const eng::Vector3 moved = pet->transform()->position() - from;
    EXPECT_NEAR(std::hypot(moved.x, moved.z), raptor->stats.run_speed * PetController::SPEED_RIDE_MUL, 1.0f);
    EXPECT_TRUE(pet->isMovig);
    EXPECT_FALSE(pet->isFly);
}

// A flyer on the ground with the up button held is in the air in the same step and rises straight up
// at its flying speed; one without a flying speed rises at its riding speed, and both can land.
TEST_F(RidingTest, AFlyerTakesOffStraightUpInTheSameStepAndLandsAgain) {
    struct Case {
        const char* name;
        float flySpeed;  // < 0: as shipped
    };
    for (const Case c : {Case{"shipped", -1}, Case{"no flying speed", 0}}) {
        SCOPED_TRACE(c.name);
        auto species = variant("Pterodactyl", [&](NPCTemplate& t) {
            if (c.flySpeed >= 0) {
                t.stats.fly_speed = c.flySpeed;
            }
        });
        const float expected = c.flySpeed == 0 ? species->stats.run_speed * PetController::SPEED_RIDE_MUL
                                               : species->stats.fly_speed;
        const eng::Vector3 at(20, groundAt(20, 0), 0);
        PetController* pet = mount(species, at);
        ASSERT_NE(pet, nullptr);
        physicsStep();
        ASSERT_FALSE(pet->isFly) << "standing on the ground";
        flying(1);
        const float before = pet->transform()->position().y;
        physicsStep();
        EXPECT_TRUE(pet->isFly);
        EXPECT_NEAR(pet->transform()->position().y - before, expected * eng::Time::fixedDeltaTime(), 0.02f);
        step(1);
        const eng::Vector3 up = pet->transform()->position();
        EXPECT_NEAR(up.x, at.x, 0.01f);
        EXPECT_NEAR(up.z, at.z, 0.01f);
        EXPECT_GT(up.y, at.y + expected * 0.8f);

        flying(-1);
        step(4);
        EXPECT_FALSE(pet->isFly) << "landed";
        EXPECT_NEAR(pet->transform()->position().y, at.y, 0.3f);
        flying(0);
        rider->SetUnRide(pet->gameObject());
        eng::Destroy(pet->gameObject());
        frames(1);
    }
}

TEST_F(RidingTest, ASwimOnlySpeciesDivesWhenPressedDownAndIsDismissedOnTheNextStep) {
    auto swimmer = variant("Plesiosaur", [](NPCTemplate& t) { t.tame.canUnderwater = false; });
    const float marker = 1.2f;  // the model's water-line height
    PetController* pet = mount(swimmer, {0, kSea - marker - 0.8f, 50});
    ASSERT_NE(pet, nullptr);
    ASSERT_TRUE(pet->onWater) << "a swimmer is mounted at the surface";
    flying(-1);
    physicsStep();
    EXPECT_TRUE(pet->inWater) << "the dive comes first";
    EXPECT_FALSE(pet->onWater);
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(MyPlayer::instance().pet.id, swimmer->npc_id);
    physicsStep();
    EXPECT_TRUE(dismissedWith("#DinoCannotSwimUnderwater"));
}

TEST_F(RidingTest, ASwimmerThatReachesLandIsDismissedAndOtherPetsWalkOutOfTheWater) {
    struct Case {
        const char* name;
        std::shared_ptr<NPCTemplate> species;
        const char* toast;  // null: it walks on
    };
    const Case cases[] = {
        {"swimmer", speciesNamed("Plesiosaur"), "#DinoCannotWalk"},
        {"swimmer that walks the bottom",
         variant("Plesiosaur", [](NPCTemplate& t) { t.tame.canBottom = true; }), "#DinoCannotWalk"},
        {"bottom walker", speciesNamed("WhistleCrab"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        const eng::Vector3 at(10, groundAt(10, -5), -5);
        PetController* pet = mount(c.species, at);
        ASSERT_NE(pet, nullptr);
        pet->onWater = true;  // it has just come ashore
        step(0.2f);
        if (c.toast) {
            EXPECT_TRUE(dismissedWith(c.toast));
        } else {
            EXPECT_TRUE(toasts.empty());
            EXPECT_FALSE(pet->onWater || pet->inWater);
            EXPECT_TRUE(MyPlayer::instance().pet.isRiding);
        }
        rider->SetUnRide(pet->gameObject());
        eng::Destroy(pet->gameObject());
        frames(1);
    }
}

// A species without the ability is dismissed by where its water-line marker is: less than 2 units
// under the surface it would swim, deeper it would dive; a diver that cannot swim fails at the top.
TEST_F(RidingTest, APetSteeredIntoWaterItCannotEnterIsDismissedWithTheRightToast) {
    const std::optional<eng::Vector3> shallow = bayGroundBetween(kSea - 1.1f - 1.6f, kSea - 1.1f - 0.7f);
    const std::optional<eng::Vector3> deep = bayGroundBetween(-100, kSea - 2 - 1.1f - 0.5f);
    ASSERT_TRUE(shallow && deep);
    struct Case {
        const char* name;
        std::shared_ptr<NPCTemplate> species;
        eng::Vector3 at;
        float axis;
        const char* toast;
    };
    const Case cases[] = {
        {"land species in the shallows", speciesNamed("Raptor"), *shallow, 0, "#DinoCannotSwim"},
        {"land species in deep water", speciesNamed("Raptor"), *deep, 0, "#DinoCannotSwimUnderwater"},
        {"diver that cannot swim, coming up",
         variant("Plesiosaur", [](NPCTemplate& t) { t.tame.canSwim = false; }),
         {0, 30, 55},
         1,
         "#DinoCannotSwim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        PetController* pet = mount(c.species, c.at);
        ASSERT_NE(pet, nullptr);
        flying(c.axis);
        for (int i = 0; i < 300 && MyPlayer::instance().pet.id != 0; ++i) {
            physicsStep();
        }
        EXPECT_TRUE(dismissedWith(c.toast)) << (toasts.empty() ? "no toast" : toasts.back());
        flying(0);
        rider->SetUnRide(pet->gameObject());
        eng::Destroy(pet->gameObject());
        frames(1);
    }
}

TEST_F(RidingTest, ABottomWalkerKeepsWalkingWithGravityUnderWaterAndThePlayerLosesTheTorch) {
    MyPlayer& player = MyPlayer::instance();
    player.AddItemSilently("Torch", 1);
    player.EquipItem(player.items.GetItemWithName("Torch"), true);
    ASSERT_TRUE(player.items.GetItemWithName("Torch")->isEquipped);
    const std::optional<eng::Vector3> floor = bayGroundBetween(-100, kSea - 4);
    ASSERT_TRUE(floor);
    PetController* pet = mount(speciesNamed("WhistleCrab"), *floor + eng::Vector3(0, 0.5f, 0));
    ASSERT_NE(pet, nullptr);
    step(0.5f);
    EXPECT_TRUE(pet->inWater);
    EXPECT_NEAR(pet->transform()->position().y,
                groundAt(pet->transform()->position().x, pet->transform()->position().z), 0.35f)
        << "fell to the floor and stays on it";
    EXPECT_FALSE(player.items.GetItemWithName("Torch")->isEquipped);
    EXPECT_TRUE(toasts.empty());

    const eng::Vector3 from = pet->transform()->position();
    stick(0, 1);
    step(1);
    const eng::Vector3 to = pet->transform()->position();
    EXPECT_GT(std::hypot(to.x - from.x, to.z - from.z), 1) << "walks along the bottom";
    EXPECT_NEAR(to.y, groundAt(to.x, to.z), 0.4f);
    EXPECT_TRUE(player.pet.isRiding);
}

// Taken off a flying Pterodactyl above something that is not island ground, the player drops and the
// pet stays in the air; once the player stands on the ground the pet is called back to its side.
TEST_F(RidingTest, APterodactylLeftInTheAirOverAnythingButGroundStaysUntilThePlayerLands) {
    eng::GameObject* trunk = eng::GameObject::Find("Island_1/Landmarks/Tree/Trunk");
    ASSERT_NE(trunk, nullptr);
    const eng::Vector3 top = trunk->transform()->position();
    auto hit = eng::Physics::Raycast(top + eng::Vector3(0, 20, 0), eng::Vector3::down(), 40);
    ASSERT_TRUE(hit && !hit->collider->CompareTag("Map")) << "the trunk is no island ground";
    PetController* pet = mount(speciesNamed("Pterodactyl"), top + eng::Vector3(0, 10, 0));
    ASSERT_NE(pet, nullptr);
    flying(1);
    step(0.2f);
    flying(0);
    ASSERT_TRUE(pet->isFly);
    const eng::Vector3 left = pet->transform()->position();
    rider->SetUnRide(pet->gameObject());
    EXPECT_FALSE(pet->IsGround);
    EXPECT_FALSE(MyPlayer::instance().pet.isRiding);
    frames(1);
    EXPECT_TRUE(eng::Vector3::approximately(pet->transform()->position(), left, 0.01f))
        << "stays where it is";

    // The player falls past the trunk onto the island's ground.
    rider->SetPosition(top + eng::Vector3(3, 0, 0), rider->rotation());
    for (int i = 0; i < 300 && !pet->IsGround; ++i) {
        frames(1);
    }
    EXPECT_TRUE(pet->IsGround) << "warped to the player";
}

// The riding soak: each cycle rides a Pterodactyl on land, up into the air and down again, and a
// Plesiosaur along the surface, down under it to the bottom and back up, taking the player off each.
// The rider never ends inside the ground, a mount keeps nothing of its ride once left, and it can be
// mounted again on the very next step.
class RidingSoakTest : public RidingTest {
protected:
    // Steps until `done` holds, at most `limit` steps; false when it never did.
    bool stepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            physicsStep();
            checkRider();
        }
        return done();
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            physicsStep();
            checkRider();
        }
    }
    void checkRider() {
        const eng::Vector3 at = rider->transform()->position();
        const float ground = groundAt(at.x, at.z);
        if (at.y < ground - 0.05f) {
            ++insideGround;
        }
    }
    // Off, at rest, and on again in the next step.
    void leaveAndRemount(PetController* pet) {
        rider->SetUnRide(pet->gameObject());
        EXPECT_FALSE(MyPlayer::instance().pet.isRiding);
        EXPECT_FALSE(pet->isMovig || pet->prevIsMovig || pet->isFly);
        EXPECT_EQ(pet->flyAngle, 0);
        EXPECT_EQ(pet->swimAngle, 0);
        physicsStep();
        rider->SetRide(pet->gameObject());
        EXPECT_TRUE(MyPlayer::instance().pet.isRiding);
        EXPECT_TRUE(pet->cc && pet->cc->enabled());
        rider->SetUnRide(pet->gameObject());
    }
    void ride(PetController* pet, std::shared_ptr<NPCTemplate> species, eng::Vector3 at) {
        // Put there as a call would put a fresh body: whatever the pet was left doing (a swimmer's rise
        // to the surface) does not carry it off again.
        eng::Tweens::Kill(*pet->transform());
        pet->transform()->setPosition(at);
        PlayerPet& record = MyPlayer::instance().pet;
        record.id = species->npc_id;
        record.template_ = species;
        rider->SetRide(pet->gameObject());
    }

    int insideGround = 0;
};

TEST_F(RidingSoakTest, LandAirSurfaceDiveBottomAndBackWithoutStuckOrBuriedRiders) {
    const int cycles = test::soakCount(10000, 3);
    const auto pterodactyl = speciesNamed("Pterodactyl");
    const auto plesiosaur = speciesNamed("Plesiosaur");
    const eng::Vector3 field(20, groundAt(20, 0), 0);
    const eng::Vector3 bay(0, kSea - 1.2f - 0.8f, 55);
    PetController* flyer = mount(pterodactyl, field);
    ASSERT_NE(flyer, nullptr);
    rider->SetUnRide(flyer->gameObject());
    PetController* swimmer = mount(plesiosaur, bay);
    ASSERT_NE(swimmer, nullptr);
    rider->SetUnRide(swimmer->gameObject());
    // The first check that failed, with its cycle.
    std::string failed;
    auto check = [&](bool ok, const char* what, int cycle) {
        if (!ok && failed.empty()) {
            failed = std::string(what) + " in cycle " + std::to_string(cycle);
        }
    };
    for (int cycle = 0; cycle < cycles && failed.empty(); ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        // Fed and healed: a rider who starves (after about 140 cycles) falls off in the air.
        PlayerStats& stats = MyPlayer::instance().stats;
        stats.SetStatValue(StatEnum::FOOD, stats.GetStatValue(StatEnum::MAX_FOOD));
        stats.SetStatValue(StatEnum::HP, stats.GetStatValue(StatEnum::MAX_HP));
        // Land, take off, land. One body at a time, as in the game: the other pet is put away.
        swimmer->gameObject()->SetActive(false);
        flyer->gameObject()->SetActive(true);
        ride(flyer, pterodactyl, field);
        stick(0, 1);
        steps(10);
        stick(0, 0);
        check(stepUntil([&] { return flyer->isMovig == false; }, 5), "the flyer stops on the ground", cycle);
        flying(1);
        steps(25);
        check(flyer->isFly, "the flyer takes off", cycle);
        flying(-1);
        check(stepUntil([&] { return !flyer->isFly; }, 400), "the flyer lands", cycle);
        flying(0);
        leaveAndRemount(flyer);

        // Surface, dive, bottom, surface.
        flyer->gameObject()->SetActive(false);
        swimmer->gameObject()->SetActive(true);
        ride(swimmer, plesiosaur, bay);
        stick(0, 1);
        steps(10);
        check(swimmer->onWater, "the swimmer swims at the surface", cycle);
        stick(0, 0);
        flying(-1);
        check(stepUntil([&] { return swimmer->inWater; }, 60), "the swimmer dives", cycle);
        float last = 1e9f;
        check(stepUntil(
                  [&] {
                      const float y = swimmer->transform()->position().y;
                      const bool still = std::abs(y - last) < 1e-3f;
                      last = y;
                      return still;
                  },
                  600),
              "the swimmer rests on the bottom", cycle);
        flying(1);
        check(stepUntil([&] { return swimmer->onWater; }, 600), "the swimmer comes back up", cycle);
        flying(0);
        leaveAndRemount(swimmer);
        check(toasts.empty(), "no dismissal", cycle);
    }
    EXPECT_EQ(failed, "");
    EXPECT_EQ(insideGround, 0);
    EXPECT_TRUE(toasts.empty()) << toasts.front();
}

}  // namespace
