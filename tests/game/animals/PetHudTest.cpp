// The pet's buttons on the shipped HUD, pressed as a player presses them: the command switch, the feed
// and the saddle on foot, and the riding HUD's attack, target picking, up and down and dismount.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelInteractionRide.h"
#include "game/animals/PanelInteractionTame.h"
#include "game/animals/PetController.h"
#include "game/animals/TameManager.h"
#include "game/core/Events.h"
#include "game/core/MyGameManager.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneController.h"
#include "game/core/SceneOther.h"
#include "game/core/SceneTemplate.h"
#include "game/player/MyPlayer.h"
#include "game/services/PanelRateUs.h"
#include "game/services/ServiceEventRecords.h"
#include "game/world/SceneIsland.h"
#include "tests/support/NewGameFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using eng::Vector3;

// These strings are object paths in the scene, given both to find and to test::clickButton, so
// they must match the HUD's names letter for letter, the spelling Swich included.
constexpr const char* kSaddle = "HUD/DinoButtons/BtnSaddle";
constexpr const char* kSwitch = "HUD/DinoButtons/BtnSwichPetType";
constexpr const char* kFeed = "HUD/DinoButtons/BtnNursePet";
constexpr const char* kAction = "HUD/PanelInteractionRide/BtnAction";
constexpr const char* kUnSaddle = "HUD/PanelInteractionRide/BtnUnSaddle";

// Counts the rating requests sent while it is alive, so it has to be constructed before the mount
// that is expected to send one. It registers its own address with Events, which is why the
// destructor takes it off again and why copies are forbidden: a copy would never have been
// registered itself.
struct RatePrompts {
    RatePrompts() { Events::instance().AddListener(this, &RatePrompts::On); }
    ~RatePrompts() { Events::instance().RemoveListener(this, &RatePrompts::On); }
    RatePrompts(const RatePrompts&) = delete;
    RatePrompts& operator=(const RatePrompts&) = delete;
    void On(EventShowRateUs&) { ++count; }
    int count = 0;
};

// Starts a new game for each test and gives it helpers that work in a fixed order: callPet brings
// a pet beside the avatar and waits for its buttons, then mount presses the saddle. Both use fatal
// assertions, which only leave the helper itself, so tests wrap the calls in
// ASSERT_NO_FATAL_FAILURE to stop as well.
class PetHudTest : public test::NewGameTest {
protected:
    // The panels are fetched after startNewGame because they are reached through
    // SceneController::instance. A fatal failure here makes gtest skip the test body, so tests can
    // use tame and ride without checking them for null.
    void SetUp() override {
        NewGameTest::SetUp();
        startNewGame();
        ASSERT_NE(SceneController::instance, nullptr);
        tame = SceneController::instance->panelInteractionTame.get();
        ride = SceneController::instance->panelInteractionRide.get();
        ASSERT_NE(tame, nullptr);
        ASSERT_NE(ride, nullptr);
    }

    static MyPlayer& player() { return MyPlayer::instance(); }
    static PlayerPet& pet() { return player().pet; }
    static eng::Transform* avatar() { return SceneIsland::instance->player->transform(); }
    static std::shared_ptr<NPCTemplate> species(const std::string& name) {
        return ParseObjects::instance().npcs()->GetTemplateByName(name);
    }
    static eng::GameObject* body() { return PanelInteractionTame::petObject(); }
    // Gives null when there is no tame manager or it has no pet controller. Tests ask for it again
    // after each callPet, since calling another pet dismisses the one before.
    static PetController* brain() {
        TameManager* manager = PanelInteractionTame::tameManager();
        return manager ? manager->petController.get() : nullptr;
    }
    static eng::GameObject* find(const char* path) { return eng::findUiObject(path); }
    // A missing object or one without a Button reads as not interactable, the same answer as a
    // disabled button. After moving a button in the scene, check the path first when an
    // expectation of false still passes.
    static bool interactable(const char* path) {
        const eng::GameObject* o = find(path);
        const auto* button = o ? o->GetComponent<eng::Button>() : nullptr;
        return button && button->interactable();
    }
    // Looks at the whole chain of parents, so a button that is itself active still counts as
    // hidden when its panel is off. Tests that care about the button's own switch use activeSelf
    // instead.
    static bool shown(const char* path) {
        const eng::GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }

