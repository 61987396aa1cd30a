// The layer pairs the content's layers document sets apart: each new world starts with them ignored.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Layers.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using physics_test::ContactLog;

class LayerMatrixTest : public physics_test::PhysicsTest {
protected:
    std::optional<std::filesystem::path> contentDir() const override {
        content_.write("data/layers.xml", R"(<layers>
  <layer id="8" name="Ground"/>
  <layer id="9" name="Sensors"/>
  <ignore layer="Sensors" other="Ground"/>
  <ignore layer="Sensors" other="Nowhere"/>
</layers>)");
        return content_.path();
    }
    void SetUp() override {
        eng::Layers::resetToDefaults();
        PhysicsTest::SetUp();
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        eng::Layers::resetToDefaults();
    }

    test::TempDir content_;
};

TEST_F(LayerMatrixTest, AnIgnoredPairNeverMeetsAndOtherLayersStillDo) {
    eng::BoxCollider* ground = box("Ground", {0, 0, 0}, {10, 1, 10});
    ground->gameObject()->setLayer(8);
    auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
    eng::BoxCollider* wall = box("Wall", {0, 0, 0}, {1, 1, 1});
    auto* wallLog = wall->gameObject()->AddComponent<ContactLog>();

    // A moving sensor over both: it meets the wall on the default layer, never the ground.
    eng::GameObject* sensor = place("Sensor", {0, 0, 0});
    sensor->setLayer(9);
    auto* sphere = sensor->AddComponent<eng::SphereCollider>();
    sphere->radius = 2;
    sphere->isTrigger = true;
    sensor->AddComponent<eng::Rigidbody>()->isKinematic = true;
    fixedSteps(3);

    EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(groundLog->events.empty());
    EXPECT_EQ(wallLog->events, (std::vector<std::string>{"TriggerEnter:Sensor"}));
    // The pair with an unknown layer is left out, and said so.
    EXPECT_TRUE(log.contains("\"Sensors\" and \"Nowhere\""));
    // A game may still bring the pair together.
    eng::Physics::IgnoreLayerCollision(8, 9, false);
    fixedSteps(2);
    EXPECT_EQ(groundLog->events, (std::vector<std::string>{"TriggerEnter:Sensor"}));
}

}  // namespace
