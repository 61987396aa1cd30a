/*
 * Drives a ResourceObject through highlighting, despawning, respawning and culling on a headless
 * engine, and checks the materials, active flag, collider and state it is left with. The fixture
 * builds a fresh tree for each test from three material sets that run parallel by index, so a
 * renderer's expected contents can be written as entries of those sets. The fade takes engine
 * time, so the tests step the clock between calls and read the public fields at chosen moments.
 */
#include "game/world/ResourceObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Set = std::vector<std::shared_ptr<eng::Material>>;

std::shared_ptr<eng::Material> material(eng::ShaderKind shader = eng::ShaderKind::Lit) {
    auto m = std::make_shared<eng::Material>();
    m->shader = shader;
    return m;
}

// A tree: a trunk and a crown, each with its material of the three sets, and a stone of another
// object's material on the crown that no swap touches.
class ResourceObjectTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Island");
        // Index i stands for the same part in each set: 0 for the trunk, 1 for the crown. The swap
        // relies on this pairing, so the three pushes must stay in step.
        for (int i = 0; i < 2; ++i) {
            normal.push_back(material());
            outline.push_back(material());
            dissolving.push_back(material(eng::ShaderKind::Dissolve));
        }
        eng::GameObject* root = eng::GameObject::Create("Tree");
        root->AddComponent<eng::BoxCollider>();
        trunk = part(root, "Trunk", {normal[0]});
        crown = part(root, "Crown", {normal[1], foreign});
        tree = root->AddComponent<ResourceObject>();
        tree->staticMat = normal;
        tree->outlineMat = outline;
        tree->dissolvingMat = dissolving;
    }

    static eng::MeshRenderer* part(eng::GameObject* root, const char* name, Set materials) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->transform()->SetParent(root->transform(), false);
        auto* r = o->AddComponent<eng::MeshRenderer>();
        // The renderer holds the same shared pointers as the fixture's sets. Comparing two sets
        // therefore compares which material objects they hold, not how those materials look.
        r->sharedMaterials = std::move(materials);
        return r;
    }

    // Frames fine enough for the fade's 0.05 s waits to end on time.
    void fine(float seconds) { engine().Step(seconds, 1.0f / 120.0f); }

    bool collidable() const { return tree->GetComponent<eng::BoxCollider>()->enabled(); }

    Set normal, outline, dissolving;
    std::shared_ptr<eng::Material> foreign = material();
    eng::MeshRenderer* trunk = nullptr;
    eng::MeshRenderer* crown = nullptr;
    ResourceObject* tree = nullptr;
};

TEST_F(ResourceObjectTest, TheHighlightSwapsMatchingMaterialsIndexByIndex) {
    // Inside the derived class the name ResourceObject means the class itself and hides the base's
    // field of that name, so the field is reached through a pointer to the base.
    EXPECT_EQ(static_cast<UniqueObject*>(tree)->ResourceObject.get(), tree);
    tree->OutlineObject();
    EXPECT_EQ(trunk->sharedMaterials, (Set{outline[0]}));
    // Slot order counts: slot 0 is replaced in place and slot 1 stays where it was.
    EXPECT_EQ(crown->sharedMaterials, (Set{outline[1], foreign}));
    EXPECT_EQ(tree->currentMat, ResourceObject::ResourcesMaterial::outlineMat);
    // Twice is once.
    tree->OutlineObject();
    EXPECT_EQ(trunk->sharedMaterials, (Set{outline[0]}));

    tree->DeOutlineObject();
    EXPECT_EQ(crown->sharedMaterials, (Set{normal[1], foreign}));
    EXPECT_EQ(tree->currentMat, ResourceObject::ResourcesMaterial::staticMat);

    // Sets of different lengths: no highlight at all.
    tree->outlineMat.pop_back();
    // The outline set now has one entry against two. Index 0 exists in both, yet the trunk must
    // stay plain too, so the refusal covers the whole object and leaves no half-lit tree.
    tree->OutlineObject();
    EXPECT_EQ(trunk->sharedMaterials, (Set{normal[0]}));
    EXPECT_EQ(tree->currentMat, ResourceObject::ResourcesMaterial::staticMat);
}

