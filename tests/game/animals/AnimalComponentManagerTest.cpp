/*
 * Assembles creature models in code and switches them between pet and wild animal through
 * AnimalComponentManager. The helper model() adds the parts, lets FindComponent collect references
 * while the object is still inactive, then activates it and runs a frame. SetPet and SetNPC then
 * decide which brain, body, tag, saddle and finder targets are in force, and the tests check both
 * directions as well as a repeated switch. The fixture's agent, flight and saddle pointers refer
 * to the model built last.
 */
#include "game/animals/AnimalComponentManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshRenderer.h"
#include "game/animals/AnimalAnimator.h"
#include "game/animals/AnimalFlying.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/AnimalsAutoTarget.h"
#include "game/animals/NPCAnimalController.h"
#include "game/animals/NPCFlyAnimalController.h"
#include "game/animals/NPCSound.h"
#include "game/animals/PetController.h"
#include "game/core/Events.h"
#include "tests/support/HeadlessFixture.h"

namespace {

constexpr int kRaptor = 1001;
constexpr int kPterodactyl = 1005;  // the catalogue's flyer

// A wild creature model as the scenes carry it: identity, agent, brain (and for a flyer the flight
// driver, off), a sound set and a finder below it, a saddle (hidden) and level-of-detail renderers.
class AnimalComponentManagerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Events is reset before and after each test, so nothing it holds carries over from one
        // test to the next.
        Events::ResetForTests();
        engine().scenes().CreateScene("Island_1");
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }

    AnimalComponentManager* model(int species, bool fly) {
        eng::GameObject* o = eng::GameObject::Create("Creature");
        o->setTag("Animals");
        // The object stays inactive while it is put together, so its parts come alive together
        // once their fields are set.
        o->SetActive(false);
        auto* identity = o->AddComponent<AnimalObject>();
        identity->typeId = species;
        // Species 1001 gets the id 10010001, so the two species used here have different ids.
        identity->uniqueId = species * 10000 + 1;
        agent = o->AddComponent<eng::NavMeshAgent>();
        // These sizes are later expected on the pet's CharacterController, which takes its radius
        // and height from the agent.
        agent->radius = 0.8f;
        agent->height = 3;
        o->AddComponent<AnimalAnimator>();
        if (fly) {
            o->AddComponent<NPCFlyAnimalController>();
            flight = o->AddComponent<AnimalFlying>();
            // Switched off before the model is activated, because a creature in the scene starts
            // on the ground.
            flight->setEnabled(false);
        } else {
            o->AddComponent<NPCAnimalController>();
        }
        eng::GameObject* sounds = child(o, "Sounds");
        sounds->AddComponent<NPCSound>();
        eng::GameObject* sense = child(o, "Finder");
        sense->AddComponent<eng::SphereCollider>()->isTrigger = true;
        sense->AddComponent<AnimalsAutoTarget>();
        saddle = child(o, "Saddle");
        saddle->SetActive(false);
        eng::GameObject* lod = child(o, "LOD");
        lod->AddComponent<eng::LODGroup>();
        child(lod, "Body")->AddComponent<eng::MeshRenderer>();
        child(lod, "Head")->AddComponent<eng::MeshRenderer>();
        child(o, "Shadow")->AddComponent<eng::MeshRenderer>();  // not part of the creature's look
        auto* manager = o->AddComponent<AnimalComponentManager>();
        manager->FindComponent();
        // The saddle is assigned by hand here, so the tests of the switch do not depend on a
        // lookup for it.
        manager->sedloObj = saddle;
        o->SetActive(true);
        frames(1);
        return manager;
    }
    static eng::GameObject* child(eng::GameObject* parent, const char* name) {
        eng::GameObject* c = eng::GameObject::Create(name);
        c->transform()->SetParent(parent->transform(), false);
        return c;
    }

    eng::NavMeshAgent* agent = nullptr;
    AnimalFlying* flight = nullptr;
    eng::GameObject* saddle = nullptr;
};

TEST_F(AnimalComponentManagerTest, FindComponentFillsTheSoundsTheFinderAndTheLookOfTheModel) {
    AnimalComponentManager* m = model(kRaptor, false);
    ASSERT_TRUE(m->snd);
    EXPECT_EQ(m->snd->gameObject()->name(), "Sounds");
    ASSERT_TRUE(m->autoTarget);
    EXPECT_EQ(m->autoTarget->gameObject()->name(), "Finder");
    // The model has three renderers; the two below the LODGroup count, and the shadow beside it
    // does not.
    ASSERT_EQ(m->renderers.size(), 2u);
    EXPECT_EQ(m->renderers[0]->gameObject()->name(), "Body");
}

