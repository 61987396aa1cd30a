/*
 * Feeds a creature's indicator panel distances, activities, kinds and hit points and checks what
 * it shows. The fixture wires a panel with its icons and health bar by hand, and makes a creature
 * whose identifiers lead to a record among the player's animals. A test then calls
 * SetIndicatorState, steps the clock where sizes or the bar's fill need time to settle, and reads
 * the parts back. The distance picks a band, which decides the parts shown and their sizes, while
 * the bar is filled from the record. The death mark outlasts later calls on the same panel.
 */
#include "game/animals/PanelAnimalIndicators.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/AnimalsManager.h"
#include "game/player/MyPlayer.h"
#include "tests/game/world/IslandRootFixture.h"

namespace {

using State = AnimalController::AnimalState;
// Serves as the creature's type and as the leading digits of its unique id: 1007 * 10000 + 1 =
// 10070001. The health test looks the record up by both values, so they must stay in step.
constexpr int kDodo = 1007;

// A panel with its three parts: the kind icon, the activity icon and the health bar in its group.
class PanelAnimalIndicatorsTest : public test::IslandRootTest {
protected:
    void SetUp() override {
        IslandRootTest::SetUp();
        panelObject = eng::GameObject::Create("Indicators");
        panelObject->AddComponent<eng::RectTransform>();
        mode = part("Mode", panelObject, {10, 12});
        state = part("State", panelObject, {14, 16});
        // The group is made like any other part, so it has a layout size of its own; the bar
        // inside it asks for none. It is the group, not the bar, that is hidden and resized.
        eng::Image* group = part("HpGroup", panelObject, {30, 5});
        hp = part("Hp", group->gameObject(), {0, 0});
        panel = panelObject->AddComponent<PanelAnimalIndicators>();
        panel->ModeImage = mode;
        panel->StateImage = state;
        panel->HpImage = hp;
        // Every icon gets a sprite of its own, because the icon test compares pointers and could
        // not tell two icons apart if they shared one.
        for (auto* icon : {&panel->IconStateRunAway, &panel->IconStateAttack, &panel->IconStateRoam,
                           &panel->IconModeAgressive, &panel->IconModeGuard, &panel->IconModeIndifferent,
                           &panel->IconModeShy, &panel->IconModeRunAway}) {
            *icon = eng::Sprite::create(1, 1);
        }
        panelObject->SetActive(false);  // parts found again when enabled
        panelObject->SetActive(true);

        eng::GameObject* o = eng::GameObject::Create("Dodo");
        dodo = o->AddComponent<AnimalObject>();
        dodo->typeId = kDodo;
        dodo->uniqueId = kDodo * 10000 + 1;
    }

    // The preferred width and height are deliberately unequal for the icons: the panel shows them
    // as squares, and the side tells which of the two numbers it took.
    eng::Image* part(const std::string& name, eng::GameObject* parent, eng::Vector2 preferred) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->transform()->SetParent(parent->transform());
        o->AddComponent<eng::RectTransform>();
        auto* layout = o->AddComponent<eng::LayoutElement>();
        layout->preferredWidth = preferred.x;
        layout->preferredHeight = preferred.y;
        return o->AddComponent<eng::Image>();
    }
    // Goes through the game object, so it takes an image and a plain transform alike; the health
    // group is passed as the bar's parent transform.
    static eng::Vector2 size(const eng::Component* c) {
        return c->gameObject()->GetComponent<eng::RectTransform>()->sizeDelta();
    }
    eng::GameObject* group() const { return hp->transform()->parent()->gameObject(); }

    eng::GameObject* panelObject = nullptr;
    PanelAnimalIndicators* panel = nullptr;
    eng::Image* mode = nullptr;
    eng::Image* state = nullptr;
    eng::Image* hp = nullptr;
    AnimalObject* dodo = nullptr;
};

TEST_F(PanelAnimalIndicatorsTest, TheDistanceChoosesThePartsShownAndThePanelsSize) {
    // One distance with all that should follow from it. The sizes are compared only where the
    // panel is shown, but scale and height are checked for hidden panels too.
    struct Case {
        float distance;
        AnimalIndicatorState band;
        bool panel, mode, state, health;
        eng::Vector2 modeSize, stateSize, healthSize;
        float scale, height;
    };
    // Scale runs from 0.5 at distance 3 to 2 at distance 38, and height from 0 to 2 over the same
    // 35 units. At 10 that gives 0.5 + 1.5 * 7 / 35 = 0.8 and 2 * 7 / 35 = 0.4; 60 gives the same
    // as 38, so the values stop growing there. The mode icon's side is its preferred width, 10, in
    // the nearest band and its preferred height, 12, further out; the state icon goes from 16 to
    // 14 to 0.
    const Case cases[] = {
        {3, AnimalIndicatorState::Hp, true, true, true, true, {10, 10}, {16, 16}, {30, 5}, 0.5f, 0},
        {5,
         AnimalIndicatorState::Hp,
         true,
         true,
         true,
         true,
         {10, 10},
         {16, 16},
         {30, 5},
         0.5f + 1.5f * 2 / 35,
         4.0f / 35},
        {10,
         AnimalIndicatorState::State,
         true,
         true,
         true,
         false,
         {12, 12},
         {14, 14},
         {30, 5},
         0.5f + 1.5f * 7 / 35,
         14.0f / 35},
        {25,
         AnimalIndicatorState::Mode,
         true,
         true,
         true,
         false,
         {12, 12},
         {0, 0},
         {0, 0},
         0.5f + 1.5f * 22 / 35,
         44.0f / 35},
        {38, AnimalIndicatorState::None, false, false, false, false, {12, 12}, {0, 0}, {0, 0}, 2, 2},
        {60, AnimalIndicatorState::None, false, false, false, false, {12, 12}, {0, 0}, {0, 0}, 2, 2},
    };
    // The cases share one panel and run outwards, so each starts from the sizes and scale the one
    // before left behind.
    for (const Case& c : cases) {
        const std::string what = "at " + std::to_string(c.distance);
        panel->SetIndicatorState(c.distance, State::IDLE, NPCAIEnum::SHY, dodo, 60);
        // The sizes are read only after this time has passed, so that a change still under way is
        // not mistaken for the result.
        step(0.6f);
        EXPECT_EQ(panel->_indicatorState, c.band) << what;
        EXPECT_EQ(panelObject->activeSelf(), c.panel) << what;
        EXPECT_EQ(mode->gameObject()->activeSelf(), c.mode) << what;
        EXPECT_EQ(state->gameObject()->activeSelf(), c.state) << what;
        EXPECT_EQ(group()->activeSelf(), c.health) << what;
        if (c.panel) {
            EXPECT_EQ(size(mode), c.modeSize) << what;
            EXPECT_EQ(size(state), c.stateSize) << what;
            EXPECT_EQ(size(hp->transform()->parent()), c.healthSize) << what;
        }
        EXPECT_NEAR(panel->transform()->localScale().x, c.scale, 1e-4) << what;
        EXPECT_NEAR(panel->transform()->localScale().z, c.scale, 1e-4) << what;
        EXPECT_NEAR(panel->transform()->localPosition().y, c.height, 1e-4) << what;
    }
}