TEST_F(ResourceObjectTest, ADespawnFadesTheOutlinedObjectOutOnceInOneAndAHalfSeconds) {
    tree->OutlineObject();
    tree->DespawnObject();
    EXPECT_FALSE(collidable());
    EXPECT_TRUE(tree->InStateChange);
    EXPECT_EQ(trunk->sharedMaterials, (Set{dissolving[0]}));
    // The first step is taken inside the call, before a frame has run: 3 - 0.1 = 2.9.
    EXPECT_FLOAT_EQ(dissolving[0]->GetFloat("_Range"), 2.9f);

    fine(0.7f);
    // A despawn re-sent while fading starts nothing new.
    tree->DespawnObject();
    // With a step each 0.05 s, about fifteen have run by 0.7 s, which puts the value near 1.5. A
    // fade started afresh would stand at 2.9 and fail the bound.
    EXPECT_LT(dissolving[1]->GetFloat("_Range"), 2.0f);
    fine(0.75f);
    // The clock is at 0.7 + 0.75 = 1.45 s, just short of the end at 1.5 s; the next 0.1 s carries
    // it past.
    EXPECT_TRUE(tree->gameObject()->activeSelf());
    fine(0.1f);
    EXPECT_FALSE(tree->gameObject()->activeSelf());
    EXPECT_EQ(tree->thisState, UniqueObject::ResourceState::RESPAWN);
    EXPECT_FALSE(tree->InStateChange);
    // Thirty steps of 0.1 in 32-bit floats end just above 0; the next one ends the fade.
    EXPECT_NEAR(dissolving[0]->GetFloat("_Range"), 0.0f, 1e-5f);

    // Despawned already: nothing more.
    tree->DespawnObject();
    EXPECT_FALSE(tree->InStateChange);
}

// The dissolving set replaces only an outline. A plain tree keeps its materials, yet still goes
// inactive after the same delay.
TEST_F(ResourceObjectTest, AnObjectThatIsNotOutlinedKeepsItsMaterialsWhileItGoes) {
    tree->DespawnObject();
    EXPECT_EQ(trunk->sharedMaterials, (Set{normal[0]}));
    fine(1.6f);
    EXPECT_FALSE(tree->gameObject()->activeSelf());
    EXPECT_EQ(trunk->sharedMaterials, (Set{normal[0]}));
}

TEST_F(ResourceObjectTest, ASpawnBringsItBackWholeAndStopsARunningFade) {
    tree->OutlineObject();
    tree->DespawnObject();
    step(0.5f);
    tree->SpawnObject();
    EXPECT_EQ(tree->thisState, UniqueObject::ResourceState::ACTIVE);
    EXPECT_TRUE(collidable());
    // The spawn undoes the dissolving set and the outline before it, so the crown is back on its
    // plain material.
    EXPECT_EQ(crown->sharedMaterials, (Set{normal[1], foreign}));
    EXPECT_FALSE(tree->InStateChange);
    step(2);
    // The old fade does not hide it again.
    EXPECT_TRUE(tree->gameObject()->activeSelf());

    // And a new despawn fades again.
    tree->DespawnObject();
    // A despawn is ignored while fading or already despawned, so this passes only if the spawn
    // reset both the state and the fade flag.
    EXPECT_TRUE(tree->InStateChange);
}

TEST_F(ResourceObjectTest, TheCullingShowsOnlyActiveObjects) {
    tree->Hide();
    // Sets the active flag against the state Hide left behind. ShowToDistance has to go by the
    // state and switch the object off again.
    tree->gameObject()->SetActive(true);
    tree->ShowToDistance();
    EXPECT_FALSE(tree->gameObject()->activeSelf());
    tree->SpawnObject();
    // The opposite mismatch: the state is ACTIVE while the object is switched off.
    tree->gameObject()->SetActive(false);
    tree->ShowToDistance();
    EXPECT_TRUE(tree->gameObject()->activeSelf());
    tree->HideToDistance();
    EXPECT_FALSE(tree->gameObject()->activeSelf());
}

TEST_F(ResourceObjectTest, UnderABuildingItStaysHiddenWhenAskedToComeBack) {
    eng::GameObject* house = eng::GameObject::Create("Floor");
    house->setTag("House");
    house->transform()->setPosition({0, 3, 0});
    house->AddComponent<eng::BoxCollider>()->size = {4, 0.2f, 4};
    frames(1);
    tree->SpawnObject();
    EXPECT_EQ(tree->thisState, UniqueObject::ResourceState::RESPAWN);
    EXPECT_FALSE(tree->gameObject()->activeSelf());
    // Forces the object back to visible and ACTIVE, so that Show has something to undo and cannot
    // pass just by finding it hidden.
    tree->gameObject()->SetActive(true);
    tree->thisState = UniqueObject::ResourceState::ACTIVE;
    tree->Show();
    EXPECT_EQ(tree->thisState, UniqueObject::ResourceState::RESPAWN);
    EXPECT_FALSE(tree->gameObject()->activeSelf());
}

}  // namespace
