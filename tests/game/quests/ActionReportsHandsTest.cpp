#include <gtest/gtest.h>

#include <string>

#include "game/quests/ActionEntityWhereWithInstrument.h"
#include "game/quests/ActionReports.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

using namespace Veldrin::Incendent;

class ActionReportsHandsTest : public test::PlayerTest {
protected:
    void hold(const std::string& name, EquipedSlot slot, WeaponType type) {
        define(name, slot, type);
        player().EquipItem(player().AddItem(name, 1, "World").front(), true);
    }
    // "name/type" of what the hands report, or "none".
    static std::string held() {
        const auto with = ActionReports::HeldInstrument(player().items);
        const auto* tool = dynamic_cast<const ActionEntityWhereWithInstrument*>(with.get());
        return tool ? tool->Name + "/" + eng::enumName(tool->Subtype) : "none";
    }
};

// A quest counting work "with an axe" hears the tool in whichever hand holds it, the main hand first.
TEST_F(ActionReportsHandsTest, TheMainHandsToolIsReportedElseTheLeftHandsElseNone) {
    EXPECT_EQ(held(), "none");
    hold("Test_Club", EquipedSlot::LeftArm, WeaponType::Club);
    EXPECT_EQ(held(), "Test_Club/Club");
    hold("Test_Axe", EquipedSlot::RightArm, WeaponType::Axe);
    EXPECT_EQ(held(), "Test_Axe/Axe");
}

}  // namespace
