// The pet models of prefab/Dinos, one per species, against what the pet brain and riding rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/AnimalController.h"
#include "game/animals/AnimalFlying.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/AnimalsAutoTarget.h"
#include "game/animals/NPCAnimalController.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCSound.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PetController.h"
#include "game/core/ParseObjects.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Checks pet data without a running game, first the models and then the template loader. The first
// test makes one model for each species in the shipped collection and inspects its components,
// their links and its clip events. The second feeds the loader a small text of its own, so it does
// not depend on the shipped species.
class PetModelContentTest : public test::HeadlessTest {};

TEST_F(PetModelContentTest, EverySpeciesHasAPetModelWithThePetBrainAndTheRidingParts) {
    const std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
    ASSERT_TRUE(npcs && !npcs->NPCs.empty());
    for (const std::shared_ptr<NPCTemplate>& species : npcs->NPCs) {
        SCOPED_TRACE(species->name);
        // Opened before the model is made, so that whatever the loading logs is caught, and opened
        // anew for each species so lines are not blamed on the next one. A line at Warning or
        // above fails the test.
        eng::Log::Capture log;
        eng::GameObject* root = eng::Instantiate("prefab/Dinos/" + species->name);
        ASSERT_NE(root, nullptr);
        for (const eng::Log::Line& line : log.lines()) {
            EXPECT_LT(line.level, eng::Log::Level::Warning) << line.text;
        }
        EXPECT_EQ(root->tag(), "PlayerPet");
        auto* identity = root->GetComponent<AnimalObject>();
        ASSERT_NE(identity, nullptr);
        // The model is found by the species name but carries a number of its own, so a copied
        // model with the old id would be caught here.
        EXPECT_EQ(identity->typeId, species->npc_id);

        // The species goes to the first creature brain when the model starts: the pet brain, alone.
        const std::vector<AnimalController*> brains = root->GetComponents<AnimalController>();
        // The lookup by the base class also returns derived brains, so a wild brain left beside
        // the pet brain makes the count 2. The check is fatal because brains[0] is read next.
        ASSERT_EQ(brains.size(), 1u);
        EXPECT_NE(dynamic_cast<PetController*>(brains[0]), nullptr);
        EXPECT_FALSE(root->GetComponent<AnimalFlying>()) << "the wild flight stays with the wild model";

        // Creatures carry no body: without one of its own the pet's finder would sense none of them.
        auto* body = root->GetComponent<eng::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic) << "the agent moves the pet";

        auto* parts = root->GetComponent<AnimalComponentManager>();
        ASSERT_NE(parts, nullptr);
        EXPECT_EQ(brains[0]->componentManager.get(), parts);
        EXPECT_TRUE(parts->snd);
        ASSERT_TRUE(parts->autoTarget);
        // The whole list is compared, so an extra tag fails as much as a missing one.
        EXPECT_EQ(parts->autoTarget->Targets, std::vector<std::string>{"Animals"});
        EXPECT_TRUE(parts->sedloObj) << "a saddle to show";
        ASSERT_TRUE(parts->ridePositions) << "a seat for the rider";
        EXPECT_TRUE(parts->ridePositions->IsChildOf(root->transform()));
        ASSERT_TRUE(parts->SwimWaterLine) << "the water probes start from it";
        EXPECT_GT(parts->CameraOffset.sqrMagnitude(), 0);

        // Every clip event reaches a component of the pet model.
        auto* animator = root->GetComponent<eng::Animator>();
        ASSERT_TRUE(animator && animator->controller);
        for (const eng::ControllerClip& clip : animator->controller->clips) {
            for (const eng::AnimationEvent& e : clip.clip->events) {
                // Events name their method by text, so a renamed method breaks them without a
                // compile error. One component with a method of that name is enough.
                const bool handled = std::any_of(
                    root->components().begin(), root->components().end(),
                    [&](const auto& comp) { return comp->typeInfo().findMethod(e.functionName) != nullptr; });
                EXPECT_TRUE(handled) << clip.clip->name() << " calls " << e.functionName;
            }
        }
        eng::Destroy(root);
    }
}

TEST_F(PetModelContentTest, AFlyerWithNoFlyingSpeedIsReportedAndFliesAtTheRidingSpeed) {
    // The line breaks matter: the Glider's stats stand on the fourth line counted from the opening
    // tag, and the error is expected to name that line.
    const std::string text = R"(<npc_templates>
  <npc_template npc_id="1" name="Glider">
    <ai type="GUARD"/>
    <stats max_hp="10" run_speed="5" fly_speed="0"/>
    <properties/>
    <tame can_fly="true"/>
  </npc_template>
  <npc_template npc_id="2" name="Walker">
    <ai type="GUARD"/>
    <stats max_hp="10" run_speed="5" fly_speed="0"/>
    <properties/>
    <tame/>
  </npc_template>
</npc_templates>)";
    std::vector<std::string> errors;
    const std::shared_ptr<NPCCollection> npcs = NPCCollection::LoadFromText(text, "npcs.xml", errors);
    ASSERT_NE(npcs, nullptr);
    // With a run speed of 5 the zero is replaced by 5 times SPEED_RIDE_MUL, while the Walker, with
    // the same stats but no can_fly, keeps its 0.
    EXPECT_FLOAT_EQ(npcs->GetTemplateByName("Glider")->stats.fly_speed, 5 * PetController::SPEED_RIDE_MUL);
    EXPECT_FLOAT_EQ(npcs->GetTemplateByName("Walker")->stats.fly_speed, 0) << "only a flyer needs one";
    // Exactly one error shows that the Walker's zero is not reported. It is fatal because
    // errors[0] is read below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Glider"), std::string::npos);
    EXPECT_NE(errors[0].find("npcs.xml:4"), std::string::npos) << errors[0];
}

}  // namespace
