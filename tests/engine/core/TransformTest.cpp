/*
 * Tests how transforms combine poses along the parent chain, and how the object tree is changed
 * and searched. Each test loads a small scene from text, fetches transforms from it by path,
 * changes them and compares world and local values or the order of names. Vectors go through near,
 * since turns by 90 degrees leave small rounding errors. The expected vectors follow one
 * convention: a turn of 90 about y takes +z to +x and +x to -z.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/EngineProbe.h"

namespace probe {
namespace {

using TransformHierarchy = EngineTest;
using TransformPose = EngineTest;

::testing::AssertionResult near(eng::Vector3 actual, eng::Vector3 expected) {
    // The failure carries both vectors, so a failed EXPECT_TRUE prints the values and not just
    // false.
    if (eng::Vector3::approximately(actual, expected, 1e-4f)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

TEST_F(TransformPose, WorldPoseComposesParentPositionRotationAndScale) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="P" position="10,0,0" rotation="0,90,0" scale="2,2,2">
    <object name="C" position="0,0,1"/>
  </object>
</scene>)"));
    eng::Transform* p = eng::GameObject::Find("P")->transform();
    eng::Transform* c = eng::GameObject::Find("P/C")->transform();
    EXPECT_TRUE(near(c->localPosition(), {0, 0, 1}));
    // Local (0,0,1) is scaled to (0,0,2), turned to (2,0,0), then moved by (10,0,0).
    EXPECT_TRUE(near(c->position(), {12, 0, 0}));  // forward turned to +x, doubled
    EXPECT_TRUE(near(c->lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(near(c->forward(), {1, 0, 0}));
    // The way back undoes these steps in reverse order: (2,0,0) after the move, (0,0,2) after the
    // turn, (0,0,1) after the scale.
    EXPECT_TRUE(near(p->InverseTransformPoint(c->position()), {0, 0, 1}));

    // The offset from the parent is (0,0,4). Turned back it is (-4,0,0), and halved by the scale
    // (-2,0,0).
    c->setPosition({10, 0, 4});
    EXPECT_TRUE(near(c->localPosition(), {-2, 0, 0}));
    // Moving the parent keeps the child's local (-2,0,0), which scale and turn make (0,0,4) in the
    // world.
    p->setLocalPosition({0, 0, 0});
    EXPECT_TRUE(near(c->position(), {0, 0, 4})) << "children follow their parent";
}

TEST_F(TransformHierarchy, ReparentingKeepsTheWorldPoseUnlessAskedNot) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="A" position="5,0,0" rotation="0,90,0"/>
  <object name="B" position="1,2,3"/>
  <object name="D" position="1,2,3"/>
</scene>)"));
    eng::Transform* a = eng::GameObject::Find("A")->transform();
    eng::Transform* b = eng::GameObject::Find("B")->transform();
    eng::Transform* d = eng::GameObject::Find("D")->transform();
    // By default the world pose stays and the local one is worked out anew, so b does not take on
    // a's turn.
    b->SetParent(a);
    EXPECT_EQ(b->parent(), a);
    EXPECT_TRUE(near(b->position(), {1, 2, 3}));
    EXPECT_TRUE(near(b->forward(), {0, 0, 1}));
    EXPECT_EQ(eng::GameObject::Find("A/B"), b->gameObject());

    // With false the local numbers stay and the object moves: (1,2,3) is turned to (3,2,-1) and
    // ends at (8,2,-1).
    d->SetParent(a, false);
    EXPECT_TRUE(near(d->localPosition(), {1, 2, 3}));
    EXPECT_TRUE(near(d->position(), a->TransformPoint({1, 2, 3})));

    b->SetParent(nullptr);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_TRUE(near(b->position(), {1, 2, 3}));
    // Coming back to the top level puts the object after the scene's other roots, not at its old
    // place.
    EXPECT_EQ(engine().scenes().GetActiveScene()->GetRootGameObjects().back(), b->gameObject());
}

TEST_F(TransformPose, WorldRotationAppliesTheChildsTurnFirst) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="P" rotation="0,90,0">
    <object name="C" rotation="90,0,0"/>
  </object>
</scene>)"));
    eng::Transform* c = eng::GameObject::Find("P/C")->transform();
    // The child tips forward down, then the parent's turn about up leaves it there.
    EXPECT_TRUE(near(c->forward(), {0, -1, 0}));
    // The child's turn about x leaves its right axis alone, then the parent's turn takes +x to -z.
    // In the wrong order forward would end at (1,0,0) and right at (0,1,0).
    EXPECT_TRUE(near(c->right(), {0, 0, -1}));
}

TEST_F(TransformHierarchy, ReparentingKeepsTheWorldScaleUnderAScaledGrandparent) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="G" scale="2,2,2"><object name="P"/></object>
  <object name="B" scale="4,4,4"/>
</scene>)"));
    eng::Transform* b = eng::GameObject::Find("B")->transform();
    // P itself has scale 1 and takes the 2 from G. The local scale must therefore be divided by
    // the whole chain, 4 / 2 = 2; P's own scale alone would leave it at 4.
    b->SetParent(eng::GameObject::Find("G/P")->transform());
    EXPECT_TRUE(near(b->lossyScale(), {4, 4, 4}));
    EXPECT_TRUE(near(b->localScale(), {2, 2, 2}));
}

TEST_F(TransformHierarchy, ChildrenKeepTheirOrderAndSiblingIndicesMove) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="P"><object name="C0"/><object name="C1"/><object name="C2"/></object>
</scene>)"));
    eng::Transform* p = eng::GameObject::Find("P")->transform();
    // Joins the child names in order, each followed by a space, so one string comparison checks
    // order and count.
    auto names = [&] {
        std::string s;
        for (int i = 0; i < p->childCount(); ++i) {
            s += p->GetChild(i)->gameObject()->name() + " ";
        }
        return s;
    };
    EXPECT_EQ(names(), "C0 C1 C2 ");
    // An index outside 0 to 2 gives null rather than an error.
    EXPECT_EQ(p->GetChild(3), nullptr);
    EXPECT_EQ(p->GetChild(-1), nullptr);
    eng::Transform* c2 = p->Find("C2");
    EXPECT_EQ(c2->GetSiblingIndex(), 2);
    c2->SetAsFirstSibling();
    EXPECT_EQ(names(), "C2 C0 C1 ");
    // The index is the place after the move: C2 leaves the front and comes back as the second of
    // three.
    c2->SetSiblingIndex(1);
    EXPECT_EQ(names(), "C0 C2 C1 ");
    c2->SetAsLastSibling();
    EXPECT_EQ(names(), "C0 C1 C2 ");
    // An index past the end is cut to the last place, 2 with three children.
    c2->SetSiblingIndex(99);
    EXPECT_EQ(c2->GetSiblingIndex(), 2);
}

TEST_F(TransformHierarchy, FindWalksRelativePathsAndACycleIsRefused) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="A"><object name="B"><object name="C"/></object></object>
</scene>)"));
    eng::Transform* a = eng::GameObject::Find("A")->transform();
    eng::Transform* c = a->Find("B/C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(a->Find("C"), nullptr) << "children only, not every descendant";
    EXPECT_EQ(a->Find(""), nullptr);
    EXPECT_EQ(c->root(), a);
    EXPECT_TRUE(c->IsChildOf(a));
    EXPECT_FALSE(a->IsChildOf(c));

    // Hanging A under its own grandchild would close a loop without a root, and walks up the
    // parents would not end. The call changes nothing and logs the reason; a parent equal to the
    // object itself is refused too.
    a->SetParent(c);
    EXPECT_EQ(a->parent(), nullptr);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(log.contains("cannot parent A under its own child"));
    EXPECT_EQ(c->gameObject()->path(), "A/B/C");
}

TEST_F(TransformHierarchy, MovingUnderAnInactiveParentDisablesAndBackEnables) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="Off" active="false"/>
  <object name="X"><component type="Probe"/></object>
</scene>)"));
    // Clears the calls made while loading, so that only those caused by the moves remain.
    takeCalls();
    // Roots stand in file order, so the inactive object is number 0.
    eng::GameObject* off = engine().scenes().GetActiveScene()->GetRootGameObjects()[0];
    eng::Transform* x = eng::GameObject::Find("X")->transform();
    // X's own active flag is not touched. Whether its component is enabled depends on the parents
    // too, so the move alone brings OnDisable, and the way back OnEnable.
    x->SetParent(off->transform());
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"X.OnDisable"});
    x->SetParent(nullptr);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"X.OnEnable"});
}

}  // namespace
}  // namespace probe