    // The tamed species comes back beside the player, as a loaded save brings it, at `hpPart` of its
    // hit points; then the buttons have their half-second refresh.
    void callPet(const std::string& name, float hpPart = 1, Vector3 offset = {2.5f, 0, 0}) {
        const std::shared_ptr<NPCTemplate> t = species(name);
        ASSERT_NE(t, nullptr) << name;
        if (pet().id != 0) {
            // A pet called again comes from the window after a dismissal.
            pet().PetRemove();
            step(0.1f);
        }
        player().petCollection.BuyPet(t, NPCColorEnum::NORMAL);
        // The hit points are written twice, once in the collection under the species name and once
        // in the player's pet below, so both agree when the pet is loaded.
        player().petCollection.SetHP(name, static_cast<float>(t->stats.max_hp) * hpPart);
        pet().id = t->npc_id;
        pet().HP = static_cast<float>(t->stats.max_hp) * hpPart;
        pet().position = avatar()->position() + offset;
        // Load comes last because it works from the id, hit points and position set just before.
        // The body is checked straight after it, without a frame in between.
        pet().Load();
        ASSERT_NE(body(), nullptr) << "no body for " << name;
        // The refresh runs every half second, so 0.6 seconds contains at least one whatever point
        // of its period the call falls on.
        step(0.6f);
        ASSERT_TRUE(shown(kSaddle)) << "the pet buttons did not come up beside the " << name;
    }

    void removeFood() {
        // The bag is asked again after each deletion, so the loop handles several food stacks and
        // ends when the lookup finds none. An empty bag passes straight through.
        while (const ItemStack food = player().items.GetItemType(WeaponType::Food)) {
            player().items.DeleteItem(food);
        }
    }
    // Adds up the items in the stacks, not the stacks: three mangoes in one stack count as 3.
    // Entries without item info are skipped.
    int foodCount() const {
        int n = 0;
        for (const ItemStack& s : player().items.Items) {
            if (s->itemInfo && s->itemInfo->type == WeaponType::Food) {
                n += s->itemCount;
            }
        }
        return n;
    }

    // Needs an enabled saddle button, so callPet or another refresh must come first. The prompt is
    // closed only if it is really up, which lets the same helper serve later rides that bring
    // none.
    void mount() {
        ASSERT_TRUE(interactable(kSaddle));
        ASSERT_TRUE(test::clickButton(kSaddle));
        frames(2);
        ASSERT_TRUE(pet().isRiding);
        // The first ride's rating prompt covers the HUD: closed, as a player would.
        PanelRateUs* rate = SceneOther::instance ? SceneOther::instance->panelRateUs.get() : nullptr;
        if (rate && rate->gameObject()->activeInHierarchy()) {
            ASSERT_TRUE(test::clickButton("Canvas/PanelRateUs/Window/BtnClose"));
            frames(1);
        }
    }

    PanelInteractionTame* tame = nullptr;
    PanelInteractionRide* ride = nullptr;
};

// ---------------------------------------------------------------------------------------------------
// On foot

TEST_F(PetHudTest, TheCommandSwitchCyclesThroughTheThreeCommandsAndBackWithTheirPictures) {
    ASSERT_NO_FATAL_FAILURE(callPet("Raptor"));
    ASSERT_TRUE(interactable(kSwitch));
    // The start is fixed at GUARD so that the first press must give AGGRESSIVE and the third must
    // come back to GUARD.
    pet().type = PlayerPetType::GUARD;
    const eng::Image* icon = find("HUD/DinoButtons/BtnSwichPetType/Icon")->GetComponent<eng::Image>();
    const PlayerPetType order[] = {PlayerPetType::AGGRESSIVE, PlayerPetType::INDIFFERENT,
                                   PlayerPetType::GUARD};
    for (PlayerPetType expected : order) {
        ASSERT_TRUE(test::clickButton(kSwitch));
        frames(1);
        EXPECT_EQ(pet().type, expected);
        // The pictures are indexed by the numeric value of the command, so reordering the enum
        // means reordering spritePetType too.
        EXPECT_EQ(icon->sprite, tame->spritePetType[static_cast<std::size_t>(expected)]);
    }
}