TEST_F(PanelAnimalIndicatorsTest, IconsShowTheKindAndTheActivity) {
    struct Case {
        State state;
        NPCAIEnum kind;
        // Pointers to members let a row name the panel's field, and the sprite is read from the
        // live panel when the row is checked.
        std::shared_ptr<eng::Sprite> PanelAnimalIndicators::*modeIcon;
        std::shared_ptr<eng::Sprite> PanelAnimalIndicators::*stateIcon;
    };
    using P = PanelAnimalIndicators;
    // The activity icon depends on both columns: WALK means running away only for the RUNAWAY
    // kind, while a SHY creature in WALK, or a RUNAWAY one in WALKING, is shown roaming. Looking
    // for a target and attacking it share one icon.
    const Case cases[] = {
        {State::WALK, NPCAIEnum::RUNAWAY, &P::IconModeRunAway, &P::IconStateRunAway},
        {State::WALK, NPCAIEnum::SHY, &P::IconModeShy, &P::IconStateRoam},
        {State::WALKING, NPCAIEnum::RUNAWAY, &P::IconModeRunAway, &P::IconStateRoam},
        {State::FIND_TARGET, NPCAIEnum::AGGRESSIVE, &P::IconModeAgressive, &P::IconStateAttack},
        {State::ATTACK_TARGET, NPCAIEnum::GUARD, &P::IconModeGuard, &P::IconStateAttack},
        {State::DIE, NPCAIEnum::INDIFFERENT, &P::IconModeIndifferent, &P::IconStateRoam},
    };
    for (const Case& c : cases) {
        // Distance 10 lies in the band where both icons are shown. The sprites are read without
        // stepping the clock, so they must change within the call.
        panel->SetIndicatorState(10, c.state, c.kind, dodo, 60);
        EXPECT_EQ(mode->sprite, panel->*c.modeIcon) << eng::enumName(c.kind);
        EXPECT_EQ(state->sprite, panel->*c.stateIcon)
            << eng::enumName(c.state) << " " << eng::enumName(c.kind);
    }
}

TEST_F(PanelAnimalIndicatorsTest, TheHealthBarFollowsTheHitPointsAndNeverDividesByZero) {
    auto record = MyPlayer::instance().animals.GetAnimal(dodo->uniqueId, kDodo);
    ASSERT_TRUE(record);
    // The panel reads this same record: 15 of the 60 full hit points passed below fill a quarter
    // of the bar.
    record->hp = 15;
    panel->SetIndicatorState(5, State::IDLE, NPCAIEnum::SHY, dodo, 60);
    step(0.3f);
    EXPECT_FLOAT_EQ(hp->fillAmount(), 0.25f);

    // The record still holds 15, so a plain division would be 15 / 0. The bar must come out empty
    // without the creature being marked dead.
    panel->SetIndicatorState(5, State::IDLE, NPCAIEnum::SHY, dodo, 0);
    step(0.3f);
    EXPECT_FLOAT_EQ(hp->fillAmount(), 0) << "no full hit points: an empty bar";
    EXPECT_FALSE(panel->_isDead);

    panel->SetIndicatorState(5, State::IDLE, NPCAIEnum::SHY, nullptr, 60);
    step(0.3f);
    EXPECT_FLOAT_EQ(hp->fillAmount(), 0) << "no record: an empty bar";

    // A bar run below 0 marks the creature dead: the panel hides from then on.
    panel->UpdateHp(-0.5f);
    panel->UpdateHp(1);  // ignored while the first runs
    step(0.3f);
    EXPECT_TRUE(panel->_isDead);
    // The record's 15 of 60 hit points at distance 5 would otherwise show the whole panel, so only
    // the death mark can keep it hidden here.
    panel->SetIndicatorState(5, State::IDLE, NPCAIEnum::SHY, dodo, 60);
    EXPECT_FALSE(panelObject->activeSelf());
}

}  // namespace