TEST_F(AnimalComponentManagerTest, APetRunsItsOwnBrainAndBodyAndNoWildBrainEvenWithoutSetNPC) {
    AnimalComponentManager* m = model(kPterodactyl, true);
    auto* wild = m->GetComponent<NPCFlyAnimalController>();
    flight->setEnabled(true);  // in the air when tamed (a flight needs no route to be cut short)
    // Both values are set on the manager before the switch, to show that the pet's
    // componentManager gives them back.
    m->ridePositions = m->transform();
    m->CameraOffset = {0, 4, -9};

    PetController* pet = m->SetPet();
    ASSERT_NE(pet, nullptr);
    EXPECT_TRUE(pet->enabled());
    EXPECT_EQ(pet->componentManager->ridePositions.get(), m->transform());
    EXPECT_TRUE(eng::Vector3::approximately(pet->componentManager->CameraOffset, {0, 4, -9}));
    // The wild brain is switched off but stays on the object, so its pointer can still be asked
    // here.
    EXPECT_FALSE(wild->enabled());
    EXPECT_FALSE(flight->enabled());
    EXPECT_TRUE(agent->enabled());
    EXPECT_EQ(m->gameObject()->tag(), "PlayerPet");
    EXPECT_TRUE(saddle->activeSelf());
    // The finder's targets follow the owner's side: a pet looks for "Animals", a wild creature for
    // "Player" and "PlayerPet".
    EXPECT_EQ(m->autoTarget->Targets, std::vector<std::string>{"Animals"});
    auto* body = m->GetComponent<eng::CharacterController>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->enabled());
    EXPECT_FLOAT_EQ(body->radius, 0.8f);
    EXPECT_FLOAT_EQ(body->height, 3);
    // The centre lies at half the height, 3 / 2 = 1.5, so the capsule stands on the model's origin
    // instead of reaching below it.
    EXPECT_FLOAT_EQ(body->center.y, 1.5f);

    m->DecreaseCharacterControllerRadius(4);
    // The argument is a divisor for both sizes: 0.8 / 4 = 0.2 and 3 / 4 = 0.75. That is why 0 has
    // to be refused.
    EXPECT_FLOAT_EQ(body->radius, 0.2f);
    EXPECT_FLOAT_EQ(body->height, 0.75f);
    m->DecreaseCharacterControllerRadius(0);  // refused, with a line naming the model
    EXPECT_FLOAT_EQ(body->radius, 0.2f);
    EXPECT_TRUE(log.contains("Creature"));

    // A second switch reuses what the first added.
    EXPECT_EQ(m->SetPet(), pet);
    EXPECT_EQ(m->gameObject()->GetComponents<PetController>().size(), 1u);
    EXPECT_EQ(m->gameObject()->GetComponents<eng::CharacterController>().size(), 1u);
}

TEST_F(AnimalComponentManagerTest, BackInTheWildItsSpeciesBrainRunsAndThePetPartsRest) {
    struct Case {
        const char* name;
        int species;
        bool fly;
    };
    for (const Case& c : {Case{"walker", kRaptor, false}, Case{"flyer", kPterodactyl, true}}) {
        SCOPED_TRACE(c.name);
        AnimalComponentManager* m = model(c.species, c.fly);
        // Each model becomes a pet first, so that SetNPC has pet parts to switch off and a tag,
        // saddle and targets to turn back.
        PetController* pet = m->SetPet();
        NPCAnimalController* wild = m->SetNPC();
        ASSERT_NE(wild, nullptr);
        // SetNPC returns the base type for both species, so the cast tells whether the flyer
        // really got its own brain.
        EXPECT_EQ(dynamic_cast<NPCFlyAnimalController*>(wild) != nullptr, c.fly);
        EXPECT_TRUE(wild->enabled());
        EXPECT_EQ(wild->componentManager.get(), m);
        EXPECT_EQ(m->animalFlying() != nullptr, c.fly);
        EXPECT_FALSE(pet->enabled());
        EXPECT_FALSE(m->GetComponent<eng::CharacterController>()->enabled());
        EXPECT_EQ(m->gameObject()->tag(), "Animals");
        EXPECT_FALSE(saddle->activeSelf());
        EXPECT_EQ(m->autoTarget->Targets, (std::vector<std::string>{"Player", "PlayerPet"}));
        // The flight pointer is set by model() for flyers alone, so the walker must not reach this
        // check.
        if (c.fly) {
            EXPECT_FALSE(flight->enabled());
        }
    }
}

}  // namespace