TEST_F(PetHudTest, TheCommandSwitchStaysOffForASpeciesThatCannotAttack) {
    // The crab lives on the sea bottom, but its buttons come up wherever it stands.
    ASSERT_NO_FATAL_FAILURE(callPet("WhistleCrab"));
    EXPECT_FALSE(interactable(kSwitch));
    const PlayerPetType before = pet().type;
    // The result of the press is ignored on purpose, since a disabled button may refuse it. What
    // counts is that the command stays as it was.
    test::clickButton(kSwitch);
    frames(1);
    EXPECT_EQ(pet().type, before);
}

TEST_F(PetHudTest, TheFeedButtonWantsAWoundedPetAndFoodInTheBag) {
    struct Case {
        const char* name;
        const char* species;
        float hpPart;
        bool food;
        bool enabled;
    };
    // With food and half its hit points, the Triceratops must gain hit points and leave 2 of the 3
    // mangoes. In the other two rows the press must change neither the hit points nor the food.
    for (const Case c : {Case{"full HP with food", "Raptor", 1.0f, true, false},
                         Case{"wounded with food", "Triceratops", 0.5f, true, true},
                         Case{"wounded without food", "Stego", 0.5f, false, false}}) {
        SCOPED_TRACE(c.name);
        removeFood();
        if (c.food) {
            player().AddItemSilently("Mango", 3);
        }
        // The bag is filled or emptied before this call, so the refresh that callPet waits for
        // already sees the right food.
        ASSERT_NO_FATAL_FAILURE(callPet(c.species, c.hpPart));
        EXPECT_EQ(interactable(kFeed), c.enabled);
        const float hp = pet().HP;
        const int food = foodCount();
        test::clickButton(kFeed);
        frames(1);
        EXPECT_EQ(pet().HP > hp, c.enabled);
        EXPECT_EQ(foodCount(), food - (c.enabled ? 1 : 0));
    }
}

TEST_F(PetHudTest, AFeedTapAfterThePetHealedEatsNothing) {
    removeFood();
    player().AddItemSilently("Mango", 3);
    ASSERT_NO_FATAL_FAILURE(callPet("Raptor", 0.5f));
    ASSERT_TRUE(interactable(kFeed));
    // Healed by other means before the buttons' next refresh.
    pet().AddHP(pet().MAX_HP());
    // No time has passed since the healing, so the button is still enabled from the last refresh
    // and the press goes through. Only a check made at the press itself can keep all 3 mangoes.
    ASSERT_TRUE(test::clickButton(kFeed));
    frames(1);
    EXPECT_EQ(foodCount(), 3);
}

TEST_F(PetHudTest, TheSaddleWorksUpToASquaredDistanceOf1500AndNotBeyond) {
    ASSERT_NO_FATAL_FAILURE(callPet("Raptor"));
    ASSERT_TRUE(interactable(kSaddle));
    // The brain brings a pet that far back at its next step: the buttons are refreshed at once.
    eng::Transform* t = body()->transform();
    const Vector3 at = avatar()->position();
    // Where the pet stands at that x, as the squared horizontal distance the game measures.
    const auto placeAt = [&](float x) {
        t->setPosition({x, at.y + 7, at.z});  // height does not count
        const Vector3 p = t->position();
        return (p.x - at.x) * (p.x - at.x) + (p.z - at.z) * (p.z - at.z);
    };
    // The farthest place within 1500, one float step short of the first beyond it.
    float x = at.x + std::sqrt(1500.0f);
    while (placeAt(x) > 1500.0f) {
        x = std::nextafter(x, -INFINITY);
    }
    while (placeAt(std::nextafter(x, INFINITY)) <= 1500.0f) {
        x = std::nextafter(x, INFINITY);
    }
    // Makes sure the search ended right at the limit, so the pair of neighbouring floats below
    // really tests the edge.
    ASSERT_GT(placeAt(x), 1499.99f);
    struct Case {
        float x;
        bool enabled;
    };
    // The last place, 20 units away or 400 squared, comes after the refused one to show that the
    // button is enabled again once the pet is back in range.
    for (const Case c : {Case{x, true}, Case{std::nextafter(x, INFINITY), false}, Case{at.x + 20, true}}) {
        const float d = placeAt(c.x);
        tame->UpdateButtons();
        EXPECT_EQ(interactable(kSaddle), c.enabled) << "at a squared distance of " << d;
    }
}

TEST_F(PetHudTest, TheSaddleLeavesThePlayerOnFootWhenThePetCannotCarryThem) {
    // The load's remount presses the saddle without the button's checks.
    enum class Lack { Ride, Body, Region };
    struct Case {
        const char* name;
        const char* species;
        Lack lack;
    };
    const std::shared_ptr<SceneTemplate> region = SceneIsland::instance->CurrentScene;
    for (const Case c :
         {Case{"a species that cannot ride", "Dodo", Lack::Ride}, Case{"no body", "Raptor", Lack::Body},
          Case{"a region without pets", "Triceratops", Lack::Region}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(callPet(c.species));
        if (c.lack == Lack::Body) {
            PanelInteractionTame::tameManager()->PetRemove();
        }
        if (c.lack == Lack::Region) {
            // The region is copied before usePet is cleared, because the original template is
            // shared and would otherwise stay without pets for everything that uses it.
            auto without = std::make_shared<SceneTemplate>(*region);
            without->usePet = false;
            SceneIsland::instance->CurrentScene = without;
        }
        // The riding flag is set before the click, as a save made on the pet would leave it. The
        // click must therefore clear it, not merely avoid setting it.
        pet().isRiding = true;
        tame->BtnSaddleClick();
        frames(1);
        EXPECT_FALSE(pet().isRiding);
        EXPECT_FALSE(shown("HUD/PanelInteractionRide"));
        EXPECT_TRUE(shown("HUD/PanelInteraction/BtnAction"));
        // Runs for every case, also those that never swapped the region. The checks above are
        // EXPECTs, so a failed one still reaches this line and the next pet is called in the
        // normal region.
        SceneIsland::instance->CurrentScene = region;
    }
}

TEST_F(PetHudTest, OnlyTheFirstSaddlingEverAsksForARatingAndMountingSwapsTheControls) {
    RatePrompts prompts;
    // The test relies on a fresh preference: if the flag were already set, the first mount would
    // send no request and the count of 1 below would fail.
    ASSERT_FALSE(PanelRateUs::RateUsDinoSaddle());
    ASSERT_NO_FATAL_FAILURE(callPet("Raptor"));
    ASSERT_NO_FATAL_FAILURE(mount());
    EXPECT_EQ(prompts.count, 1);
    EXPECT_EQ(engine().prefs().getInt(PanelRateUs::kRateUsDinoSaddleKey, 0), 1);
    EXPECT_TRUE(shown("HUD/PanelInteractionRide"));
    EXPECT_TRUE(ride->isShow);
    EXPECT_FALSE(shown("HUD/PanelInteraction/BtnAction"));
    EXPECT_FALSE(shown("HUD/PanelController/ButtonsArea/BtnAttack"));
    EXPECT_FALSE(shown(kSaddle));
    // Meeting the pet's body again while riding (a continue puts the rider on it) leaves them off.
    SceneController::instance->EnableDinoButtons(true);
    EXPECT_FALSE(shown(kSaddle));

    ASSERT_TRUE(test::clickButton(kUnSaddle));
    frames(2);
    EXPECT_FALSE(pet().isRiding);
    EXPECT_FALSE(shown("HUD/PanelInteractionRide"));
    EXPECT_TRUE(shown("HUD/PanelInteraction/BtnAction"));
    EXPECT_TRUE(shown("HUD/PanelController/ButtonsArea/BtnAttack"));

    // The saddle button needs a refresh after the dismount, because mount begins by requiring it
    // to be enabled.
    step(0.6f);
    ASSERT_NO_FATAL_FAILURE(mount());
    EXPECT_EQ(prompts.count, 1);
}

// ---------------------------------------------------------------------------------------------------
// Riding

TEST_F(PetHudTest, TheUpAndDownButtonsAndTheDismountFollowWhereTheRiddenPetIs) {
    struct Case {
        const char* name;
        const char* species;
        bool isFly, inWater, onWater;
        bool up, down, dismount;
    };
    // The columns after the species are the three brain flags, then the expected up, down and
    // dismount. A flyer on the ground gets up and dismount; in the air it gains down and loses
    // dismount. The crab has both water flags set and still gets neither up nor down.
    const Case cases[] = {
        {"a walker on land", "Raptor", false, false, false, false, false, true},
        {"a walker in the water", "Raptor", false, true, false, true, true, true},
        {"a flyer on the ground", "Pterodactyl", false, false, false, true, false, true},
        {"a flyer in the air", "Pterodactyl", true, false, false, true, true, false},
        {"a bottom walker in the water", "WhistleCrab", false, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(callPet(c.species));
        pet().isRiding = true;  // the pet's own step would move it; the flags are the brain's
        PetController* b = brain();
        ASSERT_NE(b, nullptr);
        b->isFly = c.isFly;
        b->inWater = c.inWater;
        b->onWater = c.onWater;
        // Called directly, with no frame since the flags were written, so the brain has no step in
        // which to overwrite them.
        ride->UpdateBtnsStatus();
        EXPECT_EQ(find("HUD/PanelInteractionRide/BtnMoveUp")->activeSelf(), c.up);
        EXPECT_EQ(find("HUD/PanelInteractionRide/BtnMoveDown")->activeSelf(), c.down);
        EXPECT_EQ(interactable(kUnSaddle), c.dismount);
        pet().isRiding = false;
    }
}

// A diver at the surface can go down but not up; under water both.
TEST_F(PetHudTest, ADiverAtTheSurfaceIsOfferedOnlyTheDownButton) {
    // The player is moved first because callPet places the pet relative to the avatar.
    UserControlPerson::instance()->SetPosition({0, 34.2f, 55}, eng::Quaternion::identity());
    step(0.3f);
    ASSERT_NO_FATAL_FAILURE(callPet("Plesiosaur"));
    pet().isRiding = true;
    PetController* b = brain();
    ASSERT_NE(b, nullptr);
    for (const bool under : {false, true}) {
        SCOPED_TRACE(under ? "under water" : "at the surface");
        b->isFly = false;
        b->inWater = under;
        b->onWater = !under;
        ride->UpdateBtnsStatus();
        EXPECT_EQ(find("HUD/PanelInteractionRide/BtnMoveUp")->activeSelf(), under);
        EXPECT_TRUE(find("HUD/PanelInteractionRide/BtnMoveDown")->activeSelf());
    }
    pet().isRiding = false;
}

TEST_F(PetHudTest, TheUpAndDownButtonsDriveTheFlyingAxisWhileHeld) {
    ASSERT_NO_FATAL_FAILURE(callPet("Pterodactyl"));
    ASSERT_NO_FATAL_FAILURE(mount());
    // A flyer on the ground is offered no down button, so the flag is set and the buttons are
    // updated before either one is looked up and pressed.
    brain()->isFly = true;
    ride->UpdateBtnsStatus();
    eng::EventSystem& events = test::eventSystem();
    struct Case {
        const char* path;
        float value;
    };
    for (const Case c :
         {Case{"HUD/PanelInteractionRide/BtnMoveUp", 1}, Case{"HUD/PanelInteractionRide/BtnMoveDown", -1}}) {
        const auto at = eng::centreOf(*find(c.path));
        ASSERT_TRUE(at);
        // Down and Up are sent apart so the axis can be read while the button is held: 1 or -1 in
        // between, and 0 again once released.
        events.processPointer(0, *at, eng::PointerPhase::Down);
        EXPECT_EQ(eng::CrossPlatformInputManager::GetAxis(PanelInteractionRide::FLYING_AXIS_NAME), c.value)
            << c.path;
        events.processPointer(0, *at, eng::PointerPhase::Up);
        EXPECT_EQ(eng::CrossPlatformInputManager::GetAxis(PanelInteractionRide::FLYING_AXIS_NAME), 0)
            << c.path;
    }
}

TEST_F(PetHudTest, ATapSelectsACreatureInReachAttacksTheSelectedOneAndClearsOutOfReach) {
    ASSERT_NO_FATAL_FAILURE(callPet("Triceratops"));
    ASSERT_NO_FATAL_FAILURE(mount());
    PetController* b = brain();
    ASSERT_NE(b, nullptr);
    std::vector<AnimalObject*> wild;
    for (AnimalObject* a : eng::FindObjectsOfType<AnimalObject>(false)) {
        if (a->gameObject()->CompareTag("Animals") && a->gameObject()->activeInHierarchy()) {
            wild.push_back(a);
        }
    }
    ASSERT_GE(wild.size(), 2u) << "the island needs two creatures for this";
    const eng::Transform* mountT = body()->transform();
    // The unit for placing is 0.8 of the stopping distance. A factor of 1 is therefore inside it,
    // 0.6 right and 0.6 ahead comes to about 0.68 of it, and 1.6 comes to 1.28, which is outside.
    const float reach = std::sqrt(b->stoppingDistanceSqr()) * 0.8f;
    // Both on the right of the view: the stick's area takes taps on the left.
    const auto place = [&](AnimalObject* a, float right, float ahead) {
        a->transform()->setPosition(mountT->position() + mountT->right() * (right * reach) +
                                    mountT->forward() * (ahead * reach));
    };
    const auto tap = [&](AnimalObject* a) {
        const eng::Vector3 p =
            eng::Camera::main()->WorldToScreenPoint(a->transform()->position() + Vector3(0, 0.4f, 0));
        eng::tapAt({p.x, p.y});
    };
    MyGameManager::autoTarget(false);  // the player's setting: only taps pick
    place(wild[0], 1, 0);
    place(wild[1], 0.6f, 0.6f);
    tap(wild[0]);
    EXPECT_EQ(ride->uniqueObject.get(), wild[0]);
    EXPECT_EQ(ride->imgAction->sprite, ride->spSwordAttack);
    tap(wild[1]);
    EXPECT_EQ(ride->uniqueObject.get(), wild[1]) << "another creature in reach is selected instead";
    // Cleared so that the busy flag seen after the next tap can only come from that tap, which is
    // the second one on wild[1].
    b->isBusy = false;
    tap(wild[1]);
    EXPECT_TRUE(b->isBusy) << "a tap on the selected creature attacks";
    place(wild[0], 1.6f, 0);
    tap(wild[0]);
    EXPECT_EQ(ride->uniqueObject.get(), nullptr);
    EXPECT_EQ(ride->imgAction->sprite, ride->spSword);
}

TEST_F(PetHudTest, HoldingTheActionButtonAttacksAgainEachTimeTheCoolDownEnds) {
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "tapped");
        ASSERT_NO_FATAL_FAILURE(callPet(held ? "Raptor" : "Triceratops"));
        ASSERT_NO_FATAL_FAILURE(mount());
        PetController* b = brain();
        ASSERT_NE(b, nullptr);
        b->isBusy = false;
        const auto at = eng::centreOf(*find(kAction));
        ASSERT_TRUE(at);
        eng::EventSystem& events = test::eventSystem();
        events.processPointer(0, *at, eng::PointerPhase::Down);
        if (!held) {
            events.processPointer(0, *at, eng::PointerPhase::Up);
        }
        int attacks = 0;
        bool busy = false;
        for (int i = 0; i < 80; ++i) {
            step(0.05f);
            // An attack is counted when the busy flag goes from off to on, so one long attack is
            // not counted at every step. The 80 steps of 0.05 make 4 seconds, in which a held
            // button must attack at least three times and a tap once.
            if (b->isBusy && !busy) {
                ++attacks;
                ride->ActionAttackStart(0.3f);  // what the brain does as the bite starts
            }
            busy = b->isBusy;
        }
        events.processPointer(0, *at, eng::PointerPhase::Up);
        if (held) {
            EXPECT_GE(attacks, 3);
        } else {
            EXPECT_EQ(attacks, 1);
        }
        // Leaves time for the last attack and its cool-down to run out before the busy flag and
        // the cool-down picture are checked.
        step(4);
        EXPECT_FALSE(b->isBusy);
        EXPECT_EQ(ride->imgActionCD->fillAmount(), 0);
        // The next round calls another species and mounts it, which has to start from a player on
        // foot.
        ASSERT_TRUE(test::clickButton(kUnSaddle));
        frames(2);
    }
}

}  // namespace
